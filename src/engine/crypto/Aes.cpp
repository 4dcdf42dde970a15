#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const EVP_CIPHER* CipherFor(ByteView key, ByteView iv)
{
    if (iv.size() != 16) throw CryptoError("AES needs a 16-byte IV");
    switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw CryptoError("AES needs a key of 16, 24 or 32 bytes");
    }
}

Bytes Run(ByteView input, ByteView key, ByteView iv, bool encrypt)
{
    const EVP_CIPHER* cipher = CipherFor(key, iv);
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) throw CryptoError("text too long");
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("out of memory");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError("cipher set-up failed");
    Bytes out(input.size() + 16);
    int written = 0;
    int final = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError("cipher failed");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final) != 1)
        throw CryptoError(encrypt ? "cipher failed" : "bad padding or length (wrong key or damaged text)");
    out.resize(static_cast<std::size_t>(written + final));
    return out;
}

}  // namespace

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv) { return Run(plain, key, iv, true); }
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv) { return Run(cipher, key, iv, false); }

}  // namespace engine::crypto
