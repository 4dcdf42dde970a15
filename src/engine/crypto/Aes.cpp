/*
 * Encrypts and decrypts with AES-CBC through two OpenSSL contexts per key, one for each direction.
 * The constructor does the costly key set-up, and every operation then goes through Run, which
 * checks the sizes and loads a fresh IV. Encrypt and Decrypt add and remove the padding around the
 * in-place block calls. The free functions reuse one cached object per thread.
 */
#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>

namespace engine::crypto {

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

}  // namespace

// The key copy serves HasKey. A shorter key leaves the array's tail zero, so keySize tells the
// real length.
struct AesCbc::Contexts {
    CtxPtr encrypt;
    CtxPtr decrypt;
    std::array<std::uint8_t, 32> key{};
    std::size_t keySize = 0;
};

namespace {

const EVP_CIPHER* CipherFor(ByteView key)
{
    switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw CryptoError("AES needs a key of 16, 24 or 32 bytes");
    }
}

void CheckIv(ByteView iv)
{
    if (iv.size() != AesCbc::kBlockSize) throw CryptoError("AES needs a 16-byte IV");
}

// Padding is ours (Pkcs7*): OpenSSL then writes exactly what it reads, in place.
CtxPtr MakeContext(const EVP_CIPHER* cipher, ByteView key, int encrypt)
{
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("out of memory");
    // Sets key and direction but no IV, so a context is not ready for data until Run supplies one.
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr, encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        throw CryptoError("cipher set-up failed");
    return ctx;
}

void Run(EVP_CIPHER_CTX* ctx, std::span<std::uint8_t> data, ByteView iv)
{
    CheckIv(iv);
    if (data.size() % AesCbc::kBlockSize != 0)
        throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    // OpenSSL takes the length as an int, so a larger size would not survive the cast below.
    if (data.size() > static_cast<std::size_t>(INT_MAX)) throw CryptoError("text too long");
    // Null cipher and key keep the existing key schedule, and -1 keeps the direction. Setting the
    // IV restarts the chain, so nothing carries over from the previous message.
    if (EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv.data(), -1) != 1) throw CryptoError("cipher set-up failed");
    int written = 0;
    if (EVP_CipherUpdate(ctx, data.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
        static_cast<std::size_t>(written) != data.size())
        throw CryptoError("cipher failed");
}

}  // namespace

AesCbc::AesCbc(ByteView key) : contexts_(std::make_unique<Contexts>())
{
    const EVP_CIPHER* cipher = CipherFor(key);
    contexts_->encrypt = MakeContext(cipher, key, 1);
    contexts_->decrypt = MakeContext(cipher, key, 0);
    std::copy(key.begin(), key.end(), contexts_->key.begin());
    contexts_->keySize = key.size();
}

// Defaulted here, where Contexts is complete, because unique_ptr needs the full type to delete it.
AesCbc::~AesCbc() = default;
AesCbc::AesCbc(AesCbc&&) noexcept = default;
AesCbc& AesCbc::operator=(AesCbc&&) noexcept = default;

bool AesCbc::HasKey(ByteView key) const
{
    // The size is compared first, which also keeps memcmp inside both buffers.
    return key.size() == contexts_->keySize && std::memcmp(key.data(), contexts_->key.data(), key.size()) == 0;
}

// The reference holds until this thread asks for a different key, which destroys the old object.
// Alternating between two keys repeats the set-up on each call.
AesCbc& AesCbc::ForKey(ByteView key)
{
    thread_local std::optional<AesCbc> last;
    if (!last || !last->HasKey(key)) last.emplace(key);
    return *last;
}

void AesCbc::EncryptBlocks(std::span<std::uint8_t> data, ByteView iv) { Run(contexts_->encrypt.get(), data, iv); }
void AesCbc::DecryptBlocks(std::span<std::uint8_t> data, ByteView iv) { Run(contexts_->decrypt.get(), data, iv); }

Bytes AesCbc::Encrypt(ByteView plain, ByteView iv)
{
    CheckIv(iv);
    // 20 plain bytes become 32, with twelve bytes of value 12; 16 also become 32, with a full
    // block of padding.
    Bytes out(Pkcs7PaddedSize(plain.size(), kBlockSize));
    std::copy(plain.begin(), plain.end(), out.begin());
    Pkcs7Pad(out, plain.size());
    EncryptBlocks(out, iv);
    return out;
}

Bytes AesCbc::Decrypt(ByteView cipher, ByteView iv)
{
    CheckIv(iv);
    // Empty input is refused because padded text has at least one block.
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    Bytes out(cipher.begin(), cipher.end());
    DecryptBlocks(out, iv);
    // The last byte gives the cut: 32 bytes ending in twelve 12s shrink to 20. Invalid padding
    // throws.
    out.resize(Pkcs7PlainSize(out, kBlockSize));
    return out;
}

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv) { return AesCbc::ForKey(key).Encrypt(plain, iv); }
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv) { return AesCbc::ForKey(key).Decrypt(cipher, iv); }

}  // namespace engine::crypto
