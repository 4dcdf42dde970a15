#pragma once
// The song select's preview: a section of the chosen song loops while the
// player browses.
//
//   LiveSelectPreview        takes the newest request, loads the song's
//                            sound set and keeps the last five loaded
//   LiveSelectPreviewPlayer  loops a section on source 0 of "BGM_Preview"
//
// Requests collapse: a choice made while a sound set loads waits on a stack,
// and only the newest one is played. A sound set that arrives for a request
// that is no longer the newest is handed back at once. Choosing the song
// that plays (or the one already waiting) asks for nothing. A sound set that
// does not load is tried again after 1, 2 and 4 seconds while its song is
// still the newest choice, then given up (logged).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/Live.h"
#include "live/LiveSelect.h"

class AudioABLoop;
class MusicPanelControl;
namespace engine::audio {
class AudioSource;
}

class LiveSelectPreviewPlayer : public engine::Component {
public:
    static constexpr int FadeInDuration = 1000;   // ms
    static constexpr int FadeOutDuration = 1000;  // ms
    static constexpr float kPauseSeconds = 0.5f;   // between repetitions

    engine::Ref<AudioABLoop> audioABLoop;
    engine::Ref<engine::audio::AudioSource> previewSource;
    float fadeInDuration = 1;
    float fadeOutDuration = 1;
    int previewLiveId = -1;  // the song that loops; -1 for none

    // Loops start..finish (seconds) of the clip; nothing when that song loops already.
    void Play(float start, float finish, engine::audio::AudioClipPtr clip, int liveId);
    // Stops the loop and the source at once.
    void Stop();

protected:
    void Start() override;
};

class LiveSelectPreview : public engine::Component {
public:
    engine::Ref<::Live> live;
    engine::Ref<LiveSelectPreviewPlayer> previewPlayer;
    engine::Ref<MusicPanelControl> musicPanelControl;
    int maxRecordNumber = 5;

    /* STATE */
    std::vector<int> stack;  // requested songs, the newest last
    int playingLiveId = -1;  // the song whose preview plays; -1 for none
    bool IsLoading() const { return loading_; }
    // Failed loads of the newest request so far (0 once one loads).
    int FailedLoads() const { return failures_; }
    const LiveSelectRecordData<LiveDataAsset>* Cache() const { return liveSelectPreviewClip.get(); }

    // Asks for the song's preview (nothing when it plays or is the newest request).
    void SetPreview(int liveId);
    engine::Task<void> OnLoad(int liveId);

    // Seconds before a failed load of the newest request is tried again, by
    // the number of failures so far; a negative value: given up.
    static double RetryDelay(int failures);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void StopPlaying();

    std::unique_ptr<LiveSelectRecordData<LiveDataAsset>> liveSelectPreviewClip;
    bool loading_ = false;
    int failedLiveId_ = 0;     // the song whose loads failed
    int failures_ = 0;
    double retryAt_ = 0;       // real time of the next try
};
