/*
 * Passes the predicate and its unscaled time limit to the scheduler and returns the wait's own
 * answer.
 */
#include "live/LiveWaits.h"

#include "engine/tasks/Scheduler.h"

namespace LiveWaits {

engine::Task<bool> Until(std::function<bool()> predicate, double seconds, std::string what)
{
    auto wait = engine::WaitUntil(std::move(predicate), {seconds, engine::DelayType::Unscaled, std::move(what)});
    co_return co_await wait;
}

}  // namespace LiveWaits
