#pragma once
// The click listeners a window adds to the buttons of its rows, taken off
// together when the window goes.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

class ClickListeners {
public:
    void Add(engine::ui::Button* button, std::function<void()> onClick)
    {
        if (!button) return;
        int id = button->OnClick().Add(std::move(onClick));
        listeners_.emplace_back(engine::Ref<engine::ui::Button>(button), id);
    }
    void Clear()
    {
        for (auto& [button, id] : listeners_)
            if (auto* b = button.Get()) b->OnClick().Remove(id);
        listeners_.clear();
    }

private:
    std::vector<std::pair<engine::Ref<engine::ui::Button>, int>> listeners_;
};
