#include "engine/crypto/Digest.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::crypto {
namespace {

// The algorithm is fetched once and each thread keeps one context: a digest
// of a short text then costs the hashing alone.
struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Fetched once (the first call) and kept for the program's life.
EVP_MD* Fetched(const char* name)
{
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md) throw CryptoError("digest not available");
    return md;
}

const EVP_MD* Md5Algorithm()
{
    static const std::unique_ptr<EVP_MD, MdFree> md(Fetched("MD5"));
    return md.get();
}

const EVP_MD* Sha1Algorithm()
{
    static const std::unique_ptr<EVP_MD, MdFree> md(Fetched("SHA1"));
    return md.get();
}

template <std::size_t N>
std::array<std::uint8_t, N> DigestWith(const EVP_MD* md, ByteView data)
{
    thread_local std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx) throw CryptoError("out of memory");
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != N)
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

std::array<std::uint8_t, 16> Md5(ByteView data) { return DigestWith<16>(Md5Algorithm(), data); }
std::array<std::uint8_t, 20> Sha1(ByteView data) { return DigestWith<20>(Sha1Algorithm(), data); }

}  // namespace engine::crypto
