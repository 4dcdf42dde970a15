/*
 * Fills buffers from OpenSSL's RAND_bytes; the allocating form goes through the span form, so both
 * share its checks.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <climits>

namespace engine::crypto {

void SecureRandomFill(std::span<std::uint8_t> out)
{
    // RAND_bytes takes an int length, so a larger size would not survive the cast below.
    if (out.size() > static_cast<std::size_t>(INT_MAX)) throw CryptoError("too many random bytes asked");
    if (!out.empty() && RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
        throw CryptoError("the secure random source failed");
}

Bytes SecureRandomBytes(std::size_t n)
{
    Bytes out(n);
    SecureRandomFill(out);
    return out;
}

}  // namespace engine::crypto
