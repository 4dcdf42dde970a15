#pragma once
// VideoClip and VideoPlayer: a model of video playback on the engine clock.
// No frames are decoded: a clip is its facts (length, frame rate, size) and
// how long it takes to prepare; the player keeps the time, the frame and the
// states, and the renderer draws its current frame as a placeholder picture
// over the player's object when a window exists.
//
//   player->SetClip(clip);
//   player->Prepare();
//   co_await engine::WaitUntil([&] { return player->IsPrepared(); });
//   player->Play();
//   player->LoopPointReached.Add([] { ... });    // the end was reached
//
// States: no clip; preparing (Prepare, or Play before it); prepared and
// stopped, playing or paused. Preparation takes the clip's prepareSeconds of
// unscaled time; a clip that never prepares stays preparing (callers bound
// their wait). Play before the clip is prepared starts as soon as it is.
// The time advances while playing, by the frame's scaled delta in GameTime
// mode (it stands still at time scale 0) or the unscaled one in
// UnscaledGameTime mode. At the end the player raises LoopPointReached and
// starts over when looping, else stays paused on the last frame.
//
// Picture: with a target image set, the player shows its current frame there
// as a placeholder picture (a colour that moves with the frame), and hides
// the image while it has nothing prepared to show.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

namespace engine::media {

class VideoClip {
public:
    static constexpr double kMaxLength = 3600;  // seconds; longer descriptors are refused

    struct Facts {
        double length = 0;          // seconds, > 0
        double frameRate = 30;      // frames a second, > 0
        int width = 0;              // pixels
        int height = 0;
        double prepareSeconds = 0;  // time to prepare; negative: it never prepares
    };
    // Nullptr when a fact is out of range (length or frame rate not positive
    // and finite, length above kMaxLength, negative size).
    static std::shared_ptr<const VideoClip> Create(std::string name, const Facts& facts);
    // A clip from a JSON descriptor {"length": s, "frameRate": f, "width": w,
    // "height": h, "prepareSeconds": p | "never": true}. Nullptr, with the
    // reason in `error`, for text that is not such a descriptor.
    static std::shared_ptr<const VideoClip> Parse(std::string_view json, std::string name, std::string* error = nullptr);

    const std::string& Name() const { return name_; }
    double Length() const { return facts_.length; }
    double FrameRate() const { return facts_.frameRate; }
    int64_t FrameCount() const;
    int Width() const { return facts_.width; }
    int Height() const { return facts_.height; }
    double PrepareSeconds() const { return facts_.prepareSeconds; }
    bool PreparesNever() const { return facts_.prepareSeconds < 0; }

private:
    VideoClip(std::string name, const Facts& facts) : name_(std::move(name)), facts_(facts) {}
    std::string name_;
    Facts facts_;
};
using VideoClipPtr = std::shared_ptr<const VideoClip>;

enum class VideoTimeUpdateMode {
    GameTime,          // scaled frame time
    UnscaledGameTime,  // frame time whatever the time scale
};

class VideoPlayer : public Component {
public:
    /* CLIP */
    const VideoClipPtr& Clip() const { return clip_; }
    // A different clip stops the player and drops the preparation.
    void SetClip(VideoClipPtr clip);
    bool HasClip() const { return clip_ != nullptr; }
    bool IsLooping() const { return looping_; }
    void SetLooping(bool value) { looping_ = value; }
    VideoTimeUpdateMode TimeUpdateMode() const { return mode_; }
    void SetTimeUpdateMode(VideoTimeUpdateMode mode) { mode_ = mode; }

    /* CONTROL (without a clip each does nothing) */
    void Prepare();
    bool IsPrepared() const { return prepared_; }
    void Play();
    void Pause();
    // Stops, drops the preparation and returns to the start.
    void Stop();
    // One frame forward; pauses a playing player. Only once prepared.
    void StepForward();

    /* STATE */
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return prepared_ && !playing_ && !playRequested_ && started_; }
    double Time() const { return time_; }
    // Clamped to 0..length; the frame follows.
    void SetTime(double seconds);
    int64_t Frame() const;
    double Length() const { return clip_ ? clip_->Length() : 0; }

    /* PICTURE */
    Ref<ui::Image> targetImage;
    // The colour the frame is shown in on the target image.
    static Color FrameColor(int64_t frame, int64_t frameCount);

    /* EVENTS */
    Event<> PrepareCompleted;
    Event<> Started;
    Event<> LoopPointReached;

protected:
    void Update() override;

private:
    void BeginPlaying();
    void ShowFrame();

    VideoClipPtr clip_;
    VideoTimeUpdateMode mode_ = VideoTimeUpdateMode::GameTime;
    bool looping_ = false;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playRequested_ = false;  // Play came before the preparation finished
    bool started_ = false;        // played since the last Stop
    double prepareElapsed_ = 0;
    double time_ = 0;
};

}  // namespace engine::media
