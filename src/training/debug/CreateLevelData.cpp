/*
 * Fills a session's note fields with fixed or randomly drawn values. Create decides by the note
 * count whether a level exists, then writes the enabled fields through the manager. Times are
 * written only for a new level, after optional zeroing of gaps.
 */
#include "training/debug/CreateLevelData.h"

#include "training/MiniGameManager.h"
#include "training/MiniGameRandom.h"

CreateLevelData::PropertyInt& CreateLevelData::CreateProperty(PropertyInt& property)
{
    if (!property.useRandom || property.random.empty()) return property;
    const int pool = static_cast<int>(property.random.size());
    // The pool size bounds the index: {0, 90, 180, 270} gives Range(4). Values may repeat, as
    // nothing is removed from the pool.
    for (auto& value : property.array) value = property.random[static_cast<size_t>(MiniGameRandom::Range(pool))];
    return property;
}

CreateLevelData::PropertyInt CreateLevelData::CreateProperty(int length, const std::vector<int>& randomArray)
{
    // The array starts as zeros, and they remain if the pool is empty.
    PropertyInt property(length);
    property.useRandom = true;
    property.random = randomArray;
    return CreateProperty(property);
}

void CreateLevelData::Create()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    const bool existing = manager->GetMaxNoteCount() != 0;
    int length = noteCount;
    if (existing) {
        length = manager->GetMaxNoteCount();
    } else {
        // The count is set before CreateMemory, and both come before any field is written.
        manager->SetNoteCount(noteCount);
        manager->CreateMemory();
    }
    // An existing level keeps its times; its fields are drawn afresh.
    auto values = [&](PropertyInt& property) { return existing ? CreateProperty(length, property.random).array : CreateProperty(property).array; };
    if (useAngle) manager->SetNoteAngle(values(angle));
    if (useLane) manager->SetNoteLane(values(lane));
    if (useParam1) manager->SetNoteParam1(values(param1));
    if (!existing && useTime) {
        if (useSameTime) SetSameTime();
        manager->SetNoteTime(notesTime);
    }
}

void CreateLevelData::SetSameTime()
{
    int run = 0;
    // Starts at 1 so the first gap is kept. With a limit of 2, two zeroed gaps put three notes
    // together, and the next gap is left alone.
    for (size_t j = 1; j < notesTime.size(); ++j) {
        if (MiniGameRandom::Range(3) != 0 || run >= sameTimeLimit) {
            run = 0;
        } else {
            notesTime[j] = 0;
            ++run;
        }
    }
}

void CreateLevelData::NoteTimeAutoSetting()
{
    // Guards the division; at 120 each gap becomes 0.5 seconds.
    if (bpm <= 0) return;
    for (auto& gap : notesTime) gap = 60.0f / static_cast<float>(bpm);
}
