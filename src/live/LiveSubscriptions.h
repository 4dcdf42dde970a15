#pragma once
// Handlers a component adds to the events of other components, removed
// together when the component goes (only from sources still alive).
//
//   subscriptions_.Add(manager, manager->GameStarted, [this] { GameStart(); });
//   ...
//   subscriptions_.Clear();    // in OnDestroy

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

class LiveSubscriptions {
public:
    template <typename Source, typename... Args, typename F>
    void Add(Source* source, engine::Event<Args...>& event, F&& handler)
    {
        if (!source) return;
        const auto id = event.Add(std::forward<F>(handler));
        engine::Ref<Source> ref(source);
        auto* e = &event;
        removers_.push_back([ref, e, id] {
            if (ref) e->Remove(id);
        });
    }
    void Clear()
    {
        for (auto& r : removers_) r();
        removers_.clear();
    }
    ~LiveSubscriptions() { Clear(); }

private:
    std::vector<std::function<void()>> removers_;
};
