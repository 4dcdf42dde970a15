/*
 * Plays clips on named pools of sources and sets levels on a shared mixer. Awake builds the pools
 * and looks up their mixer groups only then, so the mixer has to be set before it runs. A play
 * call finds its pool, resolves the index, drives that source and stores the game time in
 * deltaTimes, which SearchIndex later reads to choose a busy source for reuse. The clip a source
 * holds is shared state too: PlayOnce and PlayBgm compare against it, and Stop clears it. Fades
 * and volume changes act on the mixer and do nothing without one.
 */
#include "ui/audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace {

// One row of the build table. The views point at the string constants of AudioManager, which live
// as long as the program.
struct PoolSpec {
    std::string_view poolName;
    std::string_view groupPath;
    int count;
};

// The pools, in the order they are built.
constexpr PoolSpec kPools[] = {
    {AudioManager::AudioSourceName_BgmGame, AudioManager::AudioMixerGroupName_BGM_GAME, 2},
    {AudioManager::AudioSourceName_BgmMenu, AudioManager::AudioMixerGroupName_BGM_MENU, 2},
    {AudioManager::AudioSourceName_BgmPreview, AudioManager::AudioMixerGroupName_BGM_MENU, 1},
    {AudioManager::AudioSourceName_MeMenu, AudioManager::AudioMixerGroupName_ME_MENU, 1},
    {AudioManager::AudioSourceName_MeGame, AudioManager::AudioMixerGroupName_ME_GAME, 1},
    {AudioManager::AudioSourceName_SeMenu, AudioManager::AudioMixerGroupName_SE_MENU, 16},
    {AudioManager::AudioSourceName_SeGame, AudioManager::AudioMixerGroupName_SE_GAME, 16},
    {AudioManager::AudioSourceName_VoiceMenu, AudioManager::AudioMixerGroupName_VOICE_MENU, 16},
    {AudioManager::AudioSourceName_VoiceGame, AudioManager::AudioMixerGroupName_VOICE_GAME, 16},
};

}  // namespace

// A mixer handed over after Awake serves later fades and volumes, but the pools already built keep
// the groups they were given.
AudioManager::AudioManager(std::shared_ptr<engine::audio::AudioMixer> mixer) : mainAudioMixer(std::move(mixer)) {}

void AudioManager::Awake()
{
    for (auto& pool : kPools) AddSource(pool.groupPath, pool.poolName, pool.count);
}

float AudioManager::GameTime()
{
    // The same clock stamps each start, so the stored times can be compared with one another. Zero
    // is reserved for "no start recorded".
    return static_cast<float>(engine::Now(engine::DelayType::Scaled));
}

/* POOLS */

AudioManager::Source* AudioManager::FindPool(std::string_view poolName)
{
    // The pointer leads into the sources vector, so adding or removing a pool can leave it
    // dangling. Look the pool up again instead of keeping it.
    for (auto& [name, pool] : sources)
        if (name == poolName) return &pool;
    return nullptr;
}

const AudioManager::Source* AudioManager::FindPool(std::string_view poolName) const
{
    for (auto& [name, pool] : sources)
        if (name == poolName) return &pool;
    return nullptr;
}

bool AudioManager::AddSource(std::string_view mixerGroupPath, std::string_view poolName, int count)
{
    // Tested before the group lookup, so a repeated call returns false without a warning about the
    // mixer.
    if (FindPool(poolName)) return false;
    engine::audio::AudioMixerGroupPtr group;
    auto groups = GetMixerGroup(mixerGroupPath);
    if (groups.empty()) {
        engine::Log::Warning("AudioManager: the mixer has no group '{0}'; pool '{1}' plays to the output directly",
                             mixerGroupPath, poolName);
    } else {
        group = groups.front();
    }
    if (!AddSource(poolName, count)) return false;
    bool loop = poolName == AudioSourceName_BgmMenu;
    // The lookup cannot fail here, because the call above has just added the pool. A null group is
    // passed on as it is.
    for (auto& source : FindPool(poolName)->audioSources) {
        source->SetOutputAudioMixerGroup(group);
        source->SetLoop(loop);
    }
    return true;
}

