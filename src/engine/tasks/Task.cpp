#include "engine/tasks/Task.h"

#include "engine/platform/Log.h"
#include "engine/tasks/Cancellation.h"

namespace engine {

namespace detail {
void ReportEscapedException(std::exception_ptr exception, const char* origin) noexcept
{
    try {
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

}  // namespace engine
