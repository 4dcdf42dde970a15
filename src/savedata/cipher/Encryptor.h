#pragma once
// The string cipher of server bodies, save files and cached master data: a
// text becomes the Base64 of its Rijndael-CBC cipher text (PKCS7 padding) and
// back. The block size is the IV's length.
//
// Two key kinds, both cut from the installed LookupTable on every call:
//   server string  IV = 16 pixel-text characters from serverStringIndex2,
//                  key = 32 from serverStringIndex1: AES-256 (OpenSSL)
//   item name      start = first byte of MD5(item name); IV = 32 light-table
//                  bytes and key = 32 dark-table bytes from start, read as a
//                  ring: Rijndael with 256-bit blocks (engine/crypto/Rijndael.h)
//
// Every failure (no table installed, bad Base64, bad padding from a wrong key
// or a damaged text, a bad key length) is an engine::crypto::CryptoError; the
// callers turn it into their own fallback. Nothing here logs.
// Deciphering gives the whole plain text, line breaks included; an empty
// plain text gives the empty text. A leading byte-order mark is dropped.

#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

class Encryptor {
public:
    // Length in bytes of the item-name IV and key.
    static constexpr int sizeInByte = 32;

    /* THE TWO KINDS */
    static std::string EncryptServerString(std::string_view src);
    static std::string DecryptServerString(std::string_view src);
    // (The second argument carries the plain text.)
    static std::string EncryptWithKey(std::string_view itemKey, std::string_view cipher);
    static std::string DecryptWithKey(std::string_view itemKey, std::string_view cipher);

    /* PARTS */
    static std::string Encrypt(std::string_view text, engine::crypto::ByteView iv, engine::crypto::ByteView key);
    static std::string Decrypt(std::string_view cipher, engine::crypto::ByteView iv, engine::crypto::ByteView key);
    // The item-name IV and key.
    static void LookUpParameters(std::string_view itemKey, engine::crypto::Bytes& iv, engine::crypto::Bytes& key);
    // Positions of the server key and IV in the pixel text (from the installed key material).
    static int serverStringIndex1();
    static int serverStringIndex2();
    // A fresh random IV and key of the item-name form (32 bytes each).
    static void Generate(engine::crypto::Bytes& iv, engine::crypto::Bytes& key);
};
