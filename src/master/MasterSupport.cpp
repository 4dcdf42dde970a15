/*
 * Supplies the functions beneath Master's loads and lookups: reading a table file, bringing its
 * bytes to UTF-8, deciphering it, and splitting and converting legacy CSV. A cache load passes
 * through ReadText and DecipherOrKeep before the JSON parse. The CSV load passes through ReadText,
 * SplitLines and SplitColumns, and a row's Mapping then takes typed values from Columns. Unusable
 * paths, missing columns and bad numbers throw, which ends a load before Items is replaced.
 * Unescape instead reports malformed input with an empty optional.
 */
#include "master/MasterSupport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "master/DownloadMasterFlow.h"
#include "master/Master.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/PathInfo.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <nlohmann/json.hpp>

namespace MasterSupport {

std::string LookupMessage(const char* fileName, const std::string& what, std::size_t matches, bool loaded)
{
    // Tested first because a table without rows in memory also counts 0 matches and would
    // otherwise be reported as lacking the row.
    if (!loaded) return fmt::format("マスターデータ {0} は読み込まれていません ({1})", fileName, what);
    if (matches == 0) return fmt::format("マスターデータ {0} に {1} の行がありません", fileName, what);
    return fmt::format("マスターデータ {0} に {1} の行が {2} 行あります", fileName, what, matches);
}

void LogLookupMiss(const char* fileName, const std::string& what, std::size_t matches, bool loaded)
{
    engine::Log::Warning("{0}", LookupMessage(fileName, what, matches, loaded));
}

namespace {

void AppendUtf8(std::string& out, char32_t c)
{
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they become U+FFFD and the
    // appended bytes stay well formed. As an example of the three-byte case, U+3042 gives E3 81
    // 82.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Going through unsigned char keeps bytes from 80 up positive; a sign-extended char would spoil
// the shifts and ORs of the callers.
unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    auto unit = [&](std::size_t i) {
        return bigEndian ? (Byte(bytes, i) << 8 | Byte(bytes, i + 1)) : (Byte(bytes, i + 1) << 8 | Byte(bytes, i));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // The bound makes sure both bytes of the next unit exist. If that unit is no low
        // surrogate, i stays put, so the high one becomes U+FFFD and the next unit is decoded on
        // its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    // A last byte without its partner leaves one U+FFFD instead of vanishing silently.
    if (bytes.size() % 2) AppendUtf8(out, 0xFFFD);
    return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian)
{
    std::string out;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        char32_t c =
            bigEndian
                ? (Byte(bytes, i) << 24 | Byte(bytes, i + 1) << 16 | Byte(bytes, i + 2) << 8 | Byte(bytes, i + 3))
                : (Byte(bytes, i + 3) << 24 | Byte(bytes, i + 2) << 16 | Byte(bytes, i + 1) << 8 | Byte(bytes, i));
        AppendUtf8(out, c);
    }
    // One to three leftover bytes together give a single U+FFFD.
    if (bytes.size() % 4) AppendUtf8(out, 0xFFFD);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

template <typename T>
T ParseNumber(const std::string& text)
{
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: from_chars stops at the first foreign character, so "5 "
    // fails on the end test, and " 5" or "+5" fails at once. A value too wide for T, such as "256"
    // for eight bits, sets error, and so does "-1" for an unsigned T.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::invalid_argument(fmt::format("\"{0}\" is no number of this width", text));
    return value;
}

}  // namespace

// Picks the decoder by the byte order mark and strips the mark. Bytes without a known mark are
// returned unchanged, with no check that they are UTF-8.
std::string DecodeText(std::string_view bytes)
{
    using namespace std::string_view_literals;
    // UTF-32 LE before UTF-16 LE: its mark begins with FF FE too.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

std::string LocalPath(const std::string& path)
{
    if (StartsWith(path, "file://")) return path.substr(7);
    if (path.find("://") != std::string::npos)
        throw std::runtime_error("マスターデータはローカルファイルからのみ読み込みます: " + path);
    return path;
}

bool FileExists(const std::string& path)
{
    // An address of another scheme (http, https) names no local file.
    if (!StartsWith(path, "file://") && path.find("://") != std::string::npos) return false;
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception, and a directory also gives false. The scheme test above has to come first, since
    // LocalPath throws for other schemes.
    return std::filesystem::is_regular_file(LocalPath(path), error);
}

std::string ReadText(const std::string& path)
{
    std::string local = LocalPath(path);
    std::string bytes;
    try {
        bytes = engine::files::ReadWholeFile(local, kMaxTableFileBytes);
    } catch (const std::filesystem::filesystem_error& e) {
        // Exceeding the size limit gets its own message; other filesystem errors are reported as a
        // file that can't be opened. Exceptions of other types pass through untranslated.
        if (e.code() == std::errc::file_too_large)
            throw std::runtime_error(fmt::format("マスターデータのファイルが大きすぎます ({0} バイトまで): {1}",
                                                 kMaxTableFileBytes, local));
        throw std::runtime_error("マスターデータのファイルを開けません: " + local);
    }
    // The usual file (UTF-8, with or without its mark) stays in the buffer it was read into.
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) {
        bytes.erase(0, 3);
        return bytes;
    }
    // The UTF-32 little-endian mark needs no test of its own here, because it starts with FF FE
    // and so reaches DecodeText, which tells the two apart.
    if (!StartsWith(bytes, "\xFF\xFE"sv) && !StartsWith(bytes, "\xFE\xFF"sv) && !StartsWith(bytes, "\x00\x00\xFE\xFF"sv))
        return bytes;
    return DecodeText(bytes);
}

// The cache loads append the hashed file name straight to this value, adding no separator between
// them.
std::string CacheDirectory() { return AppFilePathUtility::CacheDataPath().Directory; }

std::string StreamingAssetPath()
{
    // Trailing slashes are removed because masterPath brings its own leading one; a path that is
    // just "/" is kept.
    std::string path = engine::Application::StreamingAssetsPath().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string DecipherOrKeep(std::string text)
{
    try {
        return Encryptor::DecryptWithKey(DownloadMasterFlow::serializerName, text);
    } catch (...) {
        // Not enciphered (a plain JSON file), or damaged: the text as read is
        // parsed and a damaged one then fails there.
        return text;
    }
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Letters, decimal digits, connector punctuation and non-spacing marks.
bool IsWordCharacter(UChar32 c)
{
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
        case U_NON_SPACING_MARK:
            return true;
        default:
            return false;
    }
}

// The character of a one-letter escape (\n and the like), or 0.
char32_t SimpleEscape(char e)
{
    // Returning 0 for "no such escape" is unambiguous since none of these letters stands for NUL;
    // \0 is left to the octal branch of Unescape.
    switch (e) {
        case 'a':
            return 0x07;
        case 'b':
            return 0x08;
        case 't':
            return 0x09;
        case 'r':
            return 0x0D;
        case 'v':
            return 0x0B;
        case 'f':
            return 0x0C;
        case 'n':
            return 0x0A;
        case 'e':
            return 0x1B;
        default:
            return 0;
    }
}

// Reads n hex digits at text[i]; -1 when there are fewer.
long HexDigits(std::string_view text, std::size_t i, int n)
{
    // The length is checked before any digit is read, so an escape cut off by the end of the text
    // is refused, not read past it. At most four digits are asked for, so value stays within
    // 0xFFFF.
    if (i + static_cast<std::size_t>(n) > text.size()) return -1;
    long value = 0;
    for (int k = 0; k < n; ++k) {
        int digit = HexValue(text[i + static_cast<std::size_t>(k)]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

// Resolves backslash escapes in one pass, copying other bytes as they are. Malformed hex or
// control escapes, and a backslash before a word character with no meaning here, such as \q, give
// nullopt for the whole text.
std::optional<std::string> Unescape(std::string_view text)
{
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    // Zero can mean "none waiting" because a high surrogate is at least 0xD800. Whatever is
    // written next must flush it first, so that an unpaired half shows as U+FFFD in its proper
    // place.
    char32_t pendingHigh = 0;  // a \u high surrogate waiting for its low half
    auto flushHigh = [&] {
        if (pendingHigh) AppendUtf8(out, 0xFFFD);
        pendingHigh = 0;
    };
    auto put = [&](char32_t c) {
        flushHigh();
        AppendUtf8(out, c);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\\') {
            flushHigh();
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i == text.size()) break;  // a backslash at the end is dropped
        char e = text[i];
        if (char32_t control = SimpleEscape(e)) {
            put(control);
            ++i;
            continue;
        }
        switch (e) {
            case 'x': {
                long v = HexDigits(text, i + 1, 2);
                if (v < 0) return std::nullopt;
                // The two digits name a code point, not a raw byte: \x41 gives "A", while \xE3
                // gives U+00E3, written as C3 A3.
                put(static_cast<char32_t>(v));
                i += 3;
                continue;
            }
            case 'u': {
                long v = HexDigits(text, i + 1, 4);
                if (v < 0) return std::nullopt;
                i += 5;
                char32_t unit = static_cast<char32_t>(v);
                if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHigh) {
                    char32_t high = pendingHigh;
                    pendingHigh = 0;
                    AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                } else if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // With two high halves in a row, the first can no longer be paired and becomes
                    // U+FFFD; the second starts waiting.
                    flushHigh();
                    pendingHigh = unit;
                } else {
                    put(unit);  // a lone low surrogate becomes U+FFFD
                }
                continue;
            }
            case 'c': {
                if (i + 1 >= text.size()) return std::nullopt;
                char x = text[i + 1];
                if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
                // After upper-casing, only "@" to "_" are accepted and map to 0 to 31, so \cA and
                // \ca both give 1.
                if (x < 0x40 || x > 0x5F) return std::nullopt;
                put(static_cast<char32_t>(x - 0x40));
                i += 2;
                continue;
            }
            default:
                break;
        }
        // Takes up to three octal digits: \101 gives 65, and in \1012 the final 2 stays ordinary
        // text. The remainder keeps the low eight bits, so \777 (511) becomes 255.
        if (e >= '0' && e <= '7') {
            int value = 0;
            int digits = 0;
            while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                value = value * 8 + (text[i] - '0');
                ++i;
                ++digits;
            }
            put(static_cast<char32_t>(value % 256));
            continue;
        }
        // Any other character: itself when it is no word character.
        UChar32 cp = 0;
        std::int32_t at = static_cast<std::int32_t>(i);
        // U8_NEXT moves at past the whole character, so an escaped multi-byte punctuation mark is
        // copied complete. It sets cp negative for a broken sequence.
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), at, static_cast<std::int32_t>(text.size()), cp);
        if (cp < 0) return std::nullopt;  // not UTF-8
        if (IsWordCharacter(cp)) return std::nullopt;
        flushHigh();
        out.append(text.substr(i, static_cast<std::size_t>(at) - i));
        i = static_cast<std::size_t>(at);
    }
    flushHigh();
    return out;
}

