#pragma once
// MD5 and SHA-1 digests (OpenSSL).
//
//   auto d = engine::crypto::Md5(engine::crypto::AsBytes("name"));   // 16 bytes
//   std::string hex = engine::crypto::ToHex(d);

#include <array>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

std::array<std::uint8_t, 16> Md5(ByteView data);
std::array<std::uint8_t, 20> Sha1(ByteView data);

}  // namespace engine::crypto
