#pragma once
// The stories' content: for every story the master tables list, a chapter
// file (several pages, two cats, a background, voices, and each of the
// story commands "ExEffect" and "AnimationControl"), the common scenario
// file, and the pictures and sounds they use — as catalogue entries with
// their bytes.
//
// Shipped with the app: the scenario files, the cats, the effects, the
// common sounds and the introduction story's own media (it plays before the
// first asset download). Served by the asset server: every other story's
// background and voices, labelled with its pack "Story/<scene>.asset".

#include <filesystem>
#include <string>
#include <vector>

namespace tn_tools {

struct StoryAsset {
    std::string key;     // the catalogue key
    std::string kind;    // "text", "sprite", "audio" or "template"
    std::vector<std::string> labels;
    std::string file;    // the file's name (empty for templates)
    std::string data;    // its bytes
};

struct StoryContent {
    std::vector<StoryAsset> shipped;
    std::vector<StoryAsset> remote;
    std::vector<std::string> scenes;  // every story's scenario name, in table order
};

// Reads the four story tables of masterDir (mst_*_stories.json) and makes
// the content; a missing or unreadable table is an error (the text).
StoryContent MakeStoryContent(const std::filesystem::path& masterDir, std::string& error);

// The catalogue JSON of entries whose files lie at locationPrefix + file.
std::string CatalogJson(const std::vector<StoryAsset>& assets, const std::string& locationPrefix);
// Lower-case hexadecimal SHA-1.
std::string Sha1Hex(const std::string& data);
// Writes the bytes to the file (replacing it); false when it cannot.
bool WriteAll(const std::filesystem::path& path, const std::string& data);

}  // namespace tn_tools
