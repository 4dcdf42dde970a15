#pragma once
// Cancellation: a source cancels, tokens observe. The default token can never
// be cancelled. A cancelled wait ends by throwing OperationCanceled out of
// its co_await; a fire-and-forget task that ends that way logs nothing.
//
//   engine::CancellationSource source;
//   auto task = engine::Delay(1000, engine::DelayType::Scaled, source.Token());
//   source.Cancel();   // the wait throws OperationCanceled at its next check

#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace engine {

class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "operation canceled"; }
};

namespace detail {
struct CancellationState {
    bool canceled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};
}  // namespace detail

class CancellationRegistration;

class CancellationToken {
public:
    CancellationToken() = default;  // can never be cancelled

    bool CanBeCanceled() const { return state_ != nullptr; }
    bool IsCancellationRequested() const { return state_ && state_->canceled; }
    // Throws OperationCanceled when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` on Cancel (at once when already cancelled). The callback
    // stays hooked while the returned registration lives.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    static CancellationToken None() { return {}; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Unregister(); }
    void Unregister();

private:
    friend class CancellationToken;
    std::weak_ptr<detail::CancellationState> state_;
    int id_ = 0;
};

class CancellationSource {
public:
    CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}
    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->canceled; }
    // Cancels once; runs the registered callbacks in registration order.
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
