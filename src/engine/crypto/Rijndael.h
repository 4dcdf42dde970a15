#pragma once
// Rijndael, the block cipher of which AES is the 128-bit-block subset, with
// 128-, 192- or 256-bit blocks and keys, and CBC with PKCS7 padding over it.
//
// One code path serves every block size; at 128-bit blocks it equals AES
// (tests check it against OpenSSL). Prefer engine/crypto/Aes.h for AES itself:
// OpenSSL's is faster. This one exists for the wider blocks, which common
// libraries lack.
//
//   auto c = engine::crypto::RijndaelCbcEncrypt(plain, key32, iv32);  // 256-bit blocks
//   auto p = engine::crypto::RijndaelCbcDecrypt(c, key32, iv32);      // CryptoError on bad padding

#include <array>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class Rijndael {
public:
    // key: 16, 24 or 32 bytes; blockSize: 16, 24 or 32. Throws CryptoError otherwise.
    Rijndael(ByteView key, std::size_t blockSize);

    std::size_t BlockSize() const { return static_cast<std::size_t>(nb_) * 4; }
    // The calling thread's cipher for key and block size, made on the first call and kept
    // while the thread goes on asking for the same ones (the reference holds until then).
    static const Rijndael& ForKey(ByteView key, std::size_t blockSize);
    bool HasKey(ByteView key, std::size_t blockSize) const;

    // One block of BlockSize() bytes; in and out may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC over data in place; data.size() is a whole number of blocks, iv one block.
    void EncryptBlocks(std::span<std::uint8_t> data, ByteView iv) const;
    void DecryptBlocks(std::span<std::uint8_t> data, ByteView iv) const;

private:
    std::array<std::uint8_t, 32> key_{};
    std::size_t keySize_ = 0;
    int nb_;  // block words
    int nr_;  // rounds
    std::array<std::uint32_t, 120> ek_{};  // encryption round keys
    std::array<std::uint32_t, 120> dk_{};  // decryption round keys (equivalent inverse cipher)
};

// CBC with PKCS7 padding; the block size is the IV's length.
Bytes RijndaelCbcEncrypt(ByteView plain, ByteView key, ByteView iv);
// Throws CryptoError on a length that is no whole number of blocks or on bad padding.
Bytes RijndaelCbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

}  // namespace engine::crypto
