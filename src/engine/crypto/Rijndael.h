#pragma once
// Rijndael, the block cipher of which AES is the 128-bit-block subset, with
// 128-, 192- or 256-bit blocks and keys, and CBC with PKCS7 padding over it.
//
// Two code paths: a portable one (round tables, every block size) and, where
// the processor has AES instructions, one built on them for 128- and 256-bit
// blocks (the wider block runs as two AES states whose bytes are blended and
// shuffled before each round, so that the AES row shift becomes Rijndael's).
// The fastest path is chosen at run time; both give the same bytes, and at
// 128-bit blocks they equal AES (tests check both against OpenSSL and an
// independent implementation). Prefer engine/crypto/Aes.h for AES itself.
//
//   auto c = engine::crypto::RijndaelCbcEncrypt(plain, key32, iv32);  // 256-bit blocks
//   auto p = engine::crypto::RijndaelCbcDecrypt(c, key32, iv32);      // CryptoError on bad padding

#include <array>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

class Rijndael {
public:
    enum class Path {
        Fastest,   // AES instructions where the processor has them and the block is 128 or 256 bits
        Portable,  // round tables only
    };

    // key: 16, 24 or 32 bytes; blockSize: 16, 24 or 32. Throws CryptoError otherwise.
    // Both key schedules are made here, once.
    Rijndael(ByteView key, std::size_t blockSize, Path path = Path::Fastest);

    // Whether this processor has the AES instructions the fast path needs.
    static bool CpuHasAesInstructions();
    bool UsesAesInstructions() const { return aesInstructions_; }

    // The calling thread's cipher (fastest path) for key and block size, made on the first
    // call and kept while the thread goes on asking for the same ones (the reference holds until then).
    static const Rijndael& ForKey(ByteView key, std::size_t blockSize);
    bool HasKey(ByteView key, std::size_t blockSize) const;

    std::size_t BlockSize() const { return static_cast<std::size_t>(nb_) * 4; }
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
    bool aesInstructions_ = false;
    std::array<std::uint32_t, 120> ek_{};  // encryption round keys
    std::array<std::uint32_t, 120> dk_{};  // decryption round keys (equivalent inverse cipher)
    // The same as bytes in block order, as the AES instructions read them.
    alignas(16) std::array<std::uint8_t, 480> ekBytes_{};
    alignas(16) std::array<std::uint8_t, 480> dkBytes_{};
};

// CBC with PKCS7 padding; the block size is the IV's length.
Bytes RijndaelCbcEncrypt(ByteView plain, ByteView key, ByteView iv);
// Throws CryptoError on a length that is no whole number of blocks or on bad padding.
Bytes RijndaelCbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

}  // namespace engine::crypto
