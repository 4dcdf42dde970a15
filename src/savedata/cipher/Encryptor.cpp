/*
 * Pads, enciphers and Base64-encodes text, and reverses those steps. Key and IV come from the
 * installed lookup table, found through a hash of the item name for save files and at two stored
 * positions for server strings. Those paths throw CryptoError while no table is installed;
 * Encrypt, Decrypt and Generate themselves do not need one.
 */
#include "savedata/cipher/Encryptor.h"

#include <cstring>
#include <span>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"
#include "engine/crypto/SecureRandom.h"
#include "savedata/cipher/LookupTable.h"

using engine::crypto::ByteView;
using engine::crypto::Bytes;
using engine::crypto::CryptoError;

namespace {

std::shared_ptr<const LookupTable> Table()
{
    auto table = LookupTable::Installed();
    if (!table) throw CryptoError("no key material is installed");
    return table;
}

// The server key and IV are read in place from the pixel text (the table checked both fit when it was made).
struct ServerParameters {
    // Must stay the first member: key and iv are initialized from it in declaration order, and it
    // keeps alive the text they point into.
    std::shared_ptr<const LookupTable> table = Table();
    ByteView key = Cut(table->serverStringIndex1(), 32);
    ByteView iv = Cut(table->serverStringIndex2(), 16);

    ByteView Cut(int at, std::size_t length) const
    {
        return engine::crypto::AsBytes(std::string_view(table->cachedPixel()).substr(static_cast<std::size_t>(at), length));
    }
};

}  // namespace

// One buffer each way: the plain text is padded and enciphered in place, then
// Base64-encoded; the Base64 is decoded into the result text and deciphered there.
std::string Encryptor::Encrypt(std::string_view text, ByteView iv, ByteView key)
{
    // The IV length sets the block size and so the cipher: AES has only 16-byte blocks, so 24 and
    // 32 go to Rijndael.
    const std::size_t block = iv.size();
    if (block != 16 && block != 24 && block != 32) throw CryptoError("Rijndael needs a block of 16, 24 or 32 bytes");
    // Padding adds at least one byte: with 16-byte blocks, 20 bytes of text become 32, and so do
    // 16.
    Bytes buffer(engine::crypto::Pkcs7PaddedSize(text.size(), block));
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!text.empty()) std::memcpy(buffer.data(), text.data(), text.size());
    engine::crypto::Pkcs7Pad(buffer, text.size());
    if (block == 16)
        engine::crypto::AesCbc::ForKey(key).EncryptBlocks(buffer, iv);
    else
        engine::crypto::Rijndael::ForKey(key, block).EncryptBlocks(buffer, iv);
    return engine::crypto::Base64Encode(buffer);
}

std::string Encryptor::Decrypt(std::string_view cipher, ByteView iv, ByteView key)
{
    const std::size_t block = iv.size();
    if (block != 16 && block != 24 && block != 32) throw CryptoError("Rijndael needs a block of 16, 24 or 32 bytes");
    std::string text;
    engine::crypto::Base64Decode(cipher, text);
    // Padding makes even an empty text one block long, so an empty result here cannot come from
    // Encrypt.
    if (text.empty() || text.size() % block != 0)
        throw CryptoError("bad length: the cipher text is not a whole number of blocks");
    std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    if (block == 16)
        engine::crypto::AesCbc::ForKey(key).DecryptBlocks(bytes, iv);
    else
        engine::crypto::Rijndael::ForKey(key, block).DecryptBlocks(bytes, iv);
    // Drops the padding: 32 bytes ending in twelve bytes of value 12 leave 20.
    text.resize(engine::crypto::Pkcs7PlainSize(bytes, block));
    // This mark was inside the enciphered text, unlike the one TextFileSerializer strips from the
    // file itself.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

void Encryptor::LookUpParameters(std::string_view itemKey, Bytes& iv, Bytes& key)
{
    auto table = Table();
    // The first digest byte, 0 to 255, is the start for both lookups. The MD5 of "a" begins with
    // 0c, giving 12. Data written under one name therefore has to be read under the same name.
    const int start = engine::crypto::Md5(engine::crypto::AsBytes(itemKey))[0];
    table->LookUpLight(iv, start, sizeInByte);
    table->LookUpDark(key, start, sizeInByte);
}

// Here the parameter cipher holds the plain text.
std::string Encryptor::EncryptWithKey(std::string_view itemKey, std::string_view cipher)
{
    Bytes iv, key;
    LookUpParameters(itemKey, iv, key);
    return Encrypt(cipher, iv, key);
}

std::string Encryptor::DecryptWithKey(std::string_view itemKey, std::string_view cipher)
{
    Bytes iv, key;
    LookUpParameters(itemKey, iv, key);
    return Decrypt(cipher, iv, key);
}

std::string Encryptor::EncryptServerString(std::string_view src)
{
    const ServerParameters server;
    return Encrypt(src, server.iv, server.key);
}

std::string Encryptor::DecryptServerString(std::string_view src)
{
    const ServerParameters server;
    return Decrypt(src, server.iv, server.key);
}

int Encryptor::serverStringIndex1() { return Table()->serverStringIndex1(); }
int Encryptor::serverStringIndex2() { return Table()->serverStringIndex2(); }

// Nothing here keeps the random pair, so the caller must store both values to decipher later.
void Encryptor::Generate(Bytes& iv, Bytes& key)
{
    iv = engine::crypto::SecureRandomBytes(sizeInByte);
    key = engine::crypto::SecureRandomBytes(sizeInByte);
}
