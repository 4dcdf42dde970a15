#include "engine/crypto/Base64.h"

#include <array>

namespace engine::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two letters for each 12-bit group: one table read writes two characters.
struct PairTable {
    std::array<char, 2 * 4096> letters{};
    constexpr PairTable()
    {
        for (int v = 0; v < 4096; ++v) {
            letters[2 * v] = kAlphabet[v >> 6];
            letters[2 * v + 1] = kAlphabet[v & 63];
        }
    }
};
constexpr PairTable kPairs;

// The value of each letter at each of the four places of a group, already
// shifted into its place of the 24 bits; anything outside the alphabet has
// bit 31 set, so one test of a group's OR finds it.
constexpr std::uint32_t kBad = 0x80000000u;
struct ReverseTables {
    std::array<std::array<std::uint32_t, 256>, 4> at{};
    constexpr ReverseTables()
    {
        for (auto& place : at)
            for (auto& v : place) v = kBad;
        for (std::uint32_t i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(kAlphabet[i]);
            for (int place = 0; place < 4; ++place) at[place][c] = i << (18 - 6 * place);
        }
    }
};
constexpr ReverseTables kReverse;

inline std::uint32_t Letter(std::string_view text, std::size_t i, int place)
{
    return kReverse.at[place][static_cast<unsigned char>(text[i])];
}

}  // namespace

std::string Base64Encode(ByteView data)
{
    std::string out((data.size() + 2) / 3 * 4, '\0');
    char* o = out.data();
    const std::uint8_t* p = data.data();
    const std::uint8_t* const whole = p + data.size() / 3 * 3;
    for (; p != whole; p += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        const char* hi = &kPairs.letters[2 * (v >> 12)];
        const char* lo = &kPairs.letters[2 * (v & 4095)];
        o[0] = hi[0];
        o[1] = hi[1];
        o[2] = lo[0];
        o[3] = lo[1];
    }
    const std::size_t rest = data.size() % 3;
    if (rest != 0) {
        const std::uint32_t v = (std::uint32_t(p[0]) << 16) | (rest == 2 ? std::uint32_t(p[1]) << 8 : 0);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        o[3] = '=';
    }
    return out;
}

namespace {

template <class Buffer>
void DecodeInto(std::string_view text, Buffer& buffer)
{
    if (text.size() % 4 != 0) throw CryptoError("not Base64: the length is not a multiple of four");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    const std::size_t letters = text.size() - padding;
    const std::size_t groups = letters / 4;
    const std::size_t rest = letters % 4;  // 0, 2 or 3: the letters of the padded group
    buffer.resize(groups * 3 + (rest == 0 ? 0 : rest - 1));
    auto* o = reinterpret_cast<std::uint8_t*>(buffer.data());
    for (std::size_t g = 0, i = 0; g < groups; ++g, i += 4, o += 3) {
        const std::uint32_t v =
            Letter(text, i, 0) | Letter(text, i + 1, 1) | Letter(text, i + 2, 2) | Letter(text, i + 3, 3);
        if (v & kBad) throw CryptoError("not Base64: a character outside the alphabet");
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    if (rest != 0) {
        const std::size_t i = groups * 4;
        std::uint32_t v = Letter(text, i, 0) | Letter(text, i + 1, 1) | (rest == 3 ? Letter(text, i + 2, 2) : 0);
        if (v & kBad) throw CryptoError("not Base64: a character outside the alphabet");
        // The bits below the last whole byte must be zero (the one form Encode writes).
        if (v & (rest == 3 ? 0xFFu : 0xFFFFu)) throw CryptoError("not Base64: stray bits before the padding");
        o[0] = static_cast<std::uint8_t>(v >> 16);
        if (rest == 3) o[1] = static_cast<std::uint8_t>(v >> 8);
    }
}

}  // namespace

Bytes Base64Decode(std::string_view text)
{
    Bytes out;
    DecodeInto(text, out);
    return out;
}

void Base64Decode(std::string_view text, std::string& out) { DecodeInto(text, out); }

}  // namespace engine::crypto
