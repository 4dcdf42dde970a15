// The remote entries of the shop and rewards: a voice for every voice the
// weather report's messages name.

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "AssetBundle.h"
#include "engine/assets/AssetStore.h"
#include "sounds/PlaceholderAudio.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kLabel = "RemoteAssets";
constexpr const char* kVoicePath = "Assets/Sounds/VOICE/";

// A missing file gives null and a malformed one a discarded value. Neither is an object, so in
// both cases the caller finds no voices and reports no error.
Json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
}

}  // namespace

bool AppendShopBundles(const fs::path& dir, const fs::path& masterDir, std::vector<AssetBundle>& bundles,
                       std::string& error)
{
    // A set drops repeated names and sorts the rest, so the pitches below depend on the names and
    // not on the order of the messages.
    std::set<std::string> voices;
    // The shop folder lies beside masterDir: "data/master" leads to "data/shop". The path must not
    // end in a slash, as parent_path would then only strip the slash.
    auto weather = ReadJson(masterDir.parent_path() / "shop" / "weather_messages.json");
    if (weather.is_object() && weather.contains("messages"))
        for (const auto& m : weather["messages"])
            if (m.is_object() && m.value("VoiceAddress", std::string()) != "") voices.insert(m["VoiceAddress"]);

    int n = 0;
    for (const auto& voice : voices) {
        // A name that would leave the bundle folder is no voice of ours.
        if (!engine::assets::Catalog::IsSafeRelativeName(voice) || voice.find('/') != std::string::npos) {
            error = "a voice name that is not a plain name: " + voice;
            return false;
        }
        const std::string file = "voice_" + voice + ".wav";
        // The pitch climbs by 15 per voice, from 330 to 615 for the twentieth, and starts again at
        // 330 with the twenty-first.
        tn_tools::SoundRecipe recipe{.frequency = 330 + 15.0 * (n++ % 20), .seconds = 0.8, .sampleRate = 22050};
        // An empty result means success, so a good write also clears whatever error held before.
        error = tn_tools::WriteSound(dir / file, tn_tools::MakeSound(recipe), recipe.sampleRate, recipe.channels);
        if (!error.empty()) return false;
        std::ifstream in(dir / file, std::ios::binary);
        bundles.push_back({kVoicePath + voice, "audio", kLabel, file, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return true;
}