// Checks only the outer shape, not the keys of the records. Text that fails to parse gives false
// without an exception, and an empty array gives true.
bool ReadsAsRecordArray(std::string_view text)
{
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return false;
    for (const auto& element : j)
        if (!element.is_object()) return false;
    return true;
}

std::optional<engine::DateTime> ParseDate(std::string_view text) { return engine::DateTime::Parse(text); }

// CR, LF and CR LF each end a line, and a final line break adds no empty line. Empty lines in
// between are kept: "a\r\n\r\nb" gives "a", "" and "b". In a CSV load such a line becomes one
// empty column, which the number readers refuse.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Each comma separates, as quotes have no special meaning, so a text column can't contain one.
// Empty columns are kept: "a,,b" gives three and "a," gives two; an empty line gives one.
std::vector<std::string> SplitColumns(std::string_view line)
{
    std::vector<std::string> columns;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            columns.emplace_back(line.substr(start));
            return columns;
        }
        columns.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

const std::string& Columns::At(std::size_t k) const
{
    // A short line throws here instead of reading past the vector; through Mapping that fails the
    // whole CSV load.
    if (k >= data_.size())
        throw std::out_of_range(fmt::format("CSV の列 {0} がありません (列数 {1})", k, data_.size()));
    return data_[k];
}

std::uint32_t Columns::U32(std::size_t k) const { return ParseNumber<std::uint32_t>(At(k)); }
std::uint16_t Columns::U16(std::size_t k) const { return ParseNumber<std::uint16_t>(At(k)); }
std::uint8_t Columns::U8(std::size_t k) const { return ParseNumber<std::uint8_t>(At(k)); }
std::int32_t Columns::I32(std::size_t k) const { return ParseNumber<std::int32_t>(At(k)); }
const std::string& Columns::Text(std::size_t k) const { return At(k); }
std::optional<engine::DateTime> Columns::Date(std::size_t k) const { return ParseDate(At(k)); }

bool Columns::BoolWord(std::size_t k) const
{
    // Works on a copy because At returns a reference to the caller's column. Case is ignored, so
    // "TRUE" passes, but "1", "0" and an empty column throw.
    std::string word = At(k);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "true") return true;
    if (word == "false") return false;
    throw std::invalid_argument(fmt::format("\"{0}\" is no boolean word", At(k)));
}

}  // namespace MasterSupport
