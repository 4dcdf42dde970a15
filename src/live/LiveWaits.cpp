#include "live/LiveWaits.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace LiveWaits {

engine::Task<bool> Until(std::function<bool()> predicate, double seconds, std::string what)
{
    auto* e = engine::Engine::Current();
    const double deadline = (e ? e->GetTime().UnscaledTimeSinceStart() : 0.0) + seconds;
    while (!predicate()) {
        if (!e || e->GetTime().UnscaledTimeSinceStart() >= deadline) {
            engine::Log::Warning("{0}: not reached within {1} s", what, seconds);
            co_return false;
        }
        co_await engine::NextFrame();
    }
    co_return true;
}

}  // namespace LiveWaits
