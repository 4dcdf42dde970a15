#pragma once
// AES in CBC mode with PKCS7 padding, through OpenSSL.
//
// The key is 16, 24 or 32 bytes (AES-128/192/256), the IV 16 bytes. Decrypting
// a text whose length is not a whole number of blocks, or whose last block
// carries no valid padding (wrong key or IV, damaged text), is a CryptoError.

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView iv);
Bytes AesCbcDecrypt(ByteView cipher, ByteView key, ByteView iv);

}  // namespace engine::crypto
