#pragma once
// TaskScope: the owner of fire-and-forget work that belongs to something
// (a component, a scene). Spawn keeps the task; destroying the scope or
// CancelAll destroys every unfinished task, so their scopes close and their
// waits let go. A failure is logged the moment it escapes a spawned task.

#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

class TaskScope {
public:
    TaskScope() = default;
    // Tasks belong to one owner: a copy (the scope of a copied component)
    // starts empty.
    TaskScope(const TaskScope&) {}
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { CancelAll(); }

    // Takes the task; a finished one is released at once (its failure logged).
    void Spawn(Task<void> task);
    // Destroys every task of the scope, finished or not.
    void CancelAll();
    // Releases the finished tasks.
    void Prune();
    // Unfinished tasks.
    size_t RunningCount() const;

private:
    std::vector<Task<void>> tasks_;
};

}  // namespace engine
