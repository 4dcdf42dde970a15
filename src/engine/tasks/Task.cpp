/*
 * Remembers the frames registered as detached so that they can be destroyed together, and logs
 * exceptions that escape a task. A registered frame that is freed elsewhere must be unregistered
 * first, or DestroyDetachedTasks would destroy it again.
 */
#include "engine/tasks/Task.h"

#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/tasks/Cancellation.h"

namespace engine {

namespace detail {
namespace {
std::unordered_set<void*>& Detached()
{
    static std::unordered_set<void*> detached;
    return detached;
}
}  // namespace

void RegisterDetached(std::coroutine_handle<> handle) { Detached().insert(handle.address()); }

void UnregisterDetached(std::coroutine_handle<> handle) noexcept { Detached().erase(handle.address()); }

void ReportEscapedException(std::exception_ptr exception, const char* origin) noexcept
{
    try {
        // The exception must not be null; throwing it again lets the catch clauses sort it by
        // type.
        std::rethrow_exception(exception);
    } catch (const OperationCanceled&) {
        // A cancelled task ends quietly.
    } catch (const std::exception& e) {
        Log::Error("exception escaped a {}: {}", origin, e.what());
    } catch (...) {
        Log::Error("unknown exception escaped a {}", origin);
    }
}
}  // namespace detail

Task<void> CompletedTask() { co_return; }

size_t DestroyDetachedTasks()
{
    size_t count = 0;
    auto& detached = detail::Detached();
    // Destroying one frame may forget or finish others: take one at a time.
    while (!detached.empty()) {
        void* address = *detached.begin();
        // Erased before destroy, so an UnregisterDetached call made during it finds nothing to
        // remove.
        detached.erase(detached.begin());
        std::coroutine_handle<>::from_address(address).destroy();
        ++count;
    }
    return count;
}

}  // namespace engine
