#pragma once
// GameTime: the clock every play session judges against: the real time since
// the music was started, minus the time spent paused and minus a measured lag
// that keeps it on the music's playback position. One per play scene.
//
//   auto* clock = object->AddComponent<GameTime>();
//   clock->Initialize(clock->RealtimeNow(), v, bgmSource);  // v = liveTiming - 49
//   ... the music starts (v * 8 ms late when v > 0) ...
//   clock->AdjustmentTimeLag();        // once the music really plays
//   double g = clock->GetGameTime();   // seconds, compared with note times
//
// Real time is the engine clock's (seconds since start-up, double; a manual
// clock in tests), the same clock touch events are stamped with. The end of
// every frame, after every component and also while paused, is recorded
// (backFrameRealTime): a frame that begins a second or more after it is a
// stall (StoppingUpdate), and a pause started then is dated back to it.
//
// A positive offset v keeps the clock v * 8 ms ahead of the music; a negative
// one is applied to the note times instead (MusicScoreTime).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
namespace audio {
class AudioSource;
}
}  // namespace engine

class GameTime : public engine::Component {
public:
    static constexpr int timingAdjustmentIncreaseAmount = 8;  // ms per offset step

    GameTime();
    ~GameTime() override;

    /* SESSION */
    // Starts the clock at `startGameRealTime` (game time 0 there) with the
    // offset v and the session's music. The pause state is left as it is.
    void Initialize(double startGameRealTime, int timingAdjustmentValue, const engine::audio::AudioSource* bgm);
    // The positive part of the offset, in seconds: max(0, v * 8) / 1000.
    void SetTimingAdjustmentSecond(int timingAdjustmentValue);
    // Aligns the clock to the music position plus the positive offset; called
    // once after the music has really started.
    void AdjustmentTimeLag();

    /* READING */
    double RealtimeNow() const;
    // The real time that is not game time: start + pauses + lag correction.
    double GetTotalTimeOutSideGame() const;
    // Real time now minus the time outside the game; keeps running while paused.
    double GetGameTime() const;
    // As GetGameTime, but stands still while paused.
    double GetCurrentGameTime() const;
    // The music's playback position in seconds (0 without music or clip).
    double GetBgmTime() const;
    // How far the clock runs ahead of the music beyond the positive offset.
    double GetTimeLag() const;
    // No frame ran for a second or more since the last frame end (a stall).
    bool StoppingUpdate() const;

    /* PAUSE */
    // Pauses the clock; after a stall the pause begins at the last frame end.
    void Pause();
    // Adds the pause to the paused total and re-aligns to the music; the
    // caller resumes the music first.
    void UnPause();
    bool IsPause() const { return isPause; }

    /* GRADUAL RE-ALIGNMENT (offered; the sessions use AdjustmentTimeLag) */
    // Called per frame: starts a re-alignment over timeLagAdjustmentTimeScale
    // seconds when the lag reaches stopMusicThresholdValue, and carries it on.
    void LerpAdjustmentTimeLag();

    // Records the frame's end; the engine calls it after every component.
    void FrameEnded();

    /* STATE */
    double TimingAdjustmentSecond() const { return timingAdjustmentSecond; }
    double StartPauseTime() const { return startPauseTime; }
    double PauseTotalTime() const { return pauseTotalTime; }

    // Readable and writable (the debug tools set them).
    bool onLerpAdjustmentTimeLag = false;  // a gradual re-alignment is running
    double gameStartTime = 0;              // real time at which the clock started
    double backFrameRealTime = 0;          // real time at the end of the last frame
    double totalTimeLag = 0;               // accumulated lag correction, seconds

    // Defaults, set at construction.
    float stopMusicThresholdValue = 0.016f;   // lag that starts a gradual re-alignment
    float stopUpdateThresholdValue = 1.0f;    // a gap between frames this long is a stall
    float timeLagAdjustmentTimeScale = 2.0f;  // duration of a gradual re-alignment

private:
    double startPauseTime = 0;
    double pauseTotalTime = 0;
    double tempTimeLag = 0;
    double tempTotalTimeLag = 0;
    double timingAdjustmentSecond = 0;
    double timeLagAdjustmentStartTime = 0;
    const engine::audio::AudioSource* bgm = nullptr;
    bool isPause = false;

    engine::Engine* engine_ = nullptr;
    engine::Event<>::Id frameEndId_ = 0;
};
