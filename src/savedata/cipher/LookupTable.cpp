/*
 * Builds the key tables of the string cipher from a folder and cuts pieces out of them.
 * LoadFromFolder reads and parses the files, and the constructor derives the pixel text and checks
 * sizes and positions, so a finished table has passed those checks. Install puts it into one
 * process-wide slot. Installed hands out a shared pointer, so a holder keeps its table alive even
 * when another one is installed meanwhile.
 */
#include "savedata/cipher/LookupTable.h"

#include <fmt/format.h>

#include "engine/crypto/Base64.h"
#include "engine/json/Json.h"
#include "engine/json/JsonDefine.h"
#include "engine/platform/Files.h"

namespace {

struct KeysFile {
    // Starts at -1 because 0 is a valid position: LoadFromFolder can tell a value that was not set
    // from a real one.
    int serverStringIndex1 = -1;
    int serverStringIndex2 = -1;
};
TN_JSON_DECLARE(KeysFile);
TN_JSON_DEFINE(KeysFile, serverStringIndex1, serverStringIndex2)

std::shared_ptr<const LookupTable>& InstalledSlot()
{
    // Built at the first call, so the slot works whatever the order of static initialisation; it
    // holds null until Install.
    static std::shared_ptr<const LookupTable> table;
    return table;
}

std::string ReadFile(const std::filesystem::path& path)
{
    try {
        return engine::files::ReadWholeFile(path, LookupTable::kMaxFileBytes);
    } catch (const std::filesystem::filesystem_error& e) {
        // Gives callers one error type for unreadable files; exceptions other than
        // filesystem_error pass through unchanged.
        throw LookupTable::Error(fmt::format("key material: cannot read {}: {}", path.string(), e.code().message()));
    }
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::string text = ReadFile(path);
    // Each char converts modulo 256, so the byte 0xFF becomes 255 even where char is signed.
    return {text.begin(), text.end()};
}

}  // namespace

LookupTable::LookupTable(std::vector<std::uint8_t> light, std::vector<std::uint8_t> dark,
                         const std::vector<std::uint8_t>& pixelBytes, int serverStringIndex1, int serverStringIndex2)
    : cachedLight_(std::move(light)), cachedDark_(std::move(dark)), serverStringIndex1_(serverStringIndex1),
      serverStringIndex2_(serverStringIndex2)
{
    if (cachedLight_.size() < kMinimumTableBytes)
        throw Error(fmt::format("key material: the light table has {} bytes, at least {} are needed",
                                cachedLight_.size(), kMinimumTableBytes));
    if (cachedDark_.size() < kMinimumTableBytes)
        throw Error(fmt::format("key material: the dark table has {} bytes, at least {} are needed",
                                cachedDark_.size(), kMinimumTableBytes));
    std::vector<std::uint8_t> complement(pixelBytes.size());
    // For example, pixel bytes 0, 1, 2 become 255, 254, 253, whose Base64 is "//79".
    for (std::size_t i = 0; i < pixelBytes.size(); ++i) complement[i] = static_cast<std::uint8_t>(255 - pixelBytes[i]);
    cachedPixel_ = engine::crypto::Base64Encode(complement);
    auto check = [&](int index, int length, const char* name) {
        // The sign is tested first, since a negative index would wrap in the cast. With 48 pixel
        // bytes the text has 64 characters, so the first position may be at most 32 and the second
        // at most 48.
        if (index < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > cachedPixel_.size())
            throw Error(fmt::format("key material: {} {} with {} characters does not fit a pixel text of {}", name,
                                    index, length, cachedPixel_.size()));
    };
    check(serverStringIndex1_, 32, "serverStringIndex1");
    check(serverStringIndex2_, 16, "serverStringIndex2");
}

std::shared_ptr<const LookupTable> LookupTable::LoadFromFolder(const std::filesystem::path& folder)
{
    KeysFile keys;
    std::string error;
    auto parsed = engine::json::TryFromJsonText<KeysFile>(ReadFile(folder / "keys.json"), &error);
    if (!parsed) throw Error(fmt::format("key material: {} is not valid: {}", (folder / "keys.json").string(), error));
    keys = *parsed;
    if (keys.serverStringIndex1 < 0 || keys.serverStringIndex2 < 0)
        throw Error(fmt::format("key material: {} lacks serverStringIndex1 or serverStringIndex2",
                                (folder / "keys.json").string()));
    // The order in which the three files are read is unspecified, so with several bad files the
    // one named in the error may vary.
    return std::make_shared<const LookupTable>(ReadBytes(folder / "light.bin"), ReadBytes(folder / "dark.bin"),
                                               ReadBytes(folder / "pixel.bin"), keys.serverStringIndex1,
                                               keys.serverStringIndex2);
}

void LookupTable::Install(std::shared_ptr<const LookupTable> table) { InstalledSlot() = std::move(table); }
std::shared_ptr<const LookupTable> LookupTable::Installed() { return InstalledSlot(); }

void LookupTable::LookUpLight(std::vector<std::uint8_t>& bin, int start, int size) const
{
    LookUp(bin, cachedLight_, start, size);
}

void LookupTable::LookUpDark(std::vector<std::uint8_t>& bin, int start, int size) const
{
    LookUp(bin, cachedDark_, start, size);
}

std::string LookupTable::LookUpPixel(int start, int size) const
{
    if (start < 0 || size < 0 || static_cast<std::size_t>(start) + static_cast<std::size_t>(size) > cachedPixel_.size())
        throw Error("key material: the pixel text is shorter than the position asked");
    return cachedPixel_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(size));
}

void LookupTable::LookUp(std::vector<std::uint8_t>& bin, const std::vector<std::uint8_t>& source, int start, int size)
{
    if (source.empty()) throw Error("key material: a table is empty");
    if (size < 0) throw Error("key material: a negative size");
    const auto length = static_cast<long long>(source.size());
    // The second modulo brings a negative start into the ring: with 256 bytes, -1 becomes 255 and
    // 300 becomes 44.
    const auto from = ((static_cast<long long>(start) % length) + length) % length;
    // Drops the old content of bin, so bin must not be the source itself.
    bin.assign(static_cast<std::size_t>(size), 0);
    for (int i = 0; i < size; ++i) bin[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>((from + i) % length)];
}
