#include "engine/tasks/Scheduler.h"

#include <stdexcept>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
Scheduler* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;  // frame deltas summed in floating point
}  // namespace

Scheduler::~Scheduler()
{
    if (g_current == this) g_current = nullptr;
}

Scheduler* Scheduler::Current() { return g_current; }
void Scheduler::SetCurrent(Scheduler* scheduler) { g_current = scheduler; }

double Scheduler::Now(DelayType type) const
{
    switch (type) {
    case DelayType::Scaled: return time_.TimeSinceStart();
    case DelayType::Unscaled: return time_.UnscaledTimeSinceStart();
    case DelayType::Realtime: return time_.RealtimeSinceStartup();
    }
    return 0;
}

void Scheduler::Add(std::shared_ptr<Wait> wait) { waits_.push_back(std::move(wait)); }

size_t Scheduler::PendingCount() const
{
    size_t n = 0;
    for (auto& w : waits_)
        if (w->handle) ++n;
    for (auto& w : walking_)
        if (w->handle) ++n;
    return n;
}

bool Scheduler::IsReady(Wait& wait) const
{
    switch (wait.kind) {
    case Wait::Kind::Frame: return time_.FrameCount() >= wait.targetFrame;
    case Wait::Kind::Time: return Now(wait.delayType) + kTimeEpsilon >= wait.targetTime;
    case Wait::Kind::Predicate:
        if (wait.predicate()) return true;
        if (wait.bound && Now(wait.bound->clock) + kTimeEpsilon >= wait.boundTime) wait.timedOut = true;
        return wait.timedOut;
    }
    return true;
}

void Scheduler::Run(Phase phase)
{
    // Walk a snapshot: waits added by resumed tasks wait for the next walk.
    walking_.clear();
    walking_.swap(waits_);
    for (size_t i = 0; i < walking_.size(); ++i) {
        auto wait = walking_[i];
        if (!wait->handle) continue;
        if (wait->phase != phase) {
            waits_.push_back(std::move(wait));
            continue;
        }
        bool resume = false;
        if (wait->token.IsCancellationRequested()) {
            wait->canceled = true;
            resume = true;
        } else {
            resume = IsReady(*wait);
        }
        if (resume) {
            auto handle = std::exchange(wait->handle, {});
            handle.resume();
        } else {
            waits_.push_back(std::move(wait));
        }
    }
    walking_.clear();
}

namespace detail {

bool WaitAwaiter::await_ready() const { return readyNow_; }

void WaitAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    auto* scheduler = Scheduler::Current();
    if (!scheduler) throw std::logic_error("a frame-loop wait needs a running frame loop");
    wait_->handle = handle;
    scheduler->Add(wait_);
}

void WaitAwaiter::await_resume()
{
    bool canceled = wait_ && (wait_->canceled || wait_->token.IsCancellationRequested());
    if (canceled) throw OperationCanceled();
}

bool BoundedWaitAwaiter::await_resume()
{
    WaitAwaiter::await_resume();
    if (!wait_->timedOut) return true;
    const WaitBound& bound = *wait_->bound;
    Log::Warning("{}: gave up waiting after {} s", bound.what.empty() ? "a wait" : bound.what, bound.seconds);
    return false;
}

}  // namespace detail

namespace {

Scheduler& Require()
{
    auto* scheduler = Scheduler::Current();
    if (!scheduler) throw std::logic_error("a frame-loop wait needs a running frame loop");
    return *scheduler;
}

std::shared_ptr<Scheduler::Wait> MakeWait(CancellationToken token)
{
    auto wait = std::make_shared<Scheduler::Wait>();
    wait->token = std::move(token);
    return wait;
}

}  // namespace

double Now(DelayType type)
{
    auto* scheduler = Scheduler::Current();
    return scheduler ? scheduler->Now(type) : 0.0;
}

detail::WaitAwaiter DelayFrame(int frames, CancellationToken token)
{
    bool canceled = token.IsCancellationRequested();
    auto wait = MakeWait(std::move(token));
    if (frames <= 0) return detail::WaitAwaiter(std::move(wait), true);
    wait->kind = Scheduler::Wait::Kind::Frame;
    wait->targetFrame = Require().GetTime().FrameCount() + frames;
    return detail::WaitAwaiter(std::move(wait), canceled);
}

detail::WaitAwaiter NextFrame(CancellationToken token) { return DelayFrame(1, std::move(token)); }

detail::WaitAwaiter EndOfFrame(CancellationToken token)
{
    bool canceled = token.IsCancellationRequested();
    auto wait = MakeWait(std::move(token));
    wait->kind = Scheduler::Wait::Kind::Frame;
    wait->phase = Scheduler::Phase::EndOfFrame;
    wait->targetFrame = Require().GetTime().FrameCount();
    return detail::WaitAwaiter(std::move(wait), canceled);
}

detail::WaitAwaiter Delay(double milliseconds, DelayType type, CancellationToken token)
{
    bool canceled = token.IsCancellationRequested();
    auto wait = MakeWait(std::move(token));
    if (milliseconds <= 0) return detail::WaitAwaiter(std::move(wait), true);
    wait->kind = Scheduler::Wait::Kind::Time;
    wait->delayType = type;
    wait->targetTime = Require().Now(type) + milliseconds / 1000.0;
    return detail::WaitAwaiter(std::move(wait), canceled);
}

detail::WaitAwaiter Delay(double milliseconds, CancellationToken token)
{
    return Delay(milliseconds, DelayType::Scaled, std::move(token));
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token)
{
    bool canceled = token.IsCancellationRequested();
    auto wait = MakeWait(std::move(token));
    bool ready = canceled || predicate();
    wait->kind = Scheduler::Wait::Kind::Predicate;
    wait->predicate = std::move(predicate);
    return detail::WaitAwaiter(std::move(wait), ready);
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
    const int64_t from = time->FixedStepCount();
    return WaitUntil([time, from] { return time->FixedStepCount() > from; }, std::move(token));
}

detail::BoundedWaitAwaiter WaitUntil(std::function<bool()> predicate, WaitBound bound, CancellationToken token)
{
    bool canceled = token.IsCancellationRequested();
    auto wait = MakeWait(std::move(token));
    wait->kind = Scheduler::Wait::Kind::Predicate;
    bool ready = canceled || predicate();
    if (!ready) {
        if (bound.seconds > 0)
            wait->boundTime = Require().Now(bound.clock) + bound.seconds;
        else
            ready = wait->timedOut = true;
    }
    wait->bound = std::move(bound);
    wait->predicate = std::move(predicate);
    return detail::BoundedWaitAwaiter(std::move(wait), ready);
}

detail::BoundedWaitAwaiter WaitWhile(std::function<bool()> predicate, WaitBound bound, CancellationToken token)
{
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(bound), std::move(token));
}

}  // namespace engine
