#pragma once
// AudioABLoop: loops one section of a clip on one source, fading in at the
// section's start and out before its end, with a pause between cycles (the
// song-select preview).
//
//   loop->Setup(audioManager->GetAudioSource("BGM_Preview", 0), clip);
//   loop->Play(30, 45, 1, 1, 0.5f);    // 30 s to 45 s, fades of 1 s, pause 0.5 s
//   ...
//   loop->Stop();
//
// One cycle: the source starts silent at beginTime; the volume follows the
// clip's play position up to 1 over fadeInDuration; the section plays on
// until the position recorded in the previous frame reaches
// endTime - fadeOutDuration; the volume follows the position down to 0 over
// fadeOutDuration; after waitTimeUntil seconds of scaled game time the
// source stops and the next cycle starts. The fades are measured on the
// clip's position, not on any clock.
//
// The loop ends by itself (logged) when its source is destroyed, or when the
// source stops while it fades in or plays on (someone stopped it). An
// endTime beyond the clip counts as the clip's end, and a source that runs
// out during the fade-out has reached the end of the section.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

class AudioABLoop : public engine::Component {
public:
    engine::Ref<engine::audio::AudioSource> source;
    engine::audio::AudioClipPtr clip;
    float beginTime = 0;         // seconds
    float endTime = 60;          // seconds
    float fadeInDuration = 0.1f;
    float fadeOutDuration = 1;
    float waitTimeUntil = 0.5f;  // scaled game time between cycles

    void Setup(engine::audio::AudioSource* newSource, engine::audio::AudioClipPtr newClip);
    void SetSource(engine::audio::AudioSource* newSource);
    void SetClip(engine::audio::AudioClipPtr newClip);

    // Stops a running loop, stores the values and starts the loop. Without a
    // source or a clip it logs and does not start.
    void Play(float begin, float end, float fadeIn = 0.1f, float fadeOut = 1, float wait = 0.5f);
    void Play();
    // When a loop runs: ends it and stops the source. Otherwise nothing, also
    // not to the source.
    void Stop();

    bool IsLooping() const { return proc.IsValid() && !proc.IsDone(); }
    // The play position relative to beginTime, as recorded in the previous frame.
    float CurrentTime() const { return currentTime; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> Loop();
    // The source while it is alive and playing or paused; else nullptr (logged).
    engine::audio::AudioSource* Driven(const char* step);

    engine::Task<void> proc;
    float currentTime = 0;
};
