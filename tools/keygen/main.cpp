// tn-keygen: makes a key-material folder from a seed.
//
//   tn-keygen --seed TEXT --out DIR
//
// Writes light.bin and dark.bin (1024 bytes each), pixel.bin (768 bytes, whose
// complement's Base64 is the 1024-character pixel text) and keys.json with the
// two server-key positions inside the pixel text. The same seed always gives
// the same folder; a different seed gives unrelated material.

#include <openssl/evp.h>

#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Files.h"

namespace {

// SHA-256 in counter mode over (seed, label): a deterministic byte stream.
std::vector<std::uint8_t> Stream(const std::string& seed, std::string_view label, std::size_t n)
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t counter = 0; out.size() < n; ++counter) {
        std::string input = seed + '\0' + std::string(label) + '\0' + std::to_string(counter);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("digest failed");
        out.insert(out.end(), digest, digest + length);
    }
    out.resize(n);
    return out;
}

std::uint32_t Number(const std::string& seed, std::string_view label)
{
    auto b = Stream(seed, label, 4);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    engine::files::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    std::string seed;
    std::filesystem::path out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view name = argv[i];
        if (name == "--seed") seed = argv[i + 1];
        else if (name == "--out") out = argv[i + 1];
    }
    if (seed.empty() || out.empty()) {
        std::fprintf(stderr, "usage: tn-keygen --seed TEXT --out DIR\n");
        return 2;
    }
    try {
        constexpr std::size_t kTableBytes = 1024;
        constexpr std::size_t kPixelBytes = 768;
        constexpr std::size_t kPixelTextLength = kPixelBytes / 3 * 4;
        std::filesystem::create_directories(out);
        Write(out / "light.bin", Stream(seed, "light", kTableBytes));
        Write(out / "dark.bin", Stream(seed, "dark", kTableBytes));
        Write(out / "pixel.bin", Stream(seed, "pixel", kPixelBytes));
        const auto index1 = Number(seed, "serverStringIndex1") % (kPixelTextLength - 32 + 1);
        const auto index2 = Number(seed, "serverStringIndex2") % (kPixelTextLength - 16 + 1);
        const std::string keys = "{\"serverStringIndex1\":" + std::to_string(index1) +
                                 ",\"serverStringIndex2\":" + std::to_string(index2) + "}\n";
        engine::files::WriteFileAtomically(out / "keys.json", keys);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tn-keygen: %s\n", e.what());
        return 1;
    }
    return 0;
}
