#pragma once
// AudioManager: every piece of music, jingle, sound effect and voice of the
// game, played on nine named pools of sources routed to one mixer.
//
// It lives on an object of the persistent scene and is reached through the
// hub. When it awakes it builds the nine pools (a child object per pool,
// named after it, carrying the pool's sources). Callers name a pool and a
// clip; the manager picks a source (index -1) or uses the one named by index,
// and returns the index it used, so the caller can reach that very source
// later.
//
//   int i = audioManager->Play(AudioManager::AudioSourceName_SeMenu, clip);
//   audioManager->PlayBgm(homeClip).Forget();         // fades the menu music over
//   audioManager->SetBgmGroupVolume(0.8f);
//
// The index rule of the play operations: -1 lets the manager choose
// (SearchIndex); any other index outside 0..size-1 does nothing and returns
// -1; a pool name that names no pool returns -1 and does nothing.
//
// Sections: POOLS, PLAYING, STOPPING, MIXER, VOLUME CONVERSION.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Task.h"
#include "ui/audio/SoundInfo.h"

class AudioManager : public engine::Component {
public:
    using AudioClipPtr = engine::audio::AudioClipPtr;
    using AudioSource = engine::audio::AudioSource;

    // One pool.
    struct Source {
        engine::Ref<engine::SceneObject> gameObject;                 // named after the pool
        std::vector<engine::Ref<AudioSource>> audioSources;          // index order
        std::vector<float> deltaTimes;  // scaled game time of the last start through the manager; 0: none
    };

    /* NAMES */
    static constexpr std::string_view AudioMixerGroupName_BGM_MENU = "BGM_Group/BGM_MENU";
    static constexpr std::string_view AudioMixerGroupName_BGM_GAME = "BGM_Group/BGM_GAME";
    static constexpr std::string_view AudioMixerGroupName_ME_MENU = "SE_Group/ME_MENU";
    static constexpr std::string_view AudioMixerGroupName_ME_GAME = "SE_Group/ME_GAME";
    static constexpr std::string_view AudioMixerGroupName_SE_MENU = "SE_Group/SE_MENU";
    static constexpr std::string_view AudioMixerGroupName_SE_GAME = "SE_Group/SE_GAME";
    static constexpr std::string_view AudioMixerGroupName_VOICE_MENU = "VOICE_Group/VOICE_MENU";
    static constexpr std::string_view AudioMixerGroupName_VOICE_GAME = "VOICE_Group/VOICE_GAME";

    static constexpr std::string_view AudioSourceName_BgmMenu = "BGM_Menu";
    static constexpr std::string_view AudioSourceName_BgmGame = "BGM_Game";
    static constexpr std::string_view AudioSourceName_BgmPreview = "BGM_Preview";
    static constexpr std::string_view AudioSourceName_MeMenu = "ME_Menu";
    static constexpr std::string_view AudioSourceName_MeGame = "ME_Game";
    static constexpr std::string_view AudioSourceName_SeMenu = "SE_Menu";
    static constexpr std::string_view AudioSourceName_SeGame = "SE_Game";
    static constexpr std::string_view AudioSourceName_VoiceMenu = "Voice_Menu";
    static constexpr std::string_view AudioSourceName_VoiceGame = "Voice_Game";

    static constexpr std::string_view SnapshotName_MenuFadeOut = "MenuFadeOut";
    static constexpr std::string_view SnapshotName_Default = "Default";

    static constexpr float DefaultFadeTime = 0.5f;

    // The mixer may also be set (before the component awakes) with SetMainAudioMixer.
    explicit AudioManager(std::shared_ptr<engine::audio::AudioMixer> mixer = nullptr);

    const std::shared_ptr<engine::audio::AudioMixer>& MainAudioMixer() const { return mainAudioMixer; }
    void SetMainAudioMixer(std::shared_ptr<engine::audio::AudioMixer> mixer) { mainAudioMixer = std::move(mixer); }

