#pragma once
// The unlocked stories not yet watched, one set of story ids per story kind.
//
// A set keeps its ids in the order they were added, except that an id added
// after a removal takes the place of the most recently removed id (the slot
// freed last is filled first). The next story is taken kind by kind in the
// order Main, Present_Item, Present_Grade, Event.

#include <optional>
#include <vector>

#include "savedata/Enums.h"

namespace TN::Data {

class RewardStories {
public:
    // Does nothing for id 0 or a kind that is none of the four; keeps one copy of an id.
    void Add(StoryType type, int storyId);
    void Remove(StoryType type, int storyId);
    // The kind's first id, or 0 when it has none.
    int Get(StoryType type) const;
    // The first kind with an id and that id; false with Main and 0 when all are empty.
    bool TryGetNextStory(StoryType& storyType, int& storyId) const;

private:
    // Ids in slots; a removed id frees its slot, and the slot freed last is reused first.
    class SlotSet {
    public:
        bool Contains(int id) const;
        void Add(int id);
        void Remove(int id);
        int First() const;  // 0 when empty

    private:
        std::vector<std::optional<int>> slots_;
        std::vector<std::size_t> free_;
    };

    SlotSet* SetOf(StoryType type);
    const SlotSet* SetOf(StoryType type) const;

    SlotSet Main;
    SlotSet Event;
    SlotSet PresentItem;
    SlotSet PresentGrade;
};

}  // namespace TN::Data
