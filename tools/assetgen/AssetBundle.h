#pragma once
// One entry of the remote catalogue with its file's bytes (none for an
// object template, which the client builds from code).

#include <filesystem>
#include <string>
#include <vector>

struct AssetBundle {
    std::string key, kind, label, file, data;
};

// A small PNG picture of w x h with a gradient in the colour (r, g, b).
std::string MakePicture(int w, int h, int r = 255, int g = 255, int b = 160);

// The training screens' and games' entries: data records, clips, sprites,
// level files and the templates they name. Sound files are made in `dir`.
// False (with the reason) when a file cannot be made.
bool AppendTrainingBundles(const std::filesystem::path& dir, std::vector<AssetBundle>& bundles, std::string& error);

// The songs' entries (charts, music, sound sets, cut-in videos, lyrics) under
// the keys the songs table names, and the song select's lyrics window. Sound
// files are made in `dir`; the lyrics are titled with the songs' names of the
// songs table in `masterDir` (untitled without one).
bool AppendSongBundles(const std::filesystem::path& dir, const std::filesystem::path& masterDir,
                       std::vector<AssetBundle>& bundles, std::string& error);

// The login bonus screen's art asset and a voice for each voice the login bonus
// message table of `masterDir` names. Sound files are made in `dir`.
bool AppendLoginBonusBundles(const std::filesystem::path& dir, const std::filesystem::path& masterDir,
                             std::vector<AssetBundle>& bundles, std::string& error);

// The shop's and the rewards' entries: the voices the weather messages
// (MASTERDIR/../shop) name. Sound files are made in `dir`.
bool AppendShopBundles(const std::filesystem::path& dir, const std::filesystem::path& masterDir,
                       std::vector<AssetBundle>& bundles, std::string& error);

// The debug song select's song list (a LiveLevel record of the songs table's rows).
bool AppendDebugSongList(const std::filesystem::path& masterDir, std::vector<AssetBundle>& bundles, std::string& error);
