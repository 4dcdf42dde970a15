#pragma once
// WhenAll and WhenAny over running tasks.
//
// Tasks start when called, so waiting for all is waiting for each in turn.
// WhenAll waits until every task has finished, then rethrows the first
// failure in argument order, else returns the results in order. Destroying
// the WhenAll task destroys (cancels) the tasks it holds.
//
// WhenAny finishes with the index of the first task to finish (and its value)
// and rethrows that task's failure; the others keep running on their own, as
// forgotten tasks (what escapes them later is logged).

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"

namespace engine {

inline Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    for (auto& t : tasks) co_await t.WhenReady();
    for (auto& t : tasks) t.Result();
}

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    for (auto& t : tasks) co_await t.WhenReady();
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) results.push_back(t.Result());
    co_return results;
}

template <typename... Tasks>
    requires(std::is_same_v<Tasks, Task<void>> && ...)
Task<void> WhenAll(Tasks... tasks)
{
    std::vector<Task<void>> list;
    (list.push_back(std::move(tasks)), ...);
    co_await WhenAll(std::move(list));
}

namespace detail {

template <typename T>
struct AnyState {
    CompletionSource<size_t> first;
    std::vector<std::optional<T>> values;
    std::exception_ptr winnerException;
};
template <>
struct AnyState<void> {
    CompletionSource<size_t> first;
    std::exception_ptr winnerException;
};

template <typename T>
Task<void> WatchForAny(Task<T> task, size_t index, std::shared_ptr<AnyState<T>> state)
{
    co_await task.WhenReady();
    if (state->first.IsCompleted()) {
        task.Result();  // a late failure escapes this (forgotten) watcher and is logged
        co_return;
    }
    if (task.IsFaulted()) {
        state->winnerException = task.Exception();
    } else if constexpr (!std::is_void_v<T>) {
        state->values[index] = task.Result();
    }
    state->first.TrySetResult(index);
}

template <typename T>
Task<size_t> WaitForAny(std::vector<Task<T>>& tasks, std::shared_ptr<AnyState<T>> state)
{
    std::vector<Task<void>> watchers;
    watchers.reserve(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) watchers.push_back(WatchForAny(std::move(tasks[i]), i, state));
    size_t index = co_await state->first;
    for (auto& w : watchers) w.Forget();
    if (state->winnerException) std::rethrow_exception(state->winnerException);
    co_return index;
}

}  // namespace detail

// The index of the first task to finish. With no tasks: std::invalid_argument.
inline Task<size_t> WhenAny(std::vector<Task<void>> tasks)
{
    if (tasks.empty()) throw std::invalid_argument("WhenAny of no tasks");
    auto state = std::make_shared<detail::AnyState<void>>();
    co_return co_await detail::WaitForAny(tasks, state);
}

template <typename T>
Task<std::pair<size_t, T>> WhenAny(std::vector<Task<T>> tasks)
{
    if (tasks.empty()) throw std::invalid_argument("WhenAny of no tasks");
    auto state = std::make_shared<detail::AnyState<T>>();
    state->values.resize(tasks.size());
    size_t index = co_await detail::WaitForAny(tasks, state);
    co_return std::pair<size_t, T>(index, std::move(*state->values[index]));
}

template <typename... Tasks>
    requires(std::is_same_v<Tasks, Task<void>> && ...)
Task<size_t> WhenAny(Tasks... tasks)
{
    std::vector<Task<void>> list;
    (list.push_back(std::move(tasks)), ...);
    co_return co_await WhenAny(std::move(list));
}

}  // namespace engine
