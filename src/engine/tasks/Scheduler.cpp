/*
 * Builds the frame-loop waits and decides, once per walk, which waiting coroutines to resume. A
 * factory such as Delay fills in an awaiter with its target and clock; suspending on it puts a
 * pointer to it in the slots of its phase. Run takes that list, resumes the waits that are ready
 * or cancelled and puts the others back. Awaiter and scheduler point at each other, so moving,
 * destroying or resuming has to update both sides.
 */
#include "engine/tasks/Scheduler.h"

#include <stdexcept>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Ten steps of 0.1 sum to 0.9999999999999999, so without this slack a delay of 1 s would take an
// eleventh frame.
constexpr double kTimeEpsilon = 1e-9;  // frame deltas summed in floating point

Scheduler& Require()
{
    auto* scheduler = Scheduler::Current();
    if (!scheduler) detail::WaitAwaiter::ThrowNoFrameLoop();
    return *scheduler;
}

}  // namespace

Scheduler::~Scheduler()
{
    if (current_ == this) current_ = nullptr;
    // Awaiters may outlive the scheduler in their coroutine frames; clearing the back pointer
    // keeps their destructors from writing to a freed slot.
    for (auto& slots : slots_)
        for (auto* list : {&slots.waiting, &slots.walking})
            for (auto* awaiter : *list)
                if (awaiter) awaiter->scheduler_ = nullptr;
}


double Scheduler::Now(DelayType type) const
{
    switch (type) {
    case DelayType::Scaled: return time_.TimeSinceStart();
    case DelayType::Unscaled: return time_.UnscaledTimeSinceStart();
    case DelayType::Realtime: return time_.RealtimeSinceStartup();
    }
    return 0;
}

size_t Scheduler::PendingCount() const
{
    size_t n = 0;
    for (const auto& slots : slots_)
        for (const auto* list : {&slots.waiting, &slots.walking})
            for (const auto* awaiter : *list) n += awaiter != nullptr;
    return n;
}

// During a walk an awaiter sits in waiting only if it was put there since the walk began. One
// registered at count 4 is in walking once the count is 5; when kept it gets 5 and is found in
// waiting. Valid only while the awaiter is registered.
detail::WaitAwaiter*& Scheduler::SlotOf(const detail::WaitAwaiter& awaiter)
{
    Slots& slots = slots_[static_cast<int>(awaiter.phase_)];
    auto& list = slots.inWalk && awaiter.walks_ != slots.walks ? slots.walking : slots.waiting;
    return list[awaiter.slot_];
}

bool Scheduler::IsReady(detail::WaitAwaiter& awaiter) const
{
    using Kind = detail::WaitAwaiter::Kind;
    switch (awaiter.kind_) {
    case Kind::Frame: return time_.FrameCount() >= awaiter.targetFrame_;
    case Kind::Time: return Now(awaiter.clock_) + kTimeEpsilon >= awaiter.targetTime_;
    case Kind::Predicate:
        // The predicate goes before the bound, so one that holds in the very frame the bound
        // passes counts as success.
        if (awaiter.predicate_()) return true;
        if (awaiter.bounded_ && Now(awaiter.clock_) + kTimeEpsilon >= awaiter.targetTime_) awaiter.timedOut_ = true;
        return awaiter.timedOut_;
    }
    return true;
}

void Scheduler::Run(Phase phase)
{
    // Walk what waits now: waits registered by resumed tasks wait for the next walk.
    Slots& slots = slots_[static_cast<int>(phase)];
    slots.walking.clear();
    slots.walking.swap(slots.waiting);
    ++slots.walks;
    slots.inWalk = true;
    auto keep = [&](detail::WaitAwaiter* awaiter) {
        awaiter->walks_ = slots.walks;
        awaiter->slot_ = static_cast<std::uint32_t>(slots.waiting.size());
        slots.waiting.push_back(awaiter);
    };
    size_t i = 0;
    try {
        for (; i < slots.walking.size(); ++i) {
            detail::WaitAwaiter* awaiter = slots.walking[i];
            if (!awaiter) continue;  // its coroutine was destroyed meanwhile
            bool resume = true;
            // Cancellation resumes the wait without asking its predicate; await_resume then
            // throws.
            if (awaiter->token_.IsCancellationRequested()) {
                awaiter->canceled_ = true;
            } else {
                resume = IsReady(*awaiter);
                if (slots.walking[i] != awaiter) continue;  // its own predicate destroyed it
            }
            // Emptied before resuming or keeping: a kept awaiter would otherwise be held in both
            // lists, and PendingCount would count it twice.
            slots.walking[i] = nullptr;
            if (resume) {
                // Unregistered first, because the coroutine may destroy the awaiter while it runs;
                // the awaiter must not be touched after resume.
                awaiter->scheduler_ = nullptr;
                std::exchange(awaiter->handle_, {}).resume();
            } else {
                keep(awaiter);
            }
        }
    } catch (...) {
        // A predicate threw: its wait is dropped (never resumed), the rest wait on.
        if (auto* thrower = slots.walking[i]) thrower->scheduler_ = nullptr;
        for (++i; i < slots.walking.size(); ++i)
            if (auto* awaiter = slots.walking[i]) keep(awaiter);
        slots.inWalk = false;
        slots.walking.clear();
        throw;
    }
    slots.inWalk = false;
    slots.walking.clear();
}

