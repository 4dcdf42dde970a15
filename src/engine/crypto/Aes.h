#pragma once
// AES in CBC mode with PKCS7 padding, through OpenSSL.
//
// The key is 16, 24 or 32 bytes (AES-128/192/256), the IV 16 bytes. Decrypting
// a text whose length is not a whole number of blocks, or whose last block
// carries no valid padding (wrong key or IV, damaged text), is a CryptoError.
//
// AesCbc holds one key's OpenSSL contexts (and with them the key schedules),
// made once; each call only sets the IV. One object serves one thread at a
// time; AesCbc::ForKey gives the calling thread's object for a key, kept while
// the thread goes on using that key (the free functions use it).
//
//   auto& aes = engine::crypto::AesCbc::ForKey(key32);
//   aes.EncryptBlocks(buffer, iv);   // in place, whole blocks, no padding

#include <memory>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class AesCbc {
public:
    static constexpr std::size_t kBlockSize = 16;

    explicit AesCbc(ByteView key);
    ~AesCbc();
    AesCbc(AesCbc&&) noexcept;
    AesCbc& operator=(AesCbc&&) noexcept;

    // The calling thread's object for key (made on the first call, replaced when the key changes).
    static AesCbc& ForKey(ByteView key);
    bool HasKey(ByteView key) const;

    // CBC over data in place; data.size() is a whole number of blocks.
    void EncryptBlocks(std::span<std::uint8_t> data, ByteView iv);
    void DecryptBlocks(std::span<std::uint8_t> data, ByteView iv);

    // With PKCS7 padding.
    Bytes Encrypt(ByteView plain, ByteView iv);
    Bytes Decrypt(ByteView cipher, ByteView iv);

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
};

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv);
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

}  // namespace engine::crypto
