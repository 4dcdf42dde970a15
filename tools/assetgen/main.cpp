// tn-assetgen: the remote asset bundles the local game server offers, and
// their catalogue.
//
//   tn-assetgen OUTDIR [MASTERDIR]   writes OUTDIR/Android/<bundles> and OUTDIR/Android/catalog_1.0.json
//
// Two labels: "RemoteAssets" (a picture and a sound) and
// "UncompressedRemoteAssets" (a data record and a text). With the master
// tables' folder, also the stories' backgrounds and voices, each labelled
// with its story's pack (tn_story_content). Every entry carries its file's
// byte count and SHA-1, which the client checks. The login bonus screen's
// art and voices come with the master tables too.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetBundle.h"
#include "engine/crypto/Digest.h"
#include "sounds/PlaceholderAudio.h"
#include "storygen/StoryContent.h"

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

// Each byte gives two lower-case digits, high half first, so a SHA-1 becomes 40 characters; the
// byte 0xA7 comes out as "a7".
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

}  // namespace

// A small picture: a diagonal gradient, so that it is not uniform.
std::string MakePicture(int w, int h, int r, int g, int b)
{
    // The product is taken in int before the cast, so the sizes must keep w * h * 4 within int's
    // range; 32 by 16 needs 2048 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>((y * w + x) * 4)];
            // Red grows along a row and green down a column, reaching r and g on the last pixel.
            // With w = 32 and r = 255, x = 1 gives 255 / 31 = 8 and x = 31 gives 255. std::max
            // keeps a picture one pixel wide or high from dividing by zero.
            p[0] = static_cast<unsigned char>(x * r / std::max(1, w - 1));
            p[1] = static_cast<unsigned char>(y * g / std::max(1, h - 1));
            p[2] = static_cast<unsigned char>(b);
            p[3] = 255;
        }
    std::string out;
    // The encoder hands its bytes to the callback, which appends them to out, so the PNG is built
    // in memory. The last argument is the row stride: rows follow each other without padding.
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    }, &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

namespace {

// Binary mode keeps the bytes exact, since they are hashed later. A file that cannot be opened
// gives an empty string, not an error.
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tn-assetgen OUTDIR [MASTERDIR]\n");
        return 2;
    }
    const fs::path dir = fs::path(argv[1]) / "Android";
    std::error_code ec;
    // A folder that already exists is no error here, so the tool can run again over its earlier
    // output.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "tn-assetgen: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }

    using Bundle = AssetBundle;
    // Bundles collect here with their content in memory, and the loop near the end writes them, so
    // each step below adds to the same list.
    std::vector<Bundle> bundles;
    bundles.push_back({"Remote/Banner", "sprite", "RemoteAssets", "remote_banner.png", MakePicture(32, 16, 255, 255, 160)});
    {
        // WriteSound works on a path, so the sound goes to disk first and is read back to get the
        // bytes for the size and hash. The final loop writes those same bytes to the same name
        // again.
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

    {
        std::string error;
        // The second call is skipped when the first fails, so error still holds the first message.
        // Without a master folder the songs get an empty path.
        if (!AppendTrainingBundles(dir, bundles, error) ||
            !AppendSongBundles(dir, argc == 3 ? fs::path(argv[2]) : fs::path(), bundles, error)) {
            std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (argc == 3) {
        std::string error;
        if (!AppendDebugSongList(argv[2], bundles, error)) {
            std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
            return 1;
        }
        // Failure shows as a non-empty error rather than a return value, so stories is used after
        // that check.
        auto stories = tn_tools::MakeStoryContent(argv[2], error);
        if (!error.empty()) {
            std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
            return 1;
        }
        // A bundle holds one label, so the first is taken; each story asset must therefore have at
        // least one.
        for (auto& a : stories.remote) bundles.push_back({a.key, a.kind, a.labels.front(), a.file, a.data});
        if (!AppendShopBundles(dir, argv[2], bundles, error) || !AppendLoginBonusBundles(dir, argv[2], bundles, error)) {
            std::fprintf(stderr, "tn-assetgen: %s\n", error.c_str());
            return 1;
        }
    }

    // The ordered type prints an entry's fields in the order they are added here.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const Bundle& b : bundles) {
        if (b.kind == "template") {  // made by the client's code: no file
            entries.push_back({{"key", b.key}, {"kind", b.kind}, {"labels", {b.label}}});
            continue;
        }
        if (!WriteAll(dir / b.file, b.data)) {
            std::fprintf(stderr, "tn-assetgen: cannot write %s\n", b.file.c_str());
            return 1;
        }
        // Size and hash come from the same bytes that were just written, so they describe the file
        // under "location".
        entries.push_back({{"key", b.key},
                           {"kind", b.kind},
                           {"labels", {b.label}},
                           {"size", b.data.size()},
                           {"hash", Sha1Hex(b.data)},
                           {"location", b.file}});
    }
    nlohmann::ordered_json catalog = {{"version", 1}, {"entries", entries}};
    // The catalogue is written last: an earlier failure returns before this, so no new catalogue
    // names a file that could not be opened for writing.
    if (!WriteAll(dir / "catalog_1.0.json", catalog.dump(2) + "\n")) {
        std::fprintf(stderr, "tn-assetgen: cannot write the catalogue\n");
        return 1;
    }
    return 0;
}
