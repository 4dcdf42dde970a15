/*
 * Sources, tokens and registrations meet in one shared state that holds the flag and the callbacks
 * by id. A registration refers to it weakly, so it does not keep the state alive.
 */
#include "engine/tasks/Cancellation.h"

#include <vector>

namespace engine {

void CancellationToken::ThrowIfCancellationRequested() const
{
    if (IsCancellationRequested()) throw OperationCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const
{
    CancellationRegistration registration;
    if (!state_) return registration;
    // Too late to hook, so the callback runs here and the returned registration stays empty.
    if (state_->canceled) {
        callback();
        return registration;
    }
    registration.id_ = state_->nextId++;
    registration.state_ = state_;
    state_->callbacks.emplace(registration.id_, std::move(callback));
    return registration;
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept
{
    if (this != &other) {
        Unregister();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Unregister()
{
    if (auto state = state_.lock()) state->callbacks.erase(id_);
    state_.reset();
    id_ = 0;
}

void CancellationSource::Cancel()
{
    if (state_->canceled) return;
    // Set before the callbacks run, so a nested Cancel returns at once.
    state_->canceled = true;
    // Moved out first, so a callback can unregister without disturbing the loop; one unregistered
    // by an earlier callback still runs.
    std::vector<std::function<void()>> callbacks;
    for (auto& [id, cb] : state_->callbacks) callbacks.push_back(std::move(cb));
    state_->callbacks.clear();
    for (auto& cb : callbacks) cb();
}

}  // namespace engine
