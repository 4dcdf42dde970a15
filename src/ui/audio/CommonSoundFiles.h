#pragma once
// The shared sound sets filled from a folder of sound files, by fixed file
// names (the placeholder set that tools/sounds makes has exactly these). A
// file that is missing or damaged is logged and leaves its sound without a
// clip, which plays nothing.
//
//   auto buttons = LoadCommonButtonSounds(contentDir / "sounds");
//   auto windows = LoadCommonWindowSounds(contentDir / "sounds");

#include <filesystem>
#include <memory>

#include "ui/audio/SoundAssets.h"

// One sound file of the folder on the pool of `type`.
SoundInfo LoadSound(const std::filesystem::path& folder, const char* file, SoundInfo::AudioSourceType type);
// One clip of the folder; nullptr (logged) when it is missing or damaged.
engine::audio::AudioClipPtr LoadClip(const std::filesystem::path& folder, const char* file);

std::shared_ptr<CommonButtonSounds> LoadCommonButtonSounds(const std::filesystem::path& folder);
std::shared_ptr<CommonWindowSounds> LoadCommonWindowSounds(const std::filesystem::path& folder);
// Morning, afternoon and night.
std::shared_ptr<HomeBgms> LoadHomeBgms(const std::filesystem::path& folder);
