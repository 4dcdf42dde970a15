#include "engine/crypto/Digest.h"

#include <openssl/evp.h>

namespace engine::crypto {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> DigestWith(const EVP_MD* md, ByteView data)
{
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1 || length != N)
        throw CryptoError("digest failed");
    return out;
}

}  // namespace

std::string ToHex(ByteView bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::array<std::uint8_t, 16> Md5(ByteView data) { return DigestWith<16>(EVP_md5(), data); }
std::array<std::uint8_t, 20> Sha1(ByteView data) { return DigestWith<20>(EVP_sha1(), data); }

}  // namespace engine::crypto
