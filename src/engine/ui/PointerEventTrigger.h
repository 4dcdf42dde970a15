#pragma once
// PointerEventTrigger: a tap target whose entries are events raised on each
// tap (a click of the pointer) on its object or a child without a handler of
// its own.
//
//   trigger->AddTapEntry().Add([] { ... });
//   trigger->ClearEntries();   // every entry and its listeners

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class PointerEventTrigger : public Component, public IPointerClickHandler {
public:
    Event<>& AddTapEntry()
    {
        entries_.push_back(std::make_shared<Event<>>());
        return *entries_.back();
    }
    void ClearEntries()
    {
        for (auto& e : entries_) e->Clear();
        entries_.clear();
    }
    size_t EntryCount() const { return entries_.size(); }

    void OnPointerClick(const PointerEventData&) override
    {
        // An entry's handler may clear the entries: raise a snapshot.
        auto snapshot = entries_;
        for (auto& e : snapshot) e->Invoke();
    }

private:
    std::vector<std::shared_ptr<Event<>>> entries_;
};

}  // namespace engine::ui
