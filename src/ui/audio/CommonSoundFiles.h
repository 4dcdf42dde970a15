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

std::shared_ptr<CommonButtonSounds> LoadCommonButtonSounds(const std::filesystem::path& folder);
std::shared_ptr<CommonWindowSounds> LoadCommonWindowSounds(const std::filesystem::path& folder);
// Morning, afternoon and night.
std::shared_ptr<HomeBgms> LoadHomeBgms(const std::filesystem::path& folder);
