#include "engine/tasks/TaskScope.h"

#include <algorithm>

namespace engine {

void TaskScope::Spawn(Task<void> task)
{
    Prune();
    if (!task.IsValid()) return;
    if (task.IsDone()) {
        task.Forget();  // logs a failure
        return;
    }
    task.MarkScoped();
    tasks_.push_back(std::move(task));
}

void TaskScope::CancelAll()
{
    // Destroying one task may spawn or cancel others: take the list first.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    tasks.clear();
}

void TaskScope::Prune()
{
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task<void>& t) { return t.IsDone(); }),
                 tasks_.end());
}

size_t TaskScope::RunningCount() const
{
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                             [](const Task<void>& t) { return !t.IsDone(); }));
}

}  // namespace engine
