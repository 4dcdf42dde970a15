// The songs' assets, under the keys the songs table names
// ("Live/Score/live_001" and so on): the two charts of each song (the level
// files tn-levelgen makes), a sound set with a tune whose beat follows the
// charts' tempos, the sound sets the songs share, a cut-in video descriptor
// and the lyrics, all in the label "RemoteAssets". (The jackets are shipped
// placeholder pictures: content/sprites/live.txt.)

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AssetBundle.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "sounds/PlaceholderAudio.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SongKey(const char* kind, int id) { return fmt::format("Live/{}/live_{:03}", kind, id); }

// The rows of the songs table in `masterDir`; none (and why) when it cannot be read.
std::optional<nlohmann::ordered_json> SongRows(const fs::path& masterDir, std::string& error)
{
    const fs::path table = masterDir / "mst_lives.json";
    auto rows = nlohmann::ordered_json::parse(ReadAll(table), nullptr, false);
    if (!rows.is_array()) {
        error = "cannot read the songs of " + table.string();
        return std::nullopt;
    }
    return rows;
}

// Lines of a song's lyrics under its title, the song's name (plain text; any
// markup in them is shown as it stands).
std::string Lyrics(int id, const std::string& name)
{
    static const char* const kLines[] = {
        "ねこのステップ　ひかりのなかへ", "しっぽをゆらして　リズムにのって", "きみとならべば　ステージはひろがる",
        "ひとつ　ふたつ　ハートがはずむ",   "よぞらのむこうへ　うたをとどけよう", "いつまでも　いっしょにおどろう",
    };
    std::string out = name.empty() ? std::string() : fmt::format("♪ {} ♪\n\n", name);
    for (int verse = 0; verse < 3; ++verse) {
        for (size_t i = 0; i < std::size(kLines); ++i) out += std::string(kLines[(i + id + verse) % std::size(kLines)]) + "\n";
        out += "\n";
    }
    return out;
}

}  // namespace

