#pragma once
// CreateLevelData: writes a mini-game level in memory for testing, without a
// level file. On a session that has a level it draws the chosen note fields
// (angle, lane, first parameter) afresh from their pools and keeps the note
// times; on a session without one it makes `noteCount` notes, their times
// from the gaps in `notesTime` (some made simultaneous when `useSameTime`).
// The debug panel's "random" button runs it on the scene's session.
//
//   generator->miniGameManager = Ref(manager);
//   generator->useAngle = true;
//   generator->angle.random = {0, 90, 180, 270};
//   generator->Create();   // the next start plays the new angles

#include <vector>

#include "engine/core/Component.h"

class MiniGameManager;

class CreateLevelData : public engine::Component {
public:
    template <typename T>
    struct Property {
        bool useRandom = false;
        std::vector<T> array;   // the values
        std::vector<T> random;  // the pool they are drawn from
        Property() = default;
        explicit Property(int length) : array(static_cast<size_t>(length < 0 ? 0 : length)) {}
    };
    using PropertyInt = Property<int>;
    using PropertyFloat = Property<float>;

    /* SET BY THE SCENE */
    engine::Ref<MiniGameManager> miniGameManager;
    bool useLane = false, useAngle = false, useParam1 = false, useTime = false;
    bool isAutoTime = false;  // the gaps follow `bpm` (NoteTimeAutoSetting)
    bool useSameTime = false;
    int sameTimeLimit = 0;     // the longest run of simultaneous notes
    int bpm = 120;
    int noteCount = 0;
    std::vector<float> notesTime;  // the gap before each note, seconds
    PropertyInt angle, lane, param1;

    void Create();
    // Zeroes random gaps after the first, never more than sameTimeLimit in a row.
    void SetSameTime();
    // Every gap one beat of `bpm`.
    void NoteTimeAutoSetting();
    // With useRandom, every value drawn from the pool (an empty pool draws
    // nothing); the same property back.
    static PropertyInt& CreateProperty(PropertyInt& property);
    static PropertyInt CreateProperty(int length, const std::vector<int>& randomArray);
};
