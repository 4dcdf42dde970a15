#include "savedata/cipher/Encryptor.h"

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

void ServerParameters(Bytes& iv, Bytes& key)
{
    auto table = Table();
    try {
        std::string k = table->LookUpPixel(table->serverStringIndex1(), 32);
        std::string v = table->LookUpPixel(table->serverStringIndex2(), 16);
        key.assign(k.begin(), k.end());
        iv.assign(v.begin(), v.end());
    } catch (const LookupTable::Error& e) {
        throw CryptoError(e.what());
    }
}

}  // namespace

std::string Encryptor::Encrypt(std::string_view text, ByteView iv, ByteView key)
{
    ByteView plain = engine::crypto::AsBytes(text);
    Bytes cipher = iv.size() == 16 ? engine::crypto::AesCbcEncrypt(plain, key, iv)
                                   : engine::crypto::RijndaelCbcEncrypt(plain, key, iv);
    return engine::crypto::Base64Encode(cipher);
}

std::string Encryptor::Decrypt(std::string_view cipher, ByteView iv, ByteView key)
{
    Bytes bytes = engine::crypto::Base64Decode(cipher);
    Bytes plain = iv.size() == 16 ? engine::crypto::AesCbcDecrypt(bytes, key, iv)
                                  : engine::crypto::RijndaelCbcDecrypt(bytes, key, iv);
    std::string text = engine::crypto::AsText(plain);
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

void Encryptor::LookUpParameters(std::string_view itemKey, Bytes& iv, Bytes& key)
{
    auto table = Table();
    const int start = engine::crypto::Md5(engine::crypto::AsBytes(itemKey))[0];
    table->LookUpLight(iv, start, sizeInByte);
    table->LookUpDark(key, start, sizeInByte);
}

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
    Bytes iv, key;
    ServerParameters(iv, key);
    return Encrypt(src, iv, key);
}

std::string Encryptor::DecryptServerString(std::string_view src)
{
    Bytes iv, key;
    ServerParameters(iv, key);
    return Decrypt(src, iv, key);
}

int Encryptor::serverStringIndex1() { return Table()->serverStringIndex1(); }
int Encryptor::serverStringIndex2() { return Table()->serverStringIndex2(); }

void Encryptor::Generate(Bytes& iv, Bytes& key)
{
    iv = engine::crypto::SecureRandomBytes(sizeInByte);
    key = engine::crypto::SecureRandomBytes(sizeInByte);
}
