/*
 * Derives game time by subtracting the start time, the paused total and a lag correction from the
 * engine's real time. The frame-end handler keeps the last frame's time, from which stalls are
 * recognised and late pauses dated back. Initialize comes first, then AdjustmentTimeLag once the
 * music plays; UnPause aligns again.
 */
#include "live/GameTime.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "live/LiveLevelDataControl.h"

GameTime::GameTime() : engine_(engine::Engine::Current())
{
    if (engine_) {
        backFrameRealTime = RealtimeNow();
        // The handler captures this, so the destructor must remove it by its id.
        frameEndId_ = engine_->OnFrameEnd.Add([this] { FrameEnded(); });
    }
}

GameTime::~GameTime()
{
    if (engine_) engine_->OnFrameEnd.Remove(frameEndId_);
}

double GameTime::RealtimeNow() const { return engine_ ? engine_->GetClock().Now() : 0.0; }

void GameTime::Initialize(double startGameRealTime, int timingAdjustmentValue, const engine::audio::AudioSource* music)
{
    SetTimingAdjustmentSecond(timingAdjustmentValue);
    pauseTotalTime = 0;
    totalTimeLag = 0;
    onLerpAdjustmentTimeLag = false;
    bgm = music;
    gameStartTime = startGameRealTime;
    backFrameRealTime = startGameRealTime;
}

void GameTime::SetTimingAdjustmentSecond(int timingAdjustmentValue)
{
    // An offset of 3 gives 24 ms, or 0.024 s; -2 gives 0.
    timingAdjustmentSecond = LiveLevelDataControl::CastSecondDouble(
        std::max(0, timingAdjustmentValue * timingAdjustmentIncreaseAmount));
}

double GameTime::GetTotalTimeOutSideGame() const { return gameStartTime + pauseTotalTime + totalTimeLag; }

double GameTime::GetGameTime() const { return RealtimeNow() - GetTotalTimeOutSideGame(); }

double GameTime::GetCurrentGameTime() const
{
    const double now = RealtimeNow();
    double t = now - GetTotalTimeOutSideGame();
    // Paused at 10 with 4 s outside the game, a reading at 12 gives 8 - 2 = 6, the same as at the
    // pause.
    if (isPause) t -= now - startPauseTime;
    return t;
}

double GameTime::GetBgmTime() const
{
    if (!bgm) return 0;
    const auto clip = bgm->Clip();
    if (!clip || clip->Frequency() <= 0) return 0;
    // Frames over the rate: the position in seconds, exact in double.
    return static_cast<double>(bgm->TimeSamples()) / clip->Frequency();
}

double GameTime::GetTimeLag() const
{
    return GetGameTime() - std::max(0.0, timingAdjustmentSecond) - GetBgmTime();
}

// With game time 5.100, offset 0.024 and music at 5.000, the lag is 0.076, and game time becomes
// 5.024.
void GameTime::AdjustmentTimeLag() { totalTimeLag += GetTimeLag(); }

bool GameTime::StoppingUpdate() const { return RealtimeNow() - backFrameRealTime >= stopUpdateThresholdValue; }

void GameTime::Pause()
{
    const double now = RealtimeNow();
    // If the last frame ended at 10 and the pause comes at 13, it starts at 10, so the stall
    // counts as paused time.
    startPauseTime = now - backFrameRealTime >= stopUpdateThresholdValue ? backFrameRealTime : now;
    isPause = true;
}

void GameTime::UnPause()
{
    // Must come before GetTimeLag, which reads this total; otherwise the pause would be counted as
    // lag as well and subtracted twice.
    pauseTotalTime += RealtimeNow() - startPauseTime;
    totalTimeLag += GetTimeLag();
    isPause = false;
}

void GameTime::LerpAdjustmentTimeLag()
{
    const double now = RealtimeNow();
    if (onLerpAdjustmentTimeLag) {
        const double t = (now - timeLagAdjustmentStartTime) * (1.0 / timeLagAdjustmentTimeScale);
        // Works from the saved base, so calls do not add up: a lag of 0.030 has contributed 0.015
        // after 1 of 2 seconds. The clamp makes the last step land on the full lag.
        totalTimeLag = tempTotalTimeLag + tempTimeLag * std::clamp(t, 0.0, 1.0);
        if (t >= 1) onLerpAdjustmentTimeLag = false;
        return;
    }
    const double lag = (now - GetTotalTimeOutSideGame()) - GetBgmTime();
    if (std::abs(lag) >= stopMusicThresholdValue) {
        tempTimeLag = lag;
        tempTotalTimeLag = totalTimeLag;
        timeLagAdjustmentStartTime = now;
        onLerpAdjustmentTimeLag = true;
    }
}

void GameTime::FrameEnded() { backFrameRealTime = RealtimeNow(); }
