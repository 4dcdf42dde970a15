/*
 * Loads sound files by fixed names and groups them into the shared sets. LoadClip does the reading
 * and logs a failure; LoadSound pairs its clip with a pool type, and the set loaders build on
 * these two, so one bad file never stops the rest of a set.
 */
#include "ui/audio/CommonSoundFiles.h"

#include "engine/platform/Log.h"

namespace {

using Type = SoundInfo::AudioSourceType;

SoundInfo MenuEffect(const std::filesystem::path& folder, const char* file)
{
    // Puts the button and window sounds on the menu effect pool.
    return LoadSound(folder, file, Type::AudioSourceName_SeMenu);
}

}  // namespace

engine::audio::AudioClipPtr LoadClip(const std::filesystem::path& folder, const char* file)
{
    auto loaded = engine::audio::AudioClip::LoadFile(folder / file);
    if (!loaded) engine::Log::Warning("{0}", loaded.error);
    // After a failure the caller gets no clip but no error either; the log line is the only trace.
    return loaded.clip;
}

SoundInfo LoadSound(const std::filesystem::path& folder, const char* file, SoundInfo::AudioSourceType type)
{
    return SoundInfo(LoadClip(folder, file), type);
}

std::shared_ptr<CommonButtonSounds> LoadCommonButtonSounds(const std::filesystem::path& folder)
{
    auto sounds = std::make_shared<CommonButtonSounds>();
    sounds->yesButtonSe = MenuEffect(folder, "se_yes.wav");
    sounds->noButtonSe = MenuEffect(folder, "se_no.wav");
    sounds->pushButtonSe = MenuEffect(folder, "se_push.wav");
    sounds->tabButtonSe = MenuEffect(folder, "se_tab.wav");
    return sounds;
}

std::shared_ptr<CommonWindowSounds> LoadCommonWindowSounds(const std::filesystem::path& folder)
{
    auto sounds = std::make_shared<CommonWindowSounds>();
    sounds->openWindowSe = MenuEffect(folder, "se_window_open.wav");
    sounds->closeWindowSe = MenuEffect(folder, "se_window_close.wav");
    sounds->errorWindowSe = MenuEffect(folder, "se_window_error.wav");
    return sounds;
}

std::shared_ptr<HomeBgms> LoadHomeBgms(const std::filesystem::path& folder)
{
    auto bgms = std::make_shared<HomeBgms>();
    for (auto* file : {"bgm_home_morning.ogg", "bgm_home_afternoon.ogg", "bgm_home_night.ogg"})
        bgms->bgmClips.push_back(LoadClip(folder, file));
    return bgms;
}
