// tn-assetgen: the remote asset bundles the local game server offers, and
// their catalogue.
//
//   tn-assetgen OUTDIR [MASTERDIR]   writes OUTDIR/Android/<bundles> and OUTDIR/Android/catalog_1.0.json
//
// Two labels: "RemoteAssets" (a picture and a sound) and
// "UncompressedRemoteAssets" (a data record and a text). With the master
// tables' folder, also the stories' backgrounds and voices, each labelled
// with its story's pack (tn_story_content). Every entry carries its file's
// byte count and SHA-1, which the client checks.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sounds/PlaceholderAudio.h"
#include "storygen/Pictures.h"
#include "storygen/StoryContent.h"

namespace fs = std::filesystem;

namespace {

// A small picture: a diagonal gradient, so that it is not uniform.
std::string Picture(int w, int h)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<unsigned char>(x * 255 / (w - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (h - 1));
            p[2] = 160;
            p[3] = 255;
        }
    return tn_tools::EncodePng(w, h, pixels.data());
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tn-assetgen OUTDIR [MASTERDIR]\n");
        return 2;
    }
    const fs::path dir = fs::path(argv[1]) / "Android";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tn-assetgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    struct Bundle {
        std::string key, kind, label, file, data;
    };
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

    struct Labelled {
        Bundle bundle;
        std::vector<std::string> labels;
    };
    std::vector<Labelled> all;
    for (auto& b : bundles) all.push_back({b, {b.label}});
    if (argc == 3) {
        std::string error;
        auto stories = tn_tools::MakeStoryContent(argv[2], error);
        if (!error.empty()) {
            std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
            return 1;
        }
        for (auto& a : stories.remote) all.push_back({{a.key, a.kind, {}, a.file, a.data}, a.labels});
    }

    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& [b, labels] : all) {
        if (!tn_tools::WriteAll(dir / b.file, b.data)) {
            std::fprintf(stderr, "tn-assetgen: cannot write %s\n", b.file.c_str());
            return 1;
        }
        entries.push_back({{"key", b.key},
                           {"kind", b.kind},
                           {"labels", labels},
                           {"size", b.data.size()},
                           {"hash", tn_tools::Sha1Hex(b.data)},
                           {"location", b.file}});
    }
    nlohmann::ordered_json catalog = {{"version", 1}, {"entries", entries}};
    if (!tn_tools::WriteAll(dir / "catalog_1.0.json", catalog.dump(2) + "\n")) {
        std::fprintf(stderr, "tn-assetgen: cannot write the catalogue\n");
        return 1;
    }
    return 0;
}