    /* POOLS */
    // Builds a pool of `count` sources routed to the first mixer group that
    // matches the path; the sources loop when the pool is "BGM_Menu". False,
    // and nothing changes, when the pool exists. A path the mixer lacks (or
    // no mixer) is logged and the pool plays to the output directly.
    bool AddSource(std::string_view mixerGroupPath, std::string_view poolName, int count = 1);
    // The same without a group and without looping.
    bool AddSource(std::string_view poolName, int count = 1);
    std::vector<engine::audio::AudioMixerGroupPtr> GetMixerGroup(std::string_view mixerGroupPath) const;
    // Destroys the pool's object and forgets the pool; false when there is none.
    bool RemoveSource(std::string_view poolName);
    // The pool size; -1 when there is no such pool.
    int GetSourceCount(std::string_view poolName) const;
    // The pool's sources in index order; nullopt when there is no such pool.
    std::optional<std::vector<AudioSource*>> GetAudioSourceArray(std::string_view poolName) const;
    // nullptr when there is no such pool or the index is out of range.
    AudioSource* GetAudioSource(std::string_view poolName, int index = 0) const;
    // The pools in the order they were made.
    const std::vector<std::pair<std::string, Source>>& Sources() const { return sources; }

    /* PLAYING (index rule above; each start of a music or a voice, pools
       "BGM_*", "ME_*" and "Voice_*", is logged at info level) */
    // Stops the source, gives it the clip, starts it; records the frame's game time.
    int Play(std::string_view poolName, const AudioClipPtr& clip, int index = -1);
    int Play(const SoundInfo& sound, int index = -1);
    // Plays the clip over whatever the source plays.
    int PlayOneShot(std::string_view poolName, const AudioClipPtr& clip, int index = -1);
    int PlayOneShot(const SoundInfo& sound, int index = -1);
    // As Play, starting `delay` seconds later; the time recorded is the call's.
    int PlayDelayed(std::string_view poolName, const AudioClipPtr& clip, float delay, int index = -1);
    int PlayDelayed(const SoundInfo& sound, float delay, int index = -1);
    // The first source holding the clip is restarted only when idle (its index
    // is returned either way); with none, Play with index -1.
    int PlayOnce(std::string_view poolName, const AudioClipPtr& clip);
    int PlayOnce(const SoundInfo& sound);
    // Changes the menu music: nothing when source 0 of "BGM_Menu" holds the
    // clip already; otherwise fades the menu music out over `fadeTime`
    // seconds of scaled time, plays the clip on that source and returns to
    // the "Default" snapshot at once. Always 0.
    engine::Task<int> PlayBgm(AudioClipPtr clip, float fadeTime = DefaultFadeTime);
    // The source that index -1 chooses: the first idle one, else the one
    // started longest ago through the manager (lower index on equal times).
    // -1 when there is no such pool or it is empty.
    int SearchIndex(std::string_view poolName) const;

    /* STOPPING */
    // Stops the source, clears its clip and its recorded time; -1 for no such
    // pool or an index outside 0..size-1 (-1 included).
    int Stop(std::string_view poolName, int index = 0);
    void StopAll(std::string_view poolName);
    void StopAll();

    /* MIXER */
    void MenuFadeOut(float timeToReach);
    void MenuFadeIn(float timeToReach);
    void ResetVolume();
    // Each sets one exposed parameter to LinearVolumeToDecibel(volume).
    void SetBgmGroupVolume(float volume);
    void SetSeGroupVolume(float volume);
    void SetVoiceGroupVolume(float volume);
    void SetGameBgmVolume(float volume);
    void SetMenuBgmVolume(float volume);
    void SetGameMeVolume(float volume);
    void SetMenuMeVolume(float volume);
    void SetGameSeVolume(float volume);
    void SetMenuSeVolume(float volume);
    void SetGameVoiceVolume(float volume);
    void SetMenuVoiceVolume(float volume);

    /* VOLUME CONVERSION */
    // clamp(20·log10(clamp(v, 0.0001, 4)), -80, 10); not-a-number counts as 0.
    static float LinearVolumeToDecibel(float volume);
    // 10^(dB/20), not clamped.
    static float DecibelToLinearVolume(float decibel);

protected:
    void Awake() override;

private:
    Source* FindPool(std::string_view poolName);
    const Source* FindPool(std::string_view poolName) const;
    // An info line for each start of a music or a voice (not of the effects).
    static void LogStart(std::string_view poolName, const AudioClipPtr& clip, int index, float delay);
    // The index rule: the source to use, or -1.
    int ResolveIndex(const Source& pool, std::string_view poolName, int index) const;
    void SetVolumeParameter(std::string_view parameter, float volume);
    void TransitionTo(std::string_view snapshot, float seconds);
    static float GameTime();

    std::vector<std::pair<std::string, Source>> sources;
    std::shared_ptr<engine::audio::AudioMixer> mainAudioMixer;
};
