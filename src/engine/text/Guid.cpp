/*
 * Makes random 128-bit identifiers and converts them to and from hexadecimal text. Parse and
 * Format share one layout: bytes in array order, high digit first, with hyphens before bytes 4, 6,
 * 8 and 10.
 */
#include "engine/text/Guid.h"

#include "engine/crypto/SecureRandom.h"

namespace engine {
namespace {

// -1 marks a non-digit, including a hyphen in the wrong place.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Format(const std::array<std::uint8_t, 16>& bytes, bool hyphens)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

Guid Guid::NewGuid()
{
    std::array<std::uint8_t, 16> bytes{};
    crypto::SecureRandomFill(bytes);
    // Only the high four bits are replaced: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text)
{
    // The length alone selects the form, and it keeps every index below in range.
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    if (hyphenated && (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        // Steps over the hyphen checked above: before byte 4, `at` goes from 8 to 9.
        if (hyphenated && (i == 4 || i == 6 || i == 8 || i == 10)) ++at;
        int hi = HexValue(text[at]), lo = HexValue(text[at + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        at += 2;
    }
    return Guid(bytes);
}

std::string Guid::ToString() const { return Format(bytes_, true); }
std::string Guid::ToStringN() const { return Format(bytes_, false); }

}  // namespace engine
