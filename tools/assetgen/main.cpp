// tn-assetgen: the remote asset bundles the local game server offers, and
// their catalogue.
//
//   tn-assetgen OUTDIR      writes OUTDIR/Android/<bundles> and OUTDIR/Android/catalog_1.0.json
//
// Two labels: "RemoteAssets" (pictures, sounds and every asset of the songs)
// and "UncompressedRemoteAssets" (a data record and a text). Every entry carries its file's byte count and SHA-1, which
// the client checks.
//
// The songs' assets sit under the keys the songs table names
// ("Live/Score/live_001" and so on): the two charts of each song (the level
// files tn-levelgen makes), a sound set with a tune whose beat follows the
// charts' tempos, the sound sets the songs share, a cut-in video descriptor,
// a jacket and the lyrics.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/crypto/Digest.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "sounds/PlaceholderAudio.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

std::string Sha1Hex(const std::string& data)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : engine::crypto::Sha1(engine::crypto::AsBytes(data))) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// A small picture: a diagonal gradient, so that it is not uniform.
std::string Picture(int w, int h, int blue = 160)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<unsigned char>(x * 255 / (w - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (h - 1));
            p[2] = static_cast<unsigned char>(blue);
            p[3] = 255;
        }
    std::string out;
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    }, &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteAll(const fs::path& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}

struct Bundle {
    std::string key, kind, label, file, data;
};

std::string SongKey(const char* kind, int id) { return fmt::format("Live/{}/live_{:03}", kind, id); }

// Lines of a song's lyrics (plain text; any markup in them is shown as it stands).
std::string Lyrics(int id)
{
    static const char* const kLines[] = {
        "ねこのステップ　ひかりのなかへ", "しっぽをゆらして　リズムにのって", "きみとならべば　ステージはひろがる",
        "ひとつ　ふたつ　ハートがはずむ",   "よぞらのむこうへ　うたをとどけよう", "いつまでも　いっしょにおどろう",
    };
    std::string out = fmt::format("♪ {} ♪\n\n", id);
    for (int verse = 0; verse < 2; ++verse) {
        for (size_t i = 0; i < std::size(kLines); ++i) out += std::string(kLines[(i + id + verse) % std::size(kLines)]) + "\n";
        out += "\n";
    }
    return out;
}

// The songs' assets (see the header of this file). An error text, empty on success.
std::string AddSongs(const fs::path& dir, std::vector<Bundle>& bundles)
{
    const char* remote = "RemoteAssets";
    // The clips and sound sets every song shares.
    for (const auto& clip : tn_tools::SongSoundSet()) {
        const fs::path file = dir / clip.name;
        auto error = tn_tools::WriteSound(file, tn_tools::MakeSound(clip.recipe), clip.recipe.sampleRate, clip.recipe.channels);
        if (!error.empty()) return error;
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
        if (auto error = tn_tools::WriteSound(dir / music, tn_tools::MakeBeatTune(tune), tune.sampleRate, 1); !error.empty())
            return error;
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
        bundles.push_back({SongKey("Jacket", id), "sprite", remote, fmt::format("live_{:03}_jacket.png", id),
                           Picture(256, 256, 40 + 40 * id)});
        bundles.push_back({SongKey("Lyrics", id), "text", remote,
                           fmt::format("live_{:03}_lyrics.txt", id), Lyrics(id)});
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tn-assetgen OUTDIR\n");
        return 2;
    }
    const fs::path dir = fs::path(argv[1]) / "Android";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tn-assetgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<Bundle> bundles;
    bundles.push_back({"Remote/Banner", "sprite", "RemoteAssets", "remote_banner.png", Picture(32, 16)});
    {
        fs::path wav = dir / "remote_jingle.wav";
        auto error = tn_tools::WriteSound(wav, tn_tools::MakeTone({.frequency = 660, .seconds = 0.25, .sampleRate = 22050}),
                                          22050, 1);
        if (!error.empty()) {
            std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
            return 1;
        }
        bundles.push_back({"Remote/Jingle", "audio", "RemoteAssets", "remote_jingle.wav", ReadAll(wav)});
    }
    bundles.push_back({"Remote/Notes", "data", "UncompressedRemoteAssets", "remote_notes.json",
                       R"({"title":"remote notes","lines":["one","two","three"]})"});
    bundles.push_back({"Remote/Readme", "text", "UncompressedRemoteAssets", "remote_readme.txt",
                       "A text asset fetched from the asset server.\n"});
    if (auto error = AddSongs(dir, bundles); !error.empty()) {
        std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
        return 1;
    }

    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const Bundle& b : bundles) {
        if (!WriteAll(dir / b.file, b.data)) {
            std::fprintf(stderr, "tn-assetgen: cannot write %s\n", b.file.c_str());
            return 1;
        }
        entries.push_back({{"key", b.key},
                           {"kind", b.kind},
                           {"labels", {b.label}},
                           {"size", b.data.size()},
                           {"hash", Sha1Hex(b.data)},
                           {"location", b.file}});
    }
    nlohmann::ordered_json catalog = {{"version", 1}, {"entries", entries}};
    if (!WriteAll(dir / "catalog_1.0.json", catalog.dump(2) + "\n")) {
        std::fprintf(stderr, "tn-assetgen: cannot write the catalogue\n");
        return 1;
    }
    return 0;
}
