#pragma once
// Event<Args...>: a typed multicast callback.
//
//   engine::Event<std::string, std::string> Completed;
//   auto id = Completed.Add([](const std::string& a, const std::string& b) { ... });
//   Completed.Invoke("Logo", "Title");
//   Completed.Remove(id);
//
// Handlers run in the order they were added. A handler may add or remove
// handlers while the event runs: removed ones are not called any more, added
// ones are called from the next Invoke on. Options: one-shot handlers remove
// themselves after their first call.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Event() = default;
    // Handlers belong to one event: a copy (the event of a copied component)
    // starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /* HANDLERS */
    Id Add(Handler handler) { return AddImpl(std::move(handler), false); }
    Id AddOnce(Handler handler) { return AddImpl(std::move(handler), true); }
    // Returns false when no handler has that id.
    bool Remove(Id id)
    {
        for (auto& e : state_->entries) {
            if (e->id == id && e->alive) {
                e->alive = false;
                Compact(*state_);
                return true;
            }
        }
        return false;
    }
    void Clear()
    {
        for (auto& e : state_->entries) e->alive = false;
        Compact(*state_);
    }
    size_t Count() const
    {
        return static_cast<size_t>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                                 [](auto& e) { return e->alive; }));
    }
    bool Empty() const { return Count() == 0; }

    /* RAISING */
    template <typename... CallArgs>
    void Invoke(CallArgs&&... args)
    {
        auto state = state_;            // a handler may destroy the event itself
        auto snapshot = state->entries; // handlers added now wait for the next call
        ++state->running;
        for (auto& e : snapshot) {
            if (!e->alive) continue;
            if (e->once) e->alive = false;
            auto handler = e->handler;  // a handler may remove itself
            handler(args...);
        }
        --state->running;
        Compact(*state);
    }
    template <typename... CallArgs>
    void operator()(CallArgs&&... args) { Invoke(std::forward<CallArgs>(args)...); }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool once;
        bool alive = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        Id nextId = 1;
        int running = 0;
    };
    Id AddImpl(Handler handler, bool once)
    {
        Id id = state_->nextId++;
        state_->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), once}));
        return id;
    }
    static void Compact(State& state)
    {
        if (state.running > 0) return;
        state.entries.erase(std::remove_if(state.entries.begin(), state.entries.end(),
                                           [](auto& e) { return !e->alive; }),
                            state.entries.end());
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
