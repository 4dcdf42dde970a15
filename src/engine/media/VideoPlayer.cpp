/*
 * Models video playback as a clock over a clip's facts, tinting a target image with a colour per
 * frame instead of decoding pictures. A clip comes from Create, or from Parse, which reads a JSON
 * descriptor and passes the values through Create's checks. The player has to be prepared before
 * it plays: Play records a request and starts Prepare, and Update finishes the wait and begins
 * playback. After that Update moves time_, from which Frame derives the picture. Stop drops the
 * preparation, so the next Play goes through it again.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

namespace engine::media {

std::shared_ptr<const VideoClip> VideoClip::Create(std::string name, const Facts& facts)
{
    // The finite tests come first because NaN would pass both comparisons. A negative
    // prepareSeconds is let through below, since Parse uses -1 for a clip marked never.
    if (!std::isfinite(facts.length) || facts.length <= 0 || facts.length > kMaxLength) return nullptr;
    if (!std::isfinite(facts.frameRate) || facts.frameRate <= 0 || facts.frameRate > 1000) return nullptr;
    if (facts.width < 0 || facts.height < 0 || !std::isfinite(facts.prepareSeconds)) return nullptr;
    return std::shared_ptr<const VideoClip>(new VideoClip(std::move(name), facts));
}

std::shared_ptr<const VideoClip> VideoClip::Parse(std::string_view json, std::string name, std::string* error)
{
    auto fail = [&](std::string why) -> std::shared_ptr<const VideoClip> {
        if (error) *error = "video descriptor '" + name + "': " + why;
        return nullptr;
    };
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test like any other non-object.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return fail("not a JSON object");
    Facts facts;
    auto number = [&](const char* key, double& out, bool required) {
        auto it = j.find(key);
        // A missing optional field counts as success and leaves the default in out untouched.
        if (it == j.end()) return !required;
        if (!it->is_number()) return false;
        out = it->get<double>();
        return true;
    };
    double width = 0, height = 0;
    if (!number("length", facts.length, true)) return fail("no length in seconds");
    if (!number("frameRate", facts.frameRate, false) || !number("width", width, false) ||
        !number("height", height, false) || !number("prepareSeconds", facts.prepareSeconds, false))
        return fail("a field is not a number");
    // Overrides any prepareSeconds read above; a never that is not a boolean is ignored.
    if (auto never = j.find("never"); never != j.end() && never->is_boolean() && never->get<bool>())
        facts.prepareSeconds = -1;
    if (width > 1 << 16 || height > 1 << 16) return fail("size out of range");
    facts.width = static_cast<int>(width);
    facts.height = static_cast<int>(height);
    // The name is copied, not moved, because fail still reads it if Create refuses the facts.
    auto clip = Create(name, facts);
    if (!clip) return fail("a value is out of range");
    return clip;
}

// Rounds up so that a partial last frame counts: 1.01 seconds at 30 a second is 30.3, hence 31
// frames.
int64_t VideoClip::FrameCount() const { return static_cast<int64_t>(std::ceil(facts_.length * facts_.frameRate)); }

Color VideoPlayer::FrameColor(int64_t frame, int64_t frameCount)
{
    // Round the colour wheel once over the clip.
    const float h = frameCount > 0 ? static_cast<float>(frame % frameCount) / static_cast<float>(frameCount) : 0.0f;
    // Each channel is a ramp up, a plateau and a ramp down over four sixths of the wheel, then
    // flat, between 0.35 and 0.95. At frame 0 the offsets give x of about 0, 2 and 4, so the clip
    // starts green.
    auto channel = [h](float offset) {
        const float x = std::fmod(h + offset, 1.0f) * 6.0f;
        return 0.35f + 0.6f * std::clamp(std::min(x, 4.0f - x), 0.0f, 1.0f);
    };
    return {channel(0), channel(1.0f / 3), channel(2.0f / 3), 1};
}

void VideoPlayer::ShowFrame()
{
    auto* image = targetImage.Get();
    if (!image) return;
    const bool shown = clip_ && prepared_;
    image->SetEnabled(shown);
    if (shown) image->SetColor(FrameColor(Frame(), clip_->FrameCount()));
}

void VideoPlayer::SetClip(VideoClipPtr clip)
{
    if (clip == clip_) return;
    // Runs before the swap so that time and preparation of the old clip do not carry over to the
    // new one.
    Stop();
    clip_ = std::move(clip);
}

void VideoPlayer::Prepare()
{
    if (!clip_ || prepared_ || preparing_) return;
    preparing_ = true;
    prepareElapsed_ = 0;
    // A clip without a wait completes inside this call, which lets Play go straight on to playing.
    if (clip_->PrepareSeconds() == 0) {
        preparing_ = false;
        prepared_ = true;
        PrepareCompleted.Invoke();
    }
}

void VideoPlayer::Play()
{
    if (!clip_) return;
    if (!prepared_) {
        playRequested_ = true;
        Prepare();
        // Tested again because Prepare may have completed at once, and a PrepareCompleted handler
        // may have called Stop.
        if (!prepared_) return;
    }
    BeginPlaying();
}

void VideoPlayer::BeginPlaying()
{
    playRequested_ = false;
    if (playing_) return;
    // Playing from the end starts over, while a paused player resumes where it was.
    if (time_ >= Length()) time_ = 0;
    playing_ = true;
    started_ = true;
    Started.Invoke();
}

void VideoPlayer::Pause()
{
    playRequested_ = false;
    playing_ = false;
}

void VideoPlayer::Stop()
{
    playing_ = false;
    playRequested_ = false;
    preparing_ = false;
    prepared_ = false;
    started_ = false;
    time_ = 0;
}

void VideoPlayer::StepForward()
{
    if (!clip_ || !prepared_) return;
    playing_ = false;
    started_ = true;
    // Stepping past the last frame is clamped by SetTime to the clip's length, where Frame still
    // gives the last one.
    SetTime((Frame() + 1) / clip_->FrameRate());
}

void VideoPlayer::SetTime(double seconds)
{
    if (!clip_) return;
    time_ = std::clamp(seconds, 0.0, clip_->Length());
}

int64_t VideoPlayer::Frame() const
{
    if (!clip_) return 0;
    // The small addend keeps a time set as frame / rate from rounding down to the frame before.
    // The cap matters at the very end: 2 seconds at 30 a second gives 60, but the last index is
    // 59.
    return std::min<int64_t>(static_cast<int64_t>(std::floor(time_ * clip_->FrameRate() + 1e-9)),
                             std::max<int64_t>(0, clip_->FrameCount() - 1));
}

void VideoPlayer::Update()
{
    ShowFrame();
    auto* engine = Engine::Current();
    if (!engine || !clip_) return;
    const engine::Time& t = engine->GetTime();
    if (preparing_) {
        // Unscaled time lets preparation go on while the game's time scale is 0.
        prepareElapsed_ += t.UnscaledDeltaTime();
        if (!clip_->PreparesNever() && prepareElapsed_ >= clip_->PrepareSeconds()) {
            preparing_ = false;
            prepared_ = true;
            PrepareCompleted.Invoke();
            if (playRequested_) BeginPlaying();
        }
        return;
    }
    if (!playing_) return;
    time_ += mode_ == VideoTimeUpdateMode::GameTime ? t.DeltaTime() : t.UnscaledDeltaTime();
    if (time_ >= clip_->Length()) {
        if (looping_) {
            // Keeps the overshoot: in a 2 second clip, 2.2 becomes 0.2.
            time_ = std::fmod(time_, clip_->Length());
        } else {
            time_ = clip_->Length();
            playing_ = false;
        }
        // Raised for a clip that ends as well as one that loops, after the state is settled, so a
        // handler may call Play to start again.
        LoopPointReached.Invoke();
    }
}

}  // namespace engine::media