bool AudioManager::AddSource(std::string_view poolName, int count)
{
    if (FindPool(poolName)) return false;
    Source pool;
    auto* object = Owner()->CreateChild(std::string(poolName));
    pool.gameObject = engine::Ref<engine::SceneObject>(object);
    for (int i = 0; i < count; ++i) {
        pool.audioSources.emplace_back(object->AddComponent<AudioSource>());
        // Both vectors grow together, so one index is valid for a source and for its start time.
        pool.deltaTimes.push_back(0.0f);
    }
    // The pool is entered only once it is complete. A count of 0 or less still makes a pool, with
    // no sources in it.
    sources.emplace_back(std::string(poolName), std::move(pool));
    return true;
}

std::vector<engine::audio::AudioMixerGroupPtr> AudioManager::GetMixerGroup(std::string_view mixerGroupPath) const
{
    if (!mainAudioMixer) return {};
    return mainAudioMixer->FindMatchingGroups(mixerGroupPath);
}

bool AudioManager::RemoveSource(std::string_view poolName)
{
    auto it = std::find_if(sources.begin(), sources.end(), [&](auto& entry) { return entry.first == poolName; });
    if (it == sources.end()) return false;
    // The object may be gone already; the entry is erased either way, which frees the name for a
    // new AddSource.
    if (auto* object = it->second.gameObject.Get()) engine::Destroy(object);
    sources.erase(it);
    return true;
}

int AudioManager::GetSourceCount(std::string_view poolName) const
{
    auto* pool = FindPool(poolName);
    // An existing pool without sources gives 0, which keeps it distinct from the -1 of an unknown
    // name.
    return pool ? static_cast<int>(pool->audioSources.size()) : -1;
}

std::optional<std::vector<engine::audio::AudioSource*>> AudioManager::GetAudioSourceArray(
    std::string_view poolName) const
{
    auto* pool = FindPool(poolName);
    if (!pool) return std::nullopt;
    std::vector<AudioSource*> out;
    for (auto& source : pool->audioSources) out.push_back(source.Get());
    return out;
}

engine::audio::AudioSource* AudioManager::GetAudioSource(std::string_view poolName, int index) const
{
    auto* pool = FindPool(poolName);
    if (!pool || index < 0 || index >= static_cast<int>(pool->audioSources.size())) return nullptr;
    return pool->audioSources[static_cast<size_t>(index)].Get();
}

/* PLAYING */

int AudioManager::SearchIndex(std::string_view poolName) const
{
    auto* pool = FindPool(poolName);
    if (!pool || pool->audioSources.empty()) return -1;
    int candidate = 0;
    float candidateTime = pool->deltaTimes[0];
    for (size_t i = 0; i < pool->audioSources.size(); ++i) {
        auto* source = pool->audioSources[i].Get();
        // The first idle source wins at once, so the start times decide only when the whole pool
        // is busy.
        if (!source || !source->IsPlaying()) return static_cast<int>(i);
        float t = pool->deltaTimes[i];
        // Zero means no recorded start and would otherwise compare as the oldest time.
        if (t == 0.0f) continue;
        // The strict comparison keeps the lower index on a tie: with three busy sources started at
        // 12, 8 and 8 seconds, index 1 is chosen.
        if (t < candidateTime) {
            candidate = static_cast<int>(i);
            candidateTime = t;
        }
    }
    return candidate;
}

int AudioManager::ResolveIndex(const Source& pool, std::string_view poolName, int index) const
{
    // SearchIndex gives -1 for an empty pool, so callers must test the result even when they asked
    // for a free choice.
    if (index == -1) return SearchIndex(poolName);
    if (index < 0 || index >= static_cast<int>(pool.audioSources.size())) return -1;
    return index;
}

void AudioManager::LogStart(std::string_view poolName, const AudioClipPtr& clip, int index, float delay)
{
    // Music and voices, so that a run without a sound card shows what would be
    // heard; the many short effects are left out.
    if (!clip || !(poolName.starts_with("BGM_") || poolName.starts_with("ME_") || poolName.starts_with("Voice_"))) return;
    if (delay > 0)
        engine::Log::Info("audio: {} {} plays \"{}\" in {} s", poolName, index, clip->Name(), delay);
    else
        engine::Log::Info("audio: {} {} plays \"{}\"", poolName, index, clip->Name());
}

