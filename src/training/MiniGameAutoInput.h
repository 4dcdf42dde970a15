#pragma once
// MiniGameAutoInput: plays a mini-game by itself. At each note's time plus
// judgeTime (on the game time that stands still while paused) it raises one
// input and one swipe with the per-note arguments that the game's debug
// component filled after the session's Initialized event.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "live/LevelData.h"

class GameTime;
class MusicScoreTime;

class MiniGameAutoInput : public engine::Component {
public:
    struct AutoInputArgument {
        int fingger = 0;  // finger id
        int time = 0;     // handed on as the event's time
        engine::Vec3 pos;
    };
    struct AutoSwipeArgument {
        int angle = 0;  // degrees
    };

    float judgeTime = 0;  // editor value: seconds after a note's time
    engine::Event<int, double, engine::Vec3> InputedAuto;
    engine::Event<float> swipedAuto;

    std::vector<AutoInputArgument>& InputArgument() { return inputArgument; }
    std::vector<AutoSwipeArgument>& SwipeArgument() { return swipeArgument; }
    int NoteIndex() const { return noteIndex; }

    void Initialize(const MiniGameLevelData& levelData, const MusicScoreTime* musicScoreTime, GameTime* gameTime);
    void ResetData() { noteIndex = 0; }
    // Simulates the notes that are due (the frame does this).
    void Step();

protected:
    void Update() override { Step(); }

private:
    std::vector<AutoSwipeArgument> swipeArgument;
    std::vector<AutoInputArgument> inputArgument;
    int noteIndex = 0;
    int noteCount_ = 0;
    const MusicScoreTime* musicScoreTime_ = nullptr;
    engine::Ref<GameTime> gameTime_;
};
