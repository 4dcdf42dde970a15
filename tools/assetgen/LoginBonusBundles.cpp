// The login bonus screen's remote entries: its art asset "LoginBonusItems"
// (a data record naming the shipped placeholder pictures of
// content/sprites/loginbonus.txt) and one voice for each voice of the login
// bonus message table, at "Assets/Sounds/VOICE/" + its voice_id.

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "AssetBundle.h"
#include "sounds/PlaceholderAudio.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kLabel = "RemoteAssets";
// The order counts: ItemsRecord fills its characters and hands in this order, so the same index
// means the same cat in both lists.
const char* const kCats[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};

// One picture name serves both sizes of use: "Coin" gives "LoginBonus/Reward/Coin" and
// "LoginBonus/NextReward/Coin", so a picture must exist under both folders.
Json Kind(const char* name, const char* picture)
{
    return {{"name", name},
            {"rewardImage", std::string("LoginBonus/Reward/") + picture},
            {"nextRewardImage", std::string("LoginBonus/NextReward/") + picture}};
}

Json ItemsRecord()
{
    Json characters = Json::array(), hands = Json::array();
    for (const char* cat : kCats) {
        characters.push_back(std::string("LoginBonus/Character/") + cat);
        hands.push_back(std::string("LoginBonus/Hand/") + cat);
    }
    return {{"characters", characters},       {"characterHands", hands},
            {"coin", Kind("コイン", "Coin")},    {"item", Kind("ギフトアイテム", "Item")},
            {"interior", Kind("インテリア", "Interior")}, {"stamp", Kind("スタンプ", "Stamp")},
            {"frame", Kind("フレーム", "Frame")}, {"nTicket", Kind("Nチケット", "NTicket")}};
}

}  // namespace

// Entries are appended as they are made and are not taken back on failure, so after false the
// caller holds a partly filled list.
bool AppendLoginBonusBundles(const fs::path& dir, const fs::path& masterDir, std::vector<AssetBundle>& bundles,
                             std::string& error)
{
    bundles.push_back({"LoginBonusItems", "data", kLabel, "login_bonus_items.json", ItemsRecord().dump()});

    std::ifstream in(masterDir / "mst_login_bonus_messages.json");
    // Parsing without exceptions turns a missing or malformed file into a discarded value, which
    // is no array and so ends in the error below.
    const auto rows = nlohmann::json::parse(in, nullptr, false);
    if (!rows.is_array()) {
        error = "mst_login_bonus_messages.json is not a table";
        return false;
    }
    std::set<std::string> made;
    for (const auto& row : rows) {
        const std::string voice = row.value("voice_id", "");
        // Several messages may share a voice. The first row makes it and later ones are skipped,
        // so each key is appended once and the first row's cat sets the pitch.
        if (voice.empty() || !made.insert(voice).second) continue;
        // Checked before the name becomes part of a file path and a key; a slash, a dot or a space
        // is refused.
        if (voice.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
            std::string::npos) {
            error = "voice_id \"" + voice + "\" is not a plain name";
            return false;
        }
        const int cat = row.value("cat_id", 0);
        const std::string file = "voice_" + voice + ".wav";
        // Each cat has its own pitch: cat_id 3 gives 392 + 120 = 512, and a row without a cat_id
        // gives 392. The rate passed for the file must equal the recipe's, or the tone would play
        // at another speed.
        auto why = tn_tools::WriteSound(
            dir / file,
            tn_tools::MakeTone({.frequency = 392 + 40.0 * cat, .seconds = 0.9, .sampleRate = 22050}), 22050, 1);
        if (!why.empty()) {
            error = why;
            return false;
        }
        // Read back from disk so that the entry holds the encoded file, header included, and not
        // the bare samples.
        std::ifstream wav(dir / file, std::ios::binary);
        bundles.push_back({"Assets/Sounds/VOICE/" + voice, "audio", kLabel, file,
                           std::string(std::istreambuf_iterator<char>(wav), {})});
    }
    return true;
}