int AudioManager::Play(std::string_view poolName, const AudioClipPtr& clip, int index)
{
    auto* pool = FindPool(poolName);
    if (!pool) return -1;
    int i = ResolveIndex(*pool, poolName, index);
    if (i < 0) return -1;
    auto* source = pool->audioSources[static_cast<size_t>(i)].Get();
    if (!source) return -1;
    // The old sound is ended before the clip is exchanged. When no source was idle, this is the
    // point where the oldest sound is cut off.
    source->Stop();
    source->SetClip(clip);
    source->Play();
    // The new stamp makes this source the youngest of its pool, hence the last that SearchIndex
    // would take over while the others are busy too.
    pool->deltaTimes[static_cast<size_t>(i)] = GameTime();
    LogStart(poolName, clip, i, 0);
    return i;
}

int AudioManager::Play(const SoundInfo& sound, int index) { return Play(sound.TypeName(), sound.clip, index); }

int AudioManager::PlayOneShot(std::string_view poolName, const AudioClipPtr& clip, int index)
{
    auto* pool = FindPool(poolName);
    if (!pool) return -1;
    int i = ResolveIndex(*pool, poolName, index);
    if (i < 0) return -1;
    auto* source = pool->audioSources[static_cast<size_t>(i)].Get();
    if (!source) return -1;
    // No SetClip here: the source keeps the clip it held, so PlayOnce and PlayBgm do not take a
    // one-shot for the source's own clip.
    source->PlayOneShot(clip);
    pool->deltaTimes[static_cast<size_t>(i)] = GameTime();
    LogStart(poolName, clip, i, 0);
    return i;
}

int AudioManager::PlayOneShot(const SoundInfo& sound, int index)
{
    return PlayOneShot(sound.TypeName(), sound.clip, index);
}

int AudioManager::PlayDelayed(std::string_view poolName, const AudioClipPtr& clip, float delay, int index)
{
    auto* pool = FindPool(poolName);
    if (!pool) return -1;
    int i = ResolveIndex(*pool, poolName, index);
    if (i < 0) return -1;
    auto* source = pool->audioSources[static_cast<size_t>(i)].Get();
    if (!source) return -1;
    source->Stop();
    source->SetClip(clip);
    source->PlayDelayed(delay);
    pool->deltaTimes[static_cast<size_t>(i)] = GameTime();
    LogStart(poolName, clip, i, delay);
    return i;
}

int AudioManager::PlayDelayed(const SoundInfo& sound, float delay, int index)
{
    return PlayDelayed(sound.TypeName(), sound.clip, delay, index);
}

int AudioManager::PlayOnce(std::string_view poolName, const AudioClipPtr& clip)
{
    auto* pool = FindPool(poolName);
    if (!pool) return -1;
    for (size_t i = 0; i < pool->audioSources.size(); ++i) {
        auto* source = pool->audioSources[i].Get();
        // Only the first source holding the clip is considered; a second one with the same clip is
        // never reached.
        if (!source || source->Clip() != clip) continue;
        // The explicit index restarts this very source. With -1, SearchIndex could pick another
        // idle one and leave the clip on two sources.
        if (!source->IsPlaying()) Play(poolName, clip, static_cast<int>(i));
        return static_cast<int>(i);
    }
    return Play(poolName, clip, -1);
}

int AudioManager::PlayOnce(const SoundInfo& sound) { return PlayOnce(sound.TypeName(), sound.clip); }

// The clip is taken by value because the coroutine still needs it after the wait, when the
// caller's own variable may be gone.
engine::Task<int> AudioManager::PlayBgm(AudioClipPtr clip, float fadeTime)
{
    auto* current = GetAudioSource(AudioSourceName_BgmMenu, 0);
    // Holding the clip is enough to return, whether or not it is playing. Stop clears the clip, so
    // the same music can be started again after a Stop.
    if (current && current->Clip() == clip) co_return 0;
    // Negative, infinite and not-a-number times become 0, so the wait below gets a usable length.
    if (!std::isfinite(fadeTime) || fadeTime < 0) fadeTime = 0;
    MenuFadeOut(fadeTime);
    engine::Ref<AudioManager> self(this);
    // Seconds become milliseconds: the default 0.5 waits 500, the same span the snapshot takes to
    // fade out.
    co_await engine::Delay(static_cast<double>(fadeTime) * 1000.0);
    if (!self) co_return 0;  // the manager went away during the fade
    Play(AudioSourceName_BgmMenu, clip, 0);
    // The mix returns only after the clip has been exchanged; the other order would bring the old
    // music back for a moment.
    MenuFadeIn(0);
    co_return 0;
}

/* STOPPING */

