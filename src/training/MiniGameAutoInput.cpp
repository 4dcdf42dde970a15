/*
 * Walks through the level's notes in step with the game clock, and for each one that falls due
 * raises the input event and then the swipe event.
 */
#include "training/MiniGameAutoInput.h"

#include "live/GameTime.h"
#include "live/MusicScoreTime.h"

void MiniGameAutoInput::Initialize(const MiniGameLevelData& levelData, const MusicScoreTime* musicScoreTime,
                                   GameTime* gameTime)
{
    noteCount_ = static_cast<int>(levelData.notes.size());
    musicScoreTime_ = musicScoreTime;
    gameTime_ = engine::Ref<GameTime>(gameTime);
    // One default entry per note, so a note's index also finds its arguments. Earlier contents are
    // lost, so fill them after this call.
    inputArgument.assign(static_cast<size_t>(noteCount_), AutoInputArgument{});
    swipeArgument.assign(static_cast<size_t>(noteCount_), AutoSwipeArgument{});
    noteIndex = 0;
}

void MiniGameAutoInput::Step()
{
    auto* clock = gameTime_.Get();
    if (!clock || !musicScoreTime_) return;
    double now = clock->GetCurrentGameTime();
    // One frame can catch up on several notes: with times 1.0 and 1.5, a judgeTime of 0.1 and the
    // clock at 1.7, both are played.
    for (int k = noteIndex; k < noteCount_ && k < static_cast<int>(inputArgument.size()); ++k) {
        if (!(now >= static_cast<double>(musicScoreTime_->GetNoteTime(k) + judgeTime))) continue;
        const auto input = inputArgument[static_cast<size_t>(k)];
        const auto swipe = swipeArgument[static_cast<size_t>(k)];
        InputedAuto.Invoke(input.fingger, static_cast<double>(input.time), input.pos);
        swipedAuto.Invoke(static_cast<float>(swipe.angle));
        ++noteIndex;
    }
}
