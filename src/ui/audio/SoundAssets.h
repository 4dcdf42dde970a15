#pragma once
// The sound assets: plain data records, filled where the assets are made
// (the persistent scene's builder for the shared sets) and only read here.
//
//   CommonButtonSounds  the hub's button sounds: yes (confirm), no (cancel,
//                       close, back), push (any other press), tab (tab or
//                       difficulty switch)
//   CommonWindowSounds  the hub's window sounds: open, close, error
//   RandomAudioClips    a list to draw one clip from (greeting voices, buttons)
//   HomeBgms            the home music, one clip per time of day (0..2)

#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "ui/audio/SoundInfo.h"

struct CommonButtonSounds {
    SoundInfo yesButtonSe;
    SoundInfo noButtonSe;
    SoundInfo pushButtonSe;
    SoundInfo tabButtonSe;
};

struct CommonWindowSounds {
    SoundInfo openWindowSe;
    SoundInfo closeWindowSe;
    SoundInfo errorWindowSe;
};

struct RandomAudioClips {
    std::vector<engine::audio::AudioClipPtr> clips;

    // A clip drawn uniformly from `clips`; nullptr (logged) when the list is
    // empty, so the caller plays nothing.
    engine::audio::AudioClipPtr GetRandomClip() const;
    engine::audio::AudioClipPtr GetRandomClip(std::mt19937& generator) const;

    // The generator GetRandomClip() draws from; tests seed it.
    static std::mt19937& Generator();
};

struct HomeBgms {
    std::vector<engine::audio::AudioClipPtr> bgmClips;  // morning, afternoon, night

    // The clip for the time of day of the server-corrected clock
    // (Common::GetTimeKindIndex).
    engine::audio::AudioClipPtr GetCurrentTimeBgmClip() const;
    // The clip of a time-of-day index (0 morning, 1 afternoon, 2 night);
    // nullptr (logged) when the list has no clip there.
    engine::audio::AudioClipPtr GetBgmClip(int timeKindIndex) const;
};