int AudioManager::Stop(std::string_view poolName, int index)
{
    auto* pool = FindPool(poolName);
    if (!pool || index < 0 || index >= static_cast<int>(pool->audioSources.size())) return -1;
    if (auto* source = pool->audioSources[static_cast<size_t>(index)].Get()) {
        source->Stop();
        // Dropping the clip makes the source count as empty for PlayBgm and PlayOnce, which would
        // otherwise still match it.
        source->SetClip(nullptr);
    }
    // The time is cleared even if the source itself is gone, so no stale start stays behind.
    pool->deltaTimes[static_cast<size_t>(index)] = 0.0f;
    return index;
}

void AudioManager::StopAll(std::string_view poolName)
{
    auto* pool = FindPool(poolName);
    if (!pool) return;
    for (size_t i = 0; i < pool->audioSources.size(); ++i) Stop(poolName, static_cast<int>(i));
}

void AudioManager::StopAll()
{
    // Stopping changes no entry of the sources vector, so looking each pool up by name inside this
    // loop is harmless to the iteration.
    for (auto& [name, pool] : sources) StopAll(name);
}

/* MIXER */

void AudioManager::TransitionTo(std::string_view snapshotName, float seconds)
{
    // Running without a mixer is an accepted state and stays silent, while an unknown snapshot
    // name is logged.
    if (!mainAudioMixer) return;
    auto* snapshot = mainAudioMixer->FindSnapshot(snapshotName);
    if (!snapshot) {
        engine::Log::Warning("AudioManager: the mixer has no snapshot '{0}'", snapshotName);
        return;
    }
    snapshot->TransitionTo(seconds);
}

void AudioManager::MenuFadeOut(float timeToReach) { TransitionTo(SnapshotName_MenuFadeOut, timeToReach); }
void AudioManager::MenuFadeIn(float timeToReach) { TransitionTo(SnapshotName_Default, timeToReach); }
void AudioManager::ResetVolume() { TransitionTo(SnapshotName_Default, 0); }

void AudioManager::SetVolumeParameter(std::string_view parameter, float volume)
{
    // The name must match a parameter in MainAudioMixerDescription letter for letter.
    if (mainAudioMixer) mainAudioMixer->SetFloat(parameter, LinearVolumeToDecibel(volume));
}

void AudioManager::SetBgmGroupVolume(float volume) { SetVolumeParameter("BgmGroupVolume", volume); }
void AudioManager::SetSeGroupVolume(float volume) { SetVolumeParameter("SeGroupVolume", volume); }
void AudioManager::SetVoiceGroupVolume(float volume) { SetVolumeParameter("VoiceGroupVolume", volume); }
void AudioManager::SetGameBgmVolume(float volume) { SetVolumeParameter("GameBgmVolume", volume); }
void AudioManager::SetMenuBgmVolume(float volume) { SetVolumeParameter("MenuBgmVolume", volume); }
void AudioManager::SetGameMeVolume(float volume) { SetVolumeParameter("GameMeVolume", volume); }
void AudioManager::SetMenuMeVolume(float volume) { SetVolumeParameter("MenuMeVolume", volume); }
void AudioManager::SetGameSeVolume(float volume) { SetVolumeParameter("GameSeVolume", volume); }
void AudioManager::SetMenuSeVolume(float volume) { SetVolumeParameter("MenuSeVolume", volume); }
void AudioManager::SetGameVoiceVolume(float volume) { SetVolumeParameter("GameVoiceVolume", volume); }
void AudioManager::SetMenuVoiceVolume(float volume) { SetVolumeParameter("MenuVoiceVolume", volume); }

/* VOLUME CONVERSION */

float AudioManager::LinearVolumeToDecibel(float volume)
{
    // std::clamp lets not-a-number through, so it is replaced first.
    if (std::isnan(volume)) volume = 0;
    // The lower bound keeps log10 away from 0. Volume 1 gives 0 dB, 0.5 about -6, and 0 becomes
    // 0.0001 and so -80; 4 gives about 12, which the next clamp cuts to 10.
    float db = 20.0f * std::log10(std::clamp(volume, 0.0001f, 4.0f));
    return std::clamp(db, -80.0f, 10.0f);
}

// Not an exact inverse at the ends: -80 dB gives 0.0001 rather than 0, and the capped 10 dB gives
// about 3.16.
float AudioManager::DecibelToLinearVolume(float decibel) { return std::pow(10.0f, decibel / 20.0f); }
