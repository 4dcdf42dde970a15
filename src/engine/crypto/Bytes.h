#pragma once
// Byte buffers of the crypto layer and its one error type.
//
// Every function of engine/crypto reports a failure (bad length, bad padding,
// text that is not Base64, a failing library call) as a CryptoError; none logs.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a text (UTF-8 stays as it is) and back.
inline ByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string AsText(ByteView bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Lower-case hexadecimal, two digits a byte.
std::string ToHex(ByteView bytes);

// PKCS7 padding of the CBC modes: 1 to `block` bytes, each holding their count.
inline std::size_t Pkcs7PaddedSize(std::size_t plainSize, std::size_t block)
{
    return plainSize + (block - plainSize % block);
}
// Fills data[plainSize, data.size()) with the padding (data.size() is Pkcs7PaddedSize(plainSize, block)).
inline void Pkcs7Pad(std::span<std::uint8_t> data, std::size_t plainSize)
{
    const auto padding = static_cast<std::uint8_t>(data.size() - plainSize);
    for (std::size_t i = plainSize; i < data.size(); ++i) data[i] = padding;
}
// The length of the plain text before the padding; CryptoError when the padding is not valid.
inline std::size_t Pkcs7PlainSize(ByteView data, std::size_t block)
{
    if (data.empty() || data.size() % block != 0)
        throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    const std::uint8_t padding = data.back();
    bool good = padding >= 1 && padding <= block;
    for (std::size_t i = 0; good && i < padding; ++i) good = data[data.size() - 1 - i] == padding;
    if (!good) throw CryptoError("bad padding (wrong key or damaged text)");
    return data.size() - padding;
}

}  // namespace engine::crypto
