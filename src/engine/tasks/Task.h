#pragma once
// Task<T>: an awaitable step on C++20 coroutines.
//
// A task starts when it is called and runs to its first suspension, as the
// game's steps are written: a step is started, may run beside another, and is
// awaited later or left to run. The frame loop resumes suspended tasks on the
// main thread; there are no threads and no atomics here.
//
//   engine::Task<int> Answer() { co_await engine::NextFrame(); co_return 42; }
//   int v = co_await Answer();        // inside another task
//   Answer().Forget();                // left to run; what escapes is logged
//
// Ownership: the Task object owns the coroutine. Destroying a Task that has
// not finished destroys its frame: the locals' destructors run (scopes close)
// and every wait it was registered in lets go. Forget() hands ownership to the
// coroutine itself, which frees itself when it finishes.
//
// Results: a promise holds empty / value / exception. co_await returns the
// value or rethrows; WhenReady() waits without throwing, for code that wants
// to inspect a failure (IsFaulted, Exception) instead of unwinding.
// Awaiting an empty (default-constructed or moved-from) task throws
// std::logic_error.

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

template <typename T = void>
class Task;

namespace detail {

// Reports an exception that escaped a task nobody awaits.
void ReportEscapedException(std::exception_ptr exception, const char* origin) noexcept;

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    bool detached = false;   // Forget() was called: the frame frees itself
    bool logEscapes = false; // owned by a TaskScope: log a failure as it happens

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept
        {
            PromiseBase& p = self.promise();
            if (p.detached) {
                if (p.exception) ReportEscapedException(p.exception, "forgotten task");
                self.destroy();
                return std::noop_coroutine();
            }
            if (p.logEscapes && p.exception) ReportEscapedException(p.exception, "scoped task");
            // Symmetric transfer to the awaiting coroutine: resuming it from here
            // instead of calling resume() keeps the stack flat however long a
            // chain of synchronously finishing tasks gets.
            if (p.continuation) return std::exchange(p.continuation, {});
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    T TakeResult()
    {
        if (exception) std::rethrow_exception(exception);
        if (!value) throw std::logic_error("task result taken twice");
        T result = std::move(*value);
        value.reset();
        return result;
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult()
    {
        if (exception) std::rethrow_exception(exception);
    }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    /* LIFETIME */
    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // Destroys the coroutine (cancelling it when it has not finished).
    void Reset() noexcept
    {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    // Leaves the task to run on its own; what escapes it is logged.
    void Forget() noexcept
    {
        if (!handle_) return;
        auto h = std::exchange(handle_, {});
        if (h.done()) {
            if (h.promise().exception) detail::ReportEscapedException(h.promise().exception, "forgotten task");
            h.destroy();
        } else {
            h.promise().detached = true;
        }
    }

    /* STATE */
    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    bool IsDone() const noexcept { return !handle_ || handle_.done(); }
    bool IsFaulted() const noexcept { return handle_ && handle_.done() && handle_.promise().exception; }
    std::exception_ptr Exception() const noexcept
    {
        return handle_ && handle_.done() ? handle_.promise().exception : nullptr;
    }
    // The result of a finished task (rethrows its failure). Misuse: throws
    // std::logic_error when empty or not finished.
    T Result()
    {
        if (!handle_) throw std::logic_error("result of an empty task");
        if (!handle_.done()) throw std::logic_error("result of a task that has not finished");
        return handle_.promise().TakeResult();
    }

    // Marks the task as owned by a scope (see TaskScope).
    void MarkScoped() noexcept
    {
        if (handle_) handle_.promise().logEscapes = true;
    }

    /* AWAITING */
    // Resumes the awaiting coroutine when the task finishes. WithResult:
    // co_await yields the value or rethrows; without: it only waits.
    template <bool WithResult>
    struct BasicAwaiter {
        Handle handle;
        bool suspended = false;
        explicit BasicAwaiter(Handle h) noexcept : handle(h) {}
        BasicAwaiter(const BasicAwaiter&) = delete;
        // When the awaiting coroutine is destroyed mid-wait, let go of it.
        ~BasicAwaiter()
        {
            if (suspended && handle && !handle.done()) handle.promise().continuation = {};
        }
        bool await_ready() const noexcept { return !handle || handle.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept
        {
            handle.promise().continuation = awaiting;
            suspended = true;
        }
        auto await_resume()
        {
            if constexpr (WithResult) {
                if (!handle) throw std::logic_error("co_await on an empty task");
                return handle.promise().TakeResult();
            }
        }
    };
    using Awaiter = BasicAwaiter<true>;
    using ReadyAwaiter = BasicAwaiter<false>;

    Awaiter operator co_await() & noexcept { return Awaiter(handle_); }
    Awaiter operator co_await() && noexcept { return Awaiter(handle_); }
    // Waits until the task has finished, never throws.
    ReadyAwaiter WhenReady() const noexcept { return ReadyAwaiter(handle_); }

private:
    Handle handle_;
};

namespace detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// A finished task with a value, or without one.
template <typename T>
Task<T> FromResult(T value)
{
    co_return value;
}
Task<void> CompletedTask();

}  // namespace engine
