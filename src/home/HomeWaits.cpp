/*
 * Polls a condition once per frame in a coroutine until it holds or an unscaled-time deadline
 * passes.
 */
#include "home/HomeWaits.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/time/Time.h"

engine::Task<bool> WaitUntilBounded(std::function<bool()> predicate, double seconds, std::string what,
                                    engine::CancellationToken token)
{
    auto* engine = engine::Engine::Current();
    const double end = (engine ? engine->GetTime().UnscaledTimeSinceStart() : 0) + seconds;
    // The predicate is tested before the token and the deadline, so a condition that already holds
    // gives true even with zero seconds.
    while (!predicate()) {
        token.ThrowIfCancellationRequested();
        if (engine && engine->GetTime().UnscaledTimeSinceStart() >= end) {
            engine::Log::Warning("{} を {} 秒待ちましたが終わりません; 先へ進みます", what, seconds);
            co_return false;
        }
        co_await engine::NextFrame(token);
    }
    co_return true;
}
