/*
 * Lets ordinary code finish something that coroutines are waiting for. The source, its awaiters
 * and the tasks from Wait share one state, so a waiter can outlive the source; if the source is
 * never finished, the waiter stays suspended. Awaiting an unfinished state queues a waiter entry,
 * and the first TrySet call stores the outcome and resumes the queue. Nothing is locked, so the
 * calls belong on one thread.
 */
#pragma once
// CompletionSource<T>: a task finished by hand. Every waiter resumes at once,
// inside the call that sets the result, in the order it started waiting.
//
//   engine::CompletionSource<int> source;
//   engine::Task<int> task = source.Wait();
//   source.TrySetResult(3);   // task is done with 3

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {

namespace detail {

// Shared by the state's list and the awaiter, so a destroyed awaiter can empty the handle without
// searching the list.
struct CompletionWaiter {
    std::coroutine_handle<> handle;  // empty once the waiter let go
};

template <typename T>
struct CompletionState {
    bool finished = false;
    std::optional<T> value;
    std::exception_ptr exception;
    std::vector<std::shared_ptr<CompletionWaiter>> waiters;
};

template <>
struct CompletionState<void> {
    bool finished = false;
    std::exception_ptr exception;
    std::vector<std::shared_ptr<CompletionWaiter>> waiters;
};

template <typename T>
void ResumeWaiters(CompletionState<T>& state)
{
    // The loop runs on a local list because a resumed coroutine may drop the last owner of the
    // state.
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    for (auto& waiter : waiters) {
        // The handle is emptied before resuming. An entry whose coroutine was destroyed earlier,
        // even by a waiter in this loop, is already empty and is skipped.
        if (auto h = std::exchange(waiter->handle, {})) h.resume();
    }
}

template <typename T>
class CompletionAwaiter {
public:
    explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state) : state_(std::move(state)) {}
    CompletionAwaiter(const CompletionAwaiter&) = delete;
    ~CompletionAwaiter()
    {
        if (waiter_) waiter_->handle = {};
    }
    bool await_ready() const noexcept { return state_->finished; }
    void await_suspend(std::coroutine_handle<> h)
    {
        waiter_ = std::make_shared<CompletionWaiter>();
        waiter_->handle = h;
        state_->waiters.push_back(waiter_);
    }
    T await_resume()
    {
        // A failed source holds no value, so the exception is tested first. The value is copied
        // out, not moved, because other waiters read the same one.
        if (state_->exception) std::rethrow_exception(state_->exception);
        if constexpr (!std::is_void_v<T>) return *state_->value;
    }

private:
    std::shared_ptr<CompletionState<T>> state_;
    std::shared_ptr<CompletionWaiter> waiter_;
};

}  // namespace detail

template <typename T = void>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<detail::CompletionState<T>>()) {}

    bool IsCompleted() const { return state_->finished; }

    // A new task that finishes with the source. Any number may wait.
    Task<T> Wait() const { return WaitOn(state_); }
    detail::CompletionAwaiter<T> operator co_await() const { return detail::CompletionAwaiter<T>(state_); }

    // Each returns false when the source was already finished.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value)
    {
        if (state_->finished) return false;
        // Set before resuming, so a waiter that calls TrySetResult again gets false and one that
        // awaits again does not suspend.
        state_->finished = true;
        state_->value.emplace(std::move(value));
        detail::ResumeWaiters(*state_);
        return true;
    }
    template <typename U = T>
        requires std::is_void_v<U>
    bool TrySetResult()
    {
        if (state_->finished) return false;
        state_->finished = true;
        detail::ResumeWaiters(*state_);
        return true;
    }
    bool TrySetException(std::exception_ptr exception)
    {
        if (state_->finished) return false;
        state_->finished = true;
        state_->exception = std::move(exception);
        detail::ResumeWaiters(*state_);
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

private:
    // Static and given the state by value: the coroutine frame owns a share and does not refer to
    // the source.
    static Task<T> WaitOn(std::shared_ptr<detail::CompletionState<T>> state)
    {
        co_return co_await detail::CompletionAwaiter<T>(state);
    }
    std::shared_ptr<detail::CompletionState<T>> state_;
};

}  // namespace engine
