#pragma once
// The waits of the frame loop: the places where a task suspends until a
// later frame. The frame loop calls RunUpdate once per frame (after the
// components' Update) and RunEndOfFrame after LateUpdate; a wait registered
// while the walk runs is first checked at the next walk.
//
//   co_await engine::NextFrame();
//   co_await engine::DelayFrame(3);
//   co_await engine::Delay(200);                            // scaled game time
//   co_await engine::Delay(200, engine::DelayType::Realtime);
//   co_await engine::WaitUntil([&] { return ready; }, token);
//   co_await engine::EndOfFrame();
//
// A wait on something outside the code's control (an animation, a fade, a
// load, a window) has a bound: it ends when the predicate holds or when the
// bound has passed, and says which.
//
//   auto settled = engine::WaitUntil([&] { return !fading; }, {30, engine::DelayType::Unscaled, "the fade"});
//   if (!co_await settled) { /* the bound passed; the warning is logged */ }
//
// Each wait takes a cancellation token as its last parameter; a cancelled
// wait throws OperationCanceled at its next check. Destroying the waiting
// coroutine removes its wait.
//
// GCC 12: a lambda that owns resources (a shared_ptr capture), created inside
// the co_await expression itself, may be destroyed twice when the coroutine
// suspends there. Name the awaiter first:
//   auto wait = engine::WaitUntil([state] { return state->done; });
//   co_await wait;

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Cancellation.h"

namespace engine {

class Time;

enum class DelayType {
    Scaled,    // game time: stops while the time scale is 0
    Unscaled,  // frame time whatever the scale
    Realtime,  // the loop's real-time clock
};

// The bound of a wait on something outside the code's control. (A
// constructor, not an aggregate: GCC 12 frees an aggregate temporary that owns
// a string twice when it is made inside a co_await expression.)
struct WaitBound {
    WaitBound(double seconds_, DelayType clock_ = DelayType::Unscaled, std::string what_ = {})
        : seconds(seconds_), clock(clock_), what(std::move(what_)) {}

    double seconds;   // at most this long (0 or less: tested once)
    DelayType clock;  // the time that counts
    std::string what; // names the wait in the warning logged when the bound passes
};

class Scheduler {
public:
    enum class Phase { Update, EndOfFrame };

    struct Wait {
        enum class Kind { Frame, Time, Predicate };
        std::coroutine_handle<> handle;  // empty once the waiter let go
        Kind kind = Kind::Frame;
        Phase phase = Phase::Update;
        int64_t targetFrame = 0;
        DelayType delayType = DelayType::Scaled;
        double targetTime = 0;
        std::function<bool()> predicate;  // ready when it returns true
        std::optional<WaitBound> bound;  // a predicate wait with a bound
        double boundTime = 0;            // when it passes, on the bound's clock
        bool timedOut = false;           // resumed because the bound passed
        CancellationToken token;
        bool canceled = false;
    };

    explicit Scheduler(const Time& time) : time_(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /* THE CURRENT LOOP */
    // The scheduler of the running frame loop. Awaiting a wait with none
    // installed is a misuse and throws std::logic_error.
    static Scheduler* Current();
    static void SetCurrent(Scheduler* scheduler);

    const Time& GetTime() const { return time_; }
    double Now(DelayType type) const;

    /* FRAME LOOP ONLY */
    void Add(std::shared_ptr<Wait> wait);
    void RunUpdate() { Run(Phase::Update); }
    void RunEndOfFrame() { Run(Phase::EndOfFrame); }
    // Waits not yet resumed (diagnostics and benchmarks).
    size_t PendingCount() const;

private:
    bool IsReady(Wait& wait) const;
    void Run(Phase phase);

    const Time& time_;
    std::vector<std::shared_ptr<Wait>> waits_;
    std::vector<std::shared_ptr<Wait>> walking_;
};

namespace detail {

// The awaiter every frame-loop wait uses.
class WaitAwaiter {
public:
    explicit WaitAwaiter(std::shared_ptr<Scheduler::Wait> wait, bool readyNow)
        : wait_(std::move(wait)), readyNow_(readyNow) {}
    WaitAwaiter(WaitAwaiter&&) noexcept = default;
    ~WaitAwaiter()
    {
        if (wait_) wait_->handle = {};
    }
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume();

protected:
    std::shared_ptr<Scheduler::Wait> wait_;
    bool readyNow_;
};

// A predicate wait with a bound: co_await gives true when the predicate held,
// false when the bound passed first (after logging the warning). It owns no
// more than the shared wait, as every awaiter here: GCC 12 mishandles
// awaiter temporaries that own more.
class BoundedWaitAwaiter : public WaitAwaiter {
public:
    using WaitAwaiter::WaitAwaiter;
    bool await_resume();
};

}  // namespace detail

// The time of a clock of the running frame loop, in seconds; 0 without one.
double Now(DelayType type);

/* WAITS */
// Resumes at the next frame's update.
detail::WaitAwaiter NextFrame(CancellationToken token = {});
// Resumes after `frames` frames; 0 or less resumes at once.
detail::WaitAwaiter DelayFrame(int frames, CancellationToken token = {});
// Resumes at the end of the current frame (after LateUpdate).
detail::WaitAwaiter EndOfFrame(CancellationToken token = {});
// Resumes once `milliseconds` of the given time have passed; 0 or less at once.
detail::WaitAwaiter Delay(double milliseconds, DelayType type = DelayType::Scaled,
                          CancellationToken token = {});
detail::WaitAwaiter Delay(double milliseconds, CancellationToken token);
// Resumes once `predicate` holds (tested now, then once per frame). Only for
// what the code itself controls; anything else takes a bound (below).
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// Resumes at the first frame that runs a fixed step after this call.
detail::WaitAwaiter WaitForFixedUpdate(CancellationToken token = {});
// Resumes once `predicate` no longer holds.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
// Resumes once `predicate` holds or `bound` has passed. Gives true when the
// predicate held (a predicate that holds at the bound's frame counts); on a
// timed-out wait it logs a warning naming `bound.what` and gives false, and
// the caller goes on or fails cleanly. A cancelled wait throws
// OperationCanceled as every other wait does.
detail::BoundedWaitAwaiter WaitUntil(std::function<bool()> predicate, WaitBound bound, CancellationToken token = {});
// Resumes once `predicate` no longer holds or `bound` has passed; gives false
// (logged) when the bound passed first.
detail::BoundedWaitAwaiter WaitWhile(std::function<bool()> predicate, WaitBound bound, CancellationToken token = {});

}  // namespace engine