namespace detail {

WaitAwaiter::WaitAwaiter(WaitAwaiter&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), scheduler_(std::exchange(other.scheduler_, nullptr)),
      walks_(other.walks_), slot_(other.slot_), kind_(other.kind_), phase_(other.phase_), clock_(other.clock_),
      readyNow_(other.readyNow_), canceled_(other.canceled_), bounded_(other.bounded_),
      timedOut_(other.timedOut_), targetFrame_(other.targetFrame_), targetTime_(other.targetTime_),
      predicate_(std::move(other.predicate_)), token_(std::move(other.token_))
{
    // The copied slot_ and walks_ lead to the old entry, which now points here; other has no
    // scheduler left, so its destructor leaves the slot alone.
    if (scheduler_) scheduler_->SlotOf(*this) = this;
}

void WaitAwaiter::ThrowNoFrameLoop() { throw std::logic_error("a frame-loop wait needs a running frame loop"); }

bool BoundedWaitAwaiter::await_resume()
{
    WaitAwaiter::await_resume();
    if (!timedOut_) return true;
    Log::Warning("{}: gave up waiting after {} s", what_.empty() ? "a wait" : what_, seconds_);
    return false;
}

}  // namespace detail

double Now(DelayType type)
{
    auto* scheduler = Scheduler::Current();
    return scheduler ? scheduler->Now(type) : 0.0;
}

detail::WaitAwaiter DelayFrame(int frames, CancellationToken token)
{
    detail::WaitAwaiter wait(std::move(token));
    if (frames <= 0) {
        wait.readyNow_ = true;
        return wait;
    }
    wait.readyNow_ = wait.token_.IsCancellationRequested();
    // Counted from this call, not from the co_await: 3 frames asked for in frame 100 give target
    // 103.
    wait.targetFrame_ = Require().GetTime().FrameCount() + frames;
    return wait;
}

detail::WaitAwaiter NextFrame(CancellationToken token) { return DelayFrame(1, std::move(token)); }

detail::WaitAwaiter EndOfFrame(CancellationToken token)
{
    detail::WaitAwaiter wait(std::move(token));
    wait.readyNow_ = wait.token_.IsCancellationRequested();
    wait.phase_ = Scheduler::Phase::EndOfFrame;
    // The current frame is already enough, so the next end-of-frame walk resumes it; a wait
    // registered during that walk is left for the following one.
    wait.targetFrame_ = Require().GetTime().FrameCount();
    return wait;
}

detail::WaitAwaiter Delay(double milliseconds, DelayType type, CancellationToken token)
{
    detail::WaitAwaiter wait(std::move(token));
    if (milliseconds <= 0) {
        wait.readyNow_ = true;
        return wait;
    }
    wait.readyNow_ = wait.token_.IsCancellationRequested();
    wait.kind_ = detail::WaitAwaiter::Kind::Time;
    wait.clock_ = type;
    // Seconds on the chosen clock: 200 ms at 5.0 gives 5.2, and the wait ends at the first walk at
    // or past it.
    wait.targetTime_ = Require().Now(type) + milliseconds / 1000.0;
    return wait;
}

detail::WaitAwaiter Delay(double milliseconds, CancellationToken token)
{
    return Delay(milliseconds, DelayType::Scaled, std::move(token));
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token)
{
    detail::WaitAwaiter wait(std::move(token));
    wait.kind_ = detail::WaitAwaiter::Kind::Predicate;
    // Tested before the move below takes predicate away. When it holds, the co_await does not
    // suspend and needs no loop.
    wait.readyNow_ = wait.token_.IsCancellationRequested() || predicate();
    wait.predicate_ = std::move(predicate);
    return wait;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token)
{
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(token));
}

detail::WaitAwaiter WaitForFixedUpdate(CancellationToken token)
{
    auto* scheduler = Scheduler::Current();
    if (!scheduler) throw std::logic_error("WaitForFixedUpdate without a frame loop");
    const Time* time = &scheduler->GetTime();
    // With 40 steps done the wait ends once the count reaches 41; the immediate test in WaitUntil
    // is false.
    const int64_t from = time->FixedStepCount();
    return WaitUntil([time, from] { return time->FixedStepCount() > from; }, std::move(token));
}

detail::BoundedWaitAwaiter WaitUntil(std::function<bool()> predicate, WaitBound bound, CancellationToken token)
{
    detail::BoundedWaitAwaiter wait(std::move(token));
    wait.kind_ = detail::WaitAwaiter::Kind::Predicate;
    wait.bounded_ = true;
    wait.clock_ = bound.clock;
    wait.seconds_ = bound.seconds;
    wait.what_ = std::move(bound.what);
    wait.readyNow_ = wait.token_.IsCancellationRequested() || predicate();
    // A clock at 12 with a bound of 30 s gives 42. With 0 or less the one failed test is final:
    // the wait is ready and timed out, so co_await logs and gives false without suspending.
    if (!wait.readyNow_) {
        if (bound.seconds > 0)
            wait.targetTime_ = Require().Now(bound.clock) + bound.seconds;
        else
            wait.readyNow_ = wait.timedOut_ = true;
    }
    wait.predicate_ = std::move(predicate);
    return wait;
}

detail::BoundedWaitAwaiter WaitWhile(std::function<bool()> predicate, WaitBound bound, CancellationToken token)
{
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(bound), std::move(token));
}

}  // namespace engine
