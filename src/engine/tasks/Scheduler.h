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
// coroutine removes its wait. Waits of one phase are checked in the order they
// were registered.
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

namespace detail {
class WaitAwaiter;
class BoundedWaitAwaiter;
}  // namespace detail

detail::WaitAwaiter DelayFrame(int frames, CancellationToken token);
detail::WaitAwaiter EndOfFrame(CancellationToken token);
detail::WaitAwaiter Delay(double milliseconds, DelayType type, CancellationToken token);
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token);
detail::BoundedWaitAwaiter WaitUntil(std::function<bool()> predicate, WaitBound bound, CancellationToken token);

// The waits of one frame loop. A wait lives in its awaiter, inside the
// waiting coroutine's frame; the scheduler keeps a plain pointer to it in a
// slot, and an awaiter destroyed while it waits clears its slot. Resuming
// allocates nothing and counts no references.
class Scheduler {
public:
    enum class Phase { Update, EndOfFrame };

    explicit Scheduler(const Time& time) : time_(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    // Lets go of the waits still registered: their coroutines are not resumed.
    ~Scheduler();

    /* THE CURRENT LOOP */
    // The scheduler of the running frame loop. Awaiting a wait with none
    // installed is a misuse and throws std::logic_error.
    static Scheduler* Current() { return current_; }
    static void SetCurrent(Scheduler* scheduler) { current_ = scheduler; }

    const Time& GetTime() const { return time_; }
    double Now(DelayType type) const;

    /* FRAME LOOP ONLY */
    void RunUpdate() { Run(Phase::Update); }
    void RunEndOfFrame() { Run(Phase::EndOfFrame); }
    // Waits not yet resumed (diagnostics and benchmarks).
    size_t PendingCount() const;

private:
    friend class detail::WaitAwaiter;

    // The waits of one phase, in the order they were registered. A walk takes
    // `waiting` as `walking`; what stays and what is registered meanwhile goes
    // back to `waiting` in the order it happens. An awaiter placed into
    // `waiting` records the walk count then, so that it knows its list.
    struct Slots {
        std::vector<detail::WaitAwaiter*> waiting;
        std::vector<detail::WaitAwaiter*> walking;
        std::uint64_t walks = 0;
        bool inWalk = false;
    };

    inline void Add(detail::WaitAwaiter& awaiter);
    // The slot that holds a registered awaiter.
    detail::WaitAwaiter*& SlotOf(const detail::WaitAwaiter& awaiter);
    bool IsReady(detail::WaitAwaiter& awaiter) const;
    void Run(Phase phase);

    static inline Scheduler* current_ = nullptr;
    const Time& time_;
    Slots slots_[2];
};

namespace detail {

// The awaiter every frame-loop wait uses; it holds the whole wait. (It owns a
// std::function and a token, which GCC 12 handles in an awaiter returned by a
// call inside the co_await expression; what it mishandles are other owning
// temporaries made there: lambdas and aggregates, see above and WaitBound.)
class WaitAwaiter {
public:
    WaitAwaiter(WaitAwaiter&& other) noexcept;
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(WaitAwaiter&&) = delete;
    ~WaitAwaiter()
    {
        if (scheduler_) scheduler_->SlotOf(*this) = nullptr;
    }

    bool await_ready() const noexcept { return readyNow_; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        Scheduler* scheduler = Scheduler::Current();
        if (!scheduler) ThrowNoFrameLoop();
        handle_ = handle;
        scheduler->Add(*this);
    }
    void await_resume()
    {
        if (canceled_ || token_.IsCancellationRequested()) throw OperationCanceled();
    }

    // The misuse of awaiting a wait with no frame loop running.
    [[noreturn]] static void ThrowNoFrameLoop();

protected:
    friend class engine::Scheduler;
    friend WaitAwaiter engine::DelayFrame(int, CancellationToken);
    friend WaitAwaiter engine::EndOfFrame(CancellationToken);
    friend WaitAwaiter engine::Delay(double, DelayType, CancellationToken);
    friend WaitAwaiter engine::WaitUntil(std::function<bool()>, CancellationToken);
    friend BoundedWaitAwaiter engine::WaitUntil(std::function<bool()>, WaitBound, CancellationToken);

    enum class Kind : std::uint8_t { Frame, Time, Predicate };

    explicit WaitAwaiter(CancellationToken token) noexcept : token_(std::move(token)) {}

    std::coroutine_handle<> handle_;
    Scheduler* scheduler_ = nullptr;  // set while registered
    std::uint64_t walks_ = 0;         // Slots::walks when placed into `waiting`
    std::uint32_t slot_ = 0;
    Kind kind_ = Kind::Frame;
    Scheduler::Phase phase_ = Scheduler::Phase::Update;
    DelayType clock_ = DelayType::Scaled;  // of a delay, or of a bound
    bool readyNow_ = false;
    bool canceled_ = false;
    bool bounded_ = false;   // a predicate wait with a bound
    bool timedOut_ = false;  // resumed because the bound passed
    std::int64_t targetFrame_ = 0;
    double targetTime_ = 0;  // a delay's end, or when a bound passes
    std::function<bool()> predicate_;  // ready when it returns true
    CancellationToken token_;
};

// A predicate wait with a bound: co_await gives true when the predicate held,
// false when the bound passed first (after logging the warning).
class BoundedWaitAwaiter : public WaitAwaiter {
public:
    bool await_resume();

private:
    friend BoundedWaitAwaiter engine::WaitUntil(std::function<bool()>, WaitBound, CancellationToken);
    using WaitAwaiter::WaitAwaiter;

    double seconds_ = 0;
    std::string what_;
};

}  // namespace detail

inline void Scheduler::Add(detail::WaitAwaiter& awaiter)
{
    Slots& slots = slots_[static_cast<int>(awaiter.phase_)];
    awaiter.scheduler_ = this;
    awaiter.walks_ = slots.walks;
    awaiter.slot_ = static_cast<std::uint32_t>(slots.waiting.size());
    slots.waiting.push_back(&awaiter);
}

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
