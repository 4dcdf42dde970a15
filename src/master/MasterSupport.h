#pragma once
// The non-generic pieces of the master tables: reading a table file, the cache
// folder, the date rule, the legacy CSV columns. Used by Master and the row
// types; readers of the tables need none of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/DateTime.h"

namespace MasterSupport {

/* FILES */

// A table file larger than this is damaged and not read (tables are
// kilobytes; the cipher's Base64 adds a third).
inline constexpr std::size_t kMaxTableFileBytes = std::size_t{64} << 20;

// The whole file at path, a "file://" address or a plain path, decoded to
// UTF-8: a UTF-8 byte-order mark is dropped, a UTF-16 or UTF-32 mark switches
// the decoding. Any other address scheme is refused (only local files are
// read here). Throws std::runtime_error when the file cannot be read or is
// larger than kMaxTableFileBytes.
std::string ReadText(const std::string& path);
// Decodes file bytes as ReadText does.
std::string DecodeText(std::string_view bytes);
// The plain path of a "file://" address or a plain path; throws for any other scheme.
std::string LocalPath(const std::string& path);
// Whether a local file is at path; false for an address of another scheme.
bool FileExists(const std::string& path);

// The cache folder of the master files, AppFilePathUtility::CacheDataPath's
// Directory: the application's temporary cache folder + "/Data/" (ends with "/").
std::string CacheDirectory();
// The application's built-in data folder (the content folder), no trailing "/".
std::string StreamingAssetPath();

// The plain text of a table file: deciphered under the cache files' item name
// when it deciphers, else the text as read (a plain JSON file).
std::string DecipherOrKeep(std::string text);

/* DOWNLOADED TEXTS */

// The escape rules a table text may come with from the server: every
// backslash starts an escape (\n, \t, \x41, \u3042 and the like; a
// backslash before a non-word character stands for that character; a
// backslash at the very end is dropped). Nullopt when the text holds an escape
// that is not one (\q, \x4, \c1, …). A text without a backslash is itself.
std::optional<std::string> Unescape(std::string_view text);

// Whether a text reads as a JSON array of records (objects).
bool ReadsAsRecordArray(std::string_view text);

/* CONVERSION */

// A date of a table: engine::DateTime::Parse, the one fixed list of forms the
// game reads on every device; an empty or unreadable text gives no value.
std::optional<engine::DateTime> ParseDate(std::string_view text);

/* LEGACY CSV */

// The lines of a text (CR, LF or CR LF end a line; a break at the very end makes no extra line).
std::vector<std::string> SplitLines(std::string_view text);
// The columns of a line split at every ",": no quoting, no trimming, empty columns kept.
std::vector<std::string> SplitColumns(std::string_view line);

// The columns of one CSV line, read by position. Every accessor throws
// std::out_of_range for a missing column and std::invalid_argument for a
// number that does not parse in the field's width.
class Columns {
public:
    explicit Columns(const std::vector<std::string>& data) : data_(data) {}
    std::uint32_t U32(std::size_t k) const;
    std::uint16_t U16(std::size_t k) const;
    std::uint8_t U8(std::size_t k) const;
    std::int32_t I32(std::size_t k) const;
    const std::string& Text(std::size_t k) const;
    // No value when the text is no date (never fails for a present column).
    std::optional<engine::DateTime> Date(std::size_t k) const;
    // A cat-affinity column: true only for the value 1.
    bool LikeFlag(std::size_t k) const { return I32(k) == 1; }
    // "true" or "false" in any letter case.
    bool BoolWord(std::size_t k) const;

private:
    const std::string& At(std::size_t k) const;
    const std::vector<std::string>& data_;
};

}  // namespace MasterSupport
