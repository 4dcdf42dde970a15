#pragma once
// The key material of the string cipher: two byte tables (light and dark) and
// the pixel text, with the two positions of the server key inside it.
//
// The material is read at start from a folder (engine::Application::
// KeyMaterialPath(); tools/keygen makes one from a seed):
//   light.bin  dark.bin  the raw bytes of the light and dark tables
//   pixel.bin            raw bytes; each is complemented (255 - b) and the
//                        result's Base64 is the pixel text
//   keys.json            {"serverStringIndex1": N, "serverStringIndex2": M}
// The local game server reads the same folder, so both sides speak the same
// cipher. The table is installed once (Install) and read by Encryptor.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class LookupTable {
public:
    // Every fault of the material: a missing file, a short table, a bad position.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Light and dark tables need at least this many bytes (one per start position).
    static constexpr std::size_t kMinimumTableBytes = 256;
    // A file of the material larger than this is refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    /* MAKING */
    // Throws Error when a table is short or a server position does not fit the pixel text.
    LookupTable(std::vector<std::uint8_t> light, std::vector<std::uint8_t> dark,
                const std::vector<std::uint8_t>& pixelBytes, int serverStringIndex1, int serverStringIndex2);
    // Reads the four files of folder; throws Error with the file and the fault.
    static std::shared_ptr<const LookupTable> LoadFromFolder(const std::filesystem::path& folder);

    /* THE INSTALLED TABLE */
    static void Install(std::shared_ptr<const LookupTable> table);
    // The installed table, or null.
    static std::shared_ptr<const LookupTable> Installed();

    /* READING */
    // bin = size bytes of the table read as a ring from start (taken modulo its length).
    void LookUpLight(std::vector<std::uint8_t>& bin, int start, int size) const;
    void LookUpDark(std::vector<std::uint8_t>& bin, int start, int size) const;
    // The size characters of the pixel text from start; throws Error when they run past its end.
    std::string LookUpPixel(int start, int size) const;
    // bin = size bytes of source from start, going on at its first byte after the last;
    // throws Error for an empty source or a negative size.
    static void LookUp(std::vector<std::uint8_t>& bin, const std::vector<std::uint8_t>& source, int start, int size);

    const std::vector<std::uint8_t>& cachedLight() const { return cachedLight_; }
    const std::vector<std::uint8_t>& cachedDark() const { return cachedDark_; }
    const std::string& cachedPixel() const { return cachedPixel_; }
    int serverStringIndex1() const { return serverStringIndex1_; }
    int serverStringIndex2() const { return serverStringIndex2_; }

private:
    std::vector<std::uint8_t> cachedLight_;
    std::vector<std::uint8_t> cachedDark_;
    std::string cachedPixel_;
    int serverStringIndex1_;
    int serverStringIndex2_;
};
