#pragma once
// Bytes from the operating system's secure random source (OpenSSL RAND_bytes).
// For identities and keys; never a seeded or library-default generator.

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// n random bytes; throws CryptoError when the source fails.
Bytes SecureRandomBytes(std::size_t n);
void SecureRandomFill(std::span<std::uint8_t> out);

}  // namespace engine::crypto