bool AppendSongBundles(const fs::path& dir, const fs::path& masterDir, std::vector<AssetBundle>& bundles,
                       std::string& error)
{
    // The songs' names, for the lyrics' titles.
    std::map<int, std::string> names;
    if (!masterDir.empty()) {
        auto rows = SongRows(masterDir, error);
        if (!rows) return false;
        for (const auto& row : *rows) names[row.value("id", 0)] = row.value("name", std::string());
    }
    const char* remote = "RemoteAssets";
    // The clips and sound sets every song shares.
    for (const auto& clip : tn_tools::SongSoundSet()) {
        const fs::path file = dir / clip.name;
        error = tn_tools::WriteSound(file, tn_tools::MakeSound(clip.recipe), clip.recipe.sampleRate, clip.recipe.channels);
        if (!error.empty()) return false;
        const std::string stem = fs::path(clip.name).stem().string();
        bundles.push_back({"Live/Sound/Clip/" + stem, "audio", remote, clip.name, ReadAll(file)});
    }
    auto sound = [](const char* stem, const char* pool) {
        return nlohmann::ordered_json{{"clip", std::string("Live/Sound/Clip/") + stem}, {"pool", pool}};
    };
    nlohmann::ordered_json se = {{"type", "LiveSE"},
                                 {"tapPerfectSound", sound("live_tap_perfect", "SE_Game")},
                                 {"holdPerfectSound", sound("live_hold_perfect", "SE_Game")},
                                 {"endHoldPerfectSound", sound("live_end_hold_perfect", "SE_Game")},
                                 {"startHoldPerfectSound", sound("live_start_hold_perfect", "SE_Game")}};
    nlohmann::ordered_json call = {{"type", "LiveCall"},
                                   {"calls", {sound("live_call_1", "Voice_Game"), sound("live_call_2", "Voice_Game"),
                                              sound("live_call_3", "Voice_Game")}}};
    nlohmann::ordered_json voice = {{"type", "LiveVoice"}, {"startVoices", nlohmann::ordered_json::array()}};
    for (const char* cat : {"tove", "orla", "nanse", "pell", "kelda"})
        voice["startVoices"].push_back(sound((std::string("live_voice_") + cat).c_str(), "Voice_Game"));
    bundles.push_back({"Live/Sound/SE", "data", remote, "live_se.json", se.dump(2)});
    bundles.push_back({"Live/Sound/Call", "data", remote, "live_call.json", call.dump(2)});
    bundles.push_back({"Live/Sound/Voice", "data", remote, "live_voice.json", voice.dump(2)});
    // The song select's lyrics window (built by the client).
    bundles.push_back({"LiveSelect/LyricsWindow", "template", remote, "", ""});

    const auto charts = levelgen::ShippedSongCharts();
    for (const auto& song : levelgen::ShippedSongs()) {
        const int id = song.id;
        int lastMs = 0;
        nlohmann::ordered_json scores = nlohmann::ordered_json::array();
        for (const auto& chart : charts) {
            if (chart.songId != id) continue;
            const auto bytes = levelgen::WriteLevel(chart.level);
            const std::string key = SongKey("Score", id) + (chart.hard ? "/hard" : "/normal");
            bundles.push_back({key, "bytes", remote, chart.fileName,
                               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
            scores.push_back(key);
            lastMs = std::max(lastMs, chart.level.notes.back().Time);
        }
        bundles.push_back({SongKey("Score", id), "data", remote, fmt::format("live_{:03}_score.json", id),
                           nlohmann::ordered_json{{"type", "MusicScore"}, {"scores", scores}}.dump(2)});

        // The tune: the charts' tempos, three seconds past the last note.
        tn_tools::TuneRecipe tune;
        tune.tempos.clear();
        for (const auto& t : levelgen::SongTempos(song)) tune.tempos.push_back({t.startMs / 1000.0, t.bpm});
        tune.seconds = lastMs / 1000.0 + 3;
        const std::string music = fmt::format("live_{:03}_bgm.ogg", id);
        error = tn_tools::WriteSound(dir / music, tn_tools::MakeBeatTune(tune), tune.sampleRate, 1);
        if (!error.empty()) return false;
        bundles.push_back({SongKey("Sound", id) + "/bgm", "audio", remote, music, ReadAll(dir / music)});
        bundles.push_back({SongKey("Sound", id), "data", remote, fmt::format("live_{:03}_sound.json", id),
                           nlohmann::ordered_json{{"type", "LiveSound"},
                                                  {"bgm", SongKey("Sound", id) + "/bgm"},
                                                  {"se", "Live/Sound/SE"},
                                                  {"call", "Live/Sound/Call"},
                                                  {"voice", "Live/Sound/Voice"}}
                               .dump(2)});
        bundles.push_back({SongKey("Cutin", id), "data", remote, fmt::format("live_{:03}_cutin.json", id),
                           nlohmann::ordered_json{{"length", 8.0}, {"frameRate", 30}, {"width", 960}, {"height", 540},
                                                  {"prepareSeconds", 0.5}}
                               .dump(2)});
        bundles.push_back({SongKey("Lyrics", id), "text", remote,
                           fmt::format("live_{:03}_lyrics.txt", id), Lyrics(id, names[id])});
    }
    return true;
}

bool AppendDebugSongList(const fs::path& masterDir, std::vector<AssetBundle>& bundles, std::string& error)
{
    auto rows = SongRows(masterDir, error);
    if (!rows) return false;
    // As an editor would leave it: the rows' ids are numbered when it is read.
    for (auto& row : *rows) row["id"] = 0;
    const nlohmann::ordered_json level = {{"type", "LiveLevel"}, {"isInitialized", false}, {"rows", *rows}};
    bundles.push_back({"Live/Debug/LiveLevel", "data", "RemoteAssets", "live_debug_level.json", level.dump(2)});
    return true;
}
