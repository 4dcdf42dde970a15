/*
 * Picks clips from lists, at random or by time of day. An empty list or an index outside it is
 * logged and gives nullptr.
 */
#include "ui/audio/SoundAssets.h"

#include "engine/platform/Log.h"
#include "frame/Common.h"

engine::audio::AudioClipPtr RandomAudioClips::GetRandomClip() const { return GetRandomClip(Generator()); }

engine::audio::AudioClipPtr RandomAudioClips::GetRandomClip(std::mt19937& generator) const
{
    if (clips.empty()) {
        engine::Log::Warning("RandomAudioClips: the clip list is empty; nothing to play");
        return nullptr;
    }
    // Both bounds are inclusive, hence size minus 1; on an empty list that would wrap around,
    // which the check above prevents.
    std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
    return clips[pick(generator)];
}

std::mt19937& RandomAudioClips::Generator()
{
    // Seeded once, on first use, and shared by later draws; reseeding through the returned
    // reference affects them.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

engine::audio::AudioClipPtr HomeBgms::GetBgmClip(int timeKindIndex) const
{
    if (timeKindIndex < 0 || timeKindIndex >= static_cast<int>(bgmClips.size())) {
        engine::Log::Warning("HomeBgms: no clip for time of day {0} ({1} clips)", timeKindIndex, bgmClips.size());
        return nullptr;
    }
    return bgmClips[static_cast<size_t>(timeKindIndex)];
}

engine::audio::AudioClipPtr HomeBgms::GetCurrentTimeBgmClip() const { return GetBgmClip(Common::GetTimeKindIndex()); }
