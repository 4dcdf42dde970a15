/*
 * Keeps story ids per kind in slot lists whose freed slots are reused. Add and Remove pick the set
 * through SetOf, and TryGetNextStory asks Get for each kind in turn. Finding the next story does
 * not take it out, so the same one comes back until Remove is called for it.
 */
#include "savedata/RewardStories.h"

#include <algorithm>

namespace TN::Data {

bool RewardStories::SlotSet::Contains(int id) const
{
    return std::find(slots_.begin(), slots_.end(), std::optional<int>(id)) != slots_.end();
}

void RewardStories::SlotSet::Add(int id)
{
    if (Contains(id)) return;
    // With slots 5, 7, 9, removing 5 and then 7 leaves free_ as 0, 1; adding 11 fills slot 1, so
    // First() gives 11.
    if (!free_.empty()) {
        slots_[free_.back()] = id;
        free_.pop_back();
    } else {
        slots_.push_back(id);
    }
}

void RewardStories::SlotSet::Remove(int id)
{
    auto it = std::find(slots_.begin(), slots_.end(), std::optional<int>(id));
    if (it == slots_.end()) return;
    // The slot is emptied, not erased, because erasing would shift the indexes held in free_.
    it->reset();
    free_.push_back(static_cast<std::size_t>(it - slots_.begin()));
}

int RewardStories::SlotSet::First() const
{
    for (const auto& slot : slots_)
        if (slot) return *slot;
    return 0;
}

RewardStories::SlotSet* RewardStories::SetOf(StoryType type)
{
    // The cast to const selects the other overload; without it this one would call itself
    // endlessly.
    return const_cast<SlotSet*>(static_cast<const RewardStories*>(this)->SetOf(type));
}

const RewardStories::SlotSet* RewardStories::SetOf(StoryType type) const
{
    switch (type) {
    case StoryType::Main: return &Main;
    case StoryType::Present_Item: return &PresentItem;
    case StoryType::Present_Grade: return &PresentGrade;
    case StoryType::Event: return &Event;
    }
    return nullptr;
}

void RewardStories::Add(StoryType type, int storyId)
{
    // Get returns 0 for an empty set, so a stored 0 would hide the ids behind it.
    if (storyId == 0) return;
    if (SlotSet* set = SetOf(type)) set->Add(storyId);
}

void RewardStories::Remove(StoryType type, int storyId)
{
    if (SlotSet* set = SetOf(type)) set->Remove(storyId);
}

int RewardStories::Get(StoryType type) const
{
    const SlotSet* set = SetOf(type);
    return set ? set->First() : 0;
}

bool RewardStories::TryGetNextStory(StoryType& storyType, int& storyId) const
{
    for (StoryType type : {StoryType::Main, StoryType::Present_Item, StoryType::Present_Grade, StoryType::Event}) {
        if (int id = Get(type); id != 0) {
            storyType = type;
            storyId = id;
            return true;
        }
    }
    storyType = StoryType::Main;
    storyId = 0;
    return false;
}

}  // namespace TN::Data
