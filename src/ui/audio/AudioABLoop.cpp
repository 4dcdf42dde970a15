/*
 * Repeats a section of a clip: start silent, fade in, play on, fade out, wait, start again. Play
 * stores the section's settings in members and starts the Loop coroutine, which reads them as it
 * runs. The coroutine fetches the source again after each wait, because other code may have
 * destroyed or stopped it meanwhile.
 */
#include "ui/audio/AudioABLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace {

// Progress from 0 to 1: 0.5 s into a 2 s fade gives 0.25. A zero duration does not get here, as
// the fade loops are then skipped.
float Fraction(double done, float duration) { return std::clamp(static_cast<float>(done / duration), 0.0f, 1.0f); }

}  // namespace

void AudioABLoop::Awake()
{
    // A source assigned earlier stays when the object has none of its own.
    if (auto* own = GetComponent<engine::audio::AudioSource>()) source = engine::Ref<engine::audio::AudioSource>(own);
}

void AudioABLoop::OnDestroy()
{
    proc.Reset();
    source.Reset();
}

void AudioABLoop::Setup(engine::audio::AudioSource* newSource, engine::audio::AudioClipPtr newClip)
{
    SetSource(newSource);
    SetClip(std::move(newClip));
}

void AudioABLoop::SetSource(engine::audio::AudioSource* newSource)
{
    source = engine::Ref<engine::audio::AudioSource>(newSource);
}

void AudioABLoop::SetClip(engine::audio::AudioClipPtr newClip) { clip = std::move(newClip); }

void AudioABLoop::Play(float begin, float end, float fadeIn, float fadeOut, float wait)
{
    // Ends the running pass before its settings are overwritten.
    if (IsLooping()) Stop();
    beginTime = begin;
    endTime = end;
    fadeInDuration = fadeIn;
    fadeOutDuration = fadeOut;
    waitTimeUntil = wait;
    if (!source || !clip) {
        engine::Log::Warning("AudioABLoop: no {0} to loop; not started", source ? "clip" : "source");
        proc.Reset();
        return;
    }
    proc = Loop();
}

void AudioABLoop::Play() { Play(beginTime, endTime, fadeInDuration, fadeOutDuration, waitTimeUntil); }

void AudioABLoop::Stop()
{
    if (!IsLooping()) {
        proc.Reset();  // a loop that ended by itself: forget it, leave the source alone
        return;
    }
    // The loop is dropped before the source stops, so it does not take this for an unexpected
    // stop.
    proc.Reset();
    if (auto* s = source.Get()) s->Stop();
}

engine::audio::AudioSource* AudioABLoop::Driven(const char* step)
{
    auto* s = source.Get();
    if (!s) {
        engine::Log::Warning("AudioABLoop: the source was destroyed during the {0}; the loop ends", step);
        return nullptr;
    }
    // A paused source still counts as driven, so pausing does not end the loop.
    if (!s->IsPlaying() && !s->IsPaused()) {
        engine::Log::Warning("AudioABLoop: the source stopped during the {0}; the loop ends", step);
        return nullptr;
    }
    return s;
}

engine::Task<void> AudioABLoop::Loop()
{
    while (true) {
        // 1. Start silent at the section's beginning.
        currentTime = 0;
        auto* s = source.Get();
        if (!s) co_return;
        s->SetClip(clip);
        s->SetTime(beginTime);
        s->SetVolume(0);
        s->Play();
        co_await engine::EndOfFrame();
        if (!(s = Driven("start"))) co_return;

        // 2. Fade in on the clip's position.
        double fadeStart = s->Time();
        while (s->Time() - fadeStart < fadeInDuration) {
            s->SetVolume(Fraction(s->Time() - fadeStart, fadeInDuration));
            co_await engine::NextFrame();
            if (!(s = Driven("fade-in"))) co_return;
        }
        s->SetVolume(1);

        // 3. Play on until the previous frame's position reaches the fade-out.
        double sectionEnd = clip ? std::min<double>(endTime, clip->Length()) : endTime;
        // With begin 10, end 100, a 30 s clip and a 2 s fade-out, the limit is 30 - 10 - 2 = 18. A
        // section shorter than its fade-out skips this loop.
        while (currentTime < sectionEnd - beginTime - fadeOutDuration) {
            currentTime = static_cast<float>(s->Time() - beginTime);
            co_await engine::NextFrame();
            if (!(s = Driven("section"))) co_return;
        }

        // 4. Fade out on the clip's position; running out of clip ends it too.
        fadeStart = s->Time();
        while (s->Time() - fadeStart < fadeOutDuration) {
            // 1.5 s into a 2 s fade-out gives volume 0.25.
            s->SetVolume(1 - Fraction(s->Time() - fadeStart, fadeOutDuration));
            co_await engine::NextFrame();
            s = source.Get();
            if (!s) {
                engine::Log::Warning("AudioABLoop: the source was destroyed during the fade-out; the loop ends");
                co_return;
            }
            // Driven is not used here: a stop during the fade-out leads to the next pass instead
            // of ending the loop.
            if (!s->IsPlaying() && !s->IsPaused()) break;
        }
        s->SetVolume(0);

        // 5. Pause, stop, again.
        co_await engine::Delay(std::isfinite(waitTimeUntil) ? waitTimeUntil * 1000.0 : 0.0);
        // A source lost during the delay ends the loop without a warning.
        if (!(s = source.Get())) co_return;
        s->Stop();
    }
}
