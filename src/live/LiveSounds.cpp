/*
 * PlayButton and PlayRandom only choose a sound and leave the playing to Play, so the checks for a
 * clip and a manager sit in one place and each of the three gives -1 when it finds nothing to
 * play. The loaders fill the sound sets from a folder through Load, which turns a file it cannot
 * read into a SoundInfo with a null clip; Play later skips that entry. Random draws share one
 * generator, whose state carries on from call to call.
 */
#include "live/LiveSounds.h"

#include "engine/platform/Log.h"
#include "frame/Common.h"
#include "ui/audio/AudioManager.h"

namespace LiveSounds {

AudioManager* Manager()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

int Play(const SoundInfo& sound, int index)
{
    // Tested before the manager is looked up, so a sound whose file failed to load ends here.
    if (!sound.clip) return -1;
    auto* audio = Manager();
    return audio ? audio->Play(sound, index) : -1;
}

int PlayButton(SoundInfo CommonButtonSounds::*which)
{
    auto* hub = Common::Instance();
    // The member pointer is applied only once the hub and its sound set are known to exist, since
    // ->* on a null set is undefined.
    return hub && hub->ButtonSounds() ? Play(hub->ButtonSounds()->*which) : -1;
}

int PlayRandom(const std::vector<SoundInfo>& sounds)
{
    // RandomIndex gives 0 for an empty list too, so without this line sounds[0] would read past
    // the end.
    if (sounds.empty()) return -1;
    return Play(sounds[static_cast<size_t>(RandomIndex(static_cast<int>(sounds.size())))]);
}

std::mt19937& Random()
{
    // Seeded once, on the first call. It is handed out by reference, so a test that seeds it fixes
    // the draws that follow.
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

int RandomIndex(int count)
{
    if (count < 1) return 0;
    // Both bounds are inclusive, hence count - 1: a count of 3 draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(0, count - 1)(Random());
}

namespace {

SoundInfo Load(const std::filesystem::path& folder, const char* file, SoundInfo::AudioSourceType pool)
{
    auto loaded = engine::audio::AudioClip::LoadFile(folder / file);
    if (!loaded.clip) engine::Log::Warning("{0}", loaded.error);
    return SoundInfo(loaded.clip, pool);
}

}  // namespace

LivePlayCommonSound LoadPlayCommonSound(const std::filesystem::path& folder)
{
    using T = SoundInfo::AudioSourceType;
    constexpr T se = T::AudioSourceName_SeGame;
    LivePlayCommonSound s;
    s.startSound = Load(folder, "live_start.wav", T::AudioSourceName_MeGame);
    s.finishSound = Load(folder, "live_finish.wav", T::AudioSourceName_MeGame);
    s.tapSound = Load(folder, "live_tap.wav", se);
    s.holdStartSound = Load(folder, "live_hold_start.wav", se);
    s.holdEndSound = Load(folder, "live_hold_end.wav", se);
    s.specialNotesTapSound = Load(folder, "live_special_tap.wav", se);
    s.mvCutInSound = Load(folder, "live_cutin.wav", se);
    s.achieveSuccessSound = Load(folder, "live_achieve.wav", se);
    s.countdownSound = Load(folder, "live_countdown.wav", se);
    s.mvCutInVoices = {Load(folder, "live_cutin_voice.wav", T::AudioSourceName_VoiceGame)};
    return s;
}

LiveResultCommonSound LoadResultCommonSound(const std::filesystem::path& folder)
{
    using T = SoundInfo::AudioSourceType;
    constexpr T se = T::AudioSourceName_SeGame;
    LiveResultCommonSound s;
    // Only the clip is kept, so the pool passed to Load has no effect on this field.
    s.liveResultBgm = Load(folder, "live_result_bgm.ogg", T::AudioSourceName_BgmMenu).clip;
    s.liveSuccessSound = Load(folder, "live_success.wav", T::AudioSourceName_MeGame);
    s.liveFailureSound = Load(folder, "live_failure.wav", T::AudioSourceName_MeGame);
    s.comboCountUpSound = Load(folder, "live_combo_step.wav", se);
    s.comboCountUpEndSound = Load(folder, "live_combo_end.wav", se);
    s.fullComboDisplaySound = Load(folder, "live_full_combo.wav", se);
    s.fullPerfectDisplaySound = Load(folder, "live_full_perfect.wav", se);
    s.skipSound = Load(folder, "live_skip.wav", se);
    s.characterSuccessVoices = {Load(folder, "live_voice_success.wav", T::AudioSourceName_VoiceGame)};
    s.characterFailureVoices = {Load(folder, "live_voice_failure.wav", T::AudioSourceName_VoiceGame)};
    return s;
}

LiveSelectCommonSound LoadSelectCommonSound(const std::filesystem::path& folder)
{
    LiveSelectCommonSound s;
    s.panelScrollSound = Load(folder, "live_select_panel.wav", SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
    s.startButtonSound = Load(folder, "live_select_start.wav", SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
    return s;
}

RandomAudioClips LoadSelectVoices(const std::filesystem::path& folder)
{
    // Files that fail to load are left out rather than kept as empty entries, so the list may hold
    // two clips, one or none.
    RandomAudioClips voices;
    for (const char* file : {"live_select_voice_0.wav", "live_select_voice_1.wav"})
        if (auto clip = Load(folder, file, SoundInfo::AudioSourceType::AudioSourceName_VoiceMenu).clip) voices.clips.push_back(clip);
    return voices;
}

}  // namespace LiveSounds
