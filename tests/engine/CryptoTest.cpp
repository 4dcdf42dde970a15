/*
 * Checks digests, Base64, random bytes and Rijndael against known vectors, against the separate
 * AES functions and against libmcrypt. Random inputs come from generators with fixed seeds, so a
 * failure repeats with the same data. The ciphers are tested as single blocks, as padded CBC
 * messages and as bare chains of whole blocks. Since libmcrypt adds no padding, padded results are
 * compared with it only after Pkcs7 has filled up the plain text.
 */
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>
#include <string>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Rijndael.h"
#include "engine/crypto/SecureRandom.h"

using namespace engine::crypto;

namespace {

// Keeps the low eight bits of each draw. The caller's generator moves on, so an added or reordered
// call changes all later inputs of that test.
Bytes RandomBytes(std::mt19937& rng, std::size_t n)
{
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

Bytes FromHex(std::string_view hex)
{
    Bytes out;
    // Two digits make one byte, "1f" giving 31. Comparing i + 1 with the size handles an empty
    // string without underflow and ignores an odd last digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// libmcrypt's Rijndael (an independent implementation) as the oracle for the
// wider blocks. It enciphers in place, without padding.
Bytes Mcrypt(const char* mode, std::size_t blockSize, const Bytes& key, const Bytes& iv, Bytes data)
{
    // The name carries the block size in bits, so 24 bytes give "rijndael-192". The key size is
    // not part of it and goes to the init call.
    std::string algorithm = "rijndael-" + std::to_string(blockSize * 8);
    MCRYPT td = mcrypt_module_open(algorithm.data(), nullptr, const_cast<char*>(mode), nullptr);
    EXPECT_NE(td, static_cast<MCRYPT>(nullptr));
    // The init call takes pointers to non-const data, hence the copies. ECB has no IV, and an
    // empty one is passed as null.
    Bytes keyCopy = key, ivCopy = iv;
    EXPECT_EQ(mcrypt_generic_init(td, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.empty() ? nullptr : ivCopy.data()), 0);
    // The length must be a whole number of blocks. Data was taken by value, so the caller's plain
    // text survives the work in place.
    EXPECT_EQ(mcrypt_generic(td, data.data(), static_cast<int>(data.size())), 0);
    // Ends the cipher session before the module that holds it is closed.
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

Bytes Pkcs7(Bytes data, std::size_t block)
{
    // Gives 1 to block bytes, never 0: five bytes in a block of 24 get 19 bytes of value 19, and a
    // message that already fits gets a whole extra block.
    std::size_t n = block - data.size() % block;
    data.insert(data.end(), n, static_cast<std::uint8_t>(n));
    return data;
}

}  // namespace

TEST(CryptoDigest, Md5AndSha1MatchKnownDigests)
{
    EXPECT_EQ(ToHex(Md5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToHex(Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The literal and its spelled-out UTF-8 bytes must hash alike, so this also fails if the
    // source is not compiled as UTF-8.
    EXPECT_EQ(ToHex(Md5(AsBytes("ねこ"))), ToHex(Md5(AsBytes("\xe3\x81\xad\xe3\x81\x93"))));
}

TEST(CryptoBase64, EncodesAndDecodesTheStandardForm)
{
    // Lengths 0 to 6 pass through two, one and no padding signs. The last row's bits split into
    // 62, 63, 62, 63, the two letters that the URL-safe form replaces.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "+/+/"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        EXPECT_EQ(AsText(Base64Decode(encoded)), plain);
    }
}

TEST(CryptoBase64, RejectsAnythingButTheAlphabetAndPadding)
{
    // In the stray-bits rows the last letter carries bits that belong to no byte. "Zg==" ends in
    // 32 (100000), whose low four bits are zero, while h is 33 and leaves a 1; in "Zm9=" the 9 is
    // 61 (111101) and leaves 01.
    const char* bad[] = {
        "Zg",        // length
        "Zg=",       // length
        "Zm9v\n",    // line break
        "Zm 9v",     // blank
        " Zm9",      // blank
        "Zm-v",      // URL-safe letter
        "Zm_v",      // URL-safe letter
        "Z===",      // too much padding
        "Zg==Zg==",  // padding inside
        "=Zg=",      // padding first
        "Zh==",      // stray bits
        "Zm9=",      // stray bits
        "Zm9v\xc3\xa9",  // not ASCII
    };
    for (const char* text : bad) EXPECT_THROW(Base64Decode(text), CryptoError) << text;
}

TEST(CryptoBase64, RoundTripsEveryLengthAndCatchesABadLetterAtEveryPlace)
{
    std::mt19937 rng(3);
    for (std::size_t n = 0; n < 70; ++n) {
        Bytes data = RandomBytes(rng, n);
        const std::string text = Base64Encode(data);
        // Each started group of three bytes takes four letters: n = 4 gives 6 / 3 * 4 = 8.
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), data) << n;
        // Filled beforehand to show that this overload replaces the old content rather than
        // appending, even when the result is empty.
        std::string into = "left over";
        Base64Decode(text, into);
        EXPECT_EQ(into, AsText(data)) << n;
    }
    // Each letter of a whole group and of the padded last group read through its own table.
    for (const std::string good : {"Zm9vYmFy", "Zm9vYmE=", "Zm9vYg=="}) {
        // Counts the letters before the padding, 7 for "Zm9vYmE=" and 6 for "Zm9vYg==", so the
        // padding signs themselves are not overwritten.
        const std::size_t letters = good.find('=') == std::string::npos ? good.size() : good.find('=');
        for (std::size_t at = 0; at < letters; ++at)
            for (char bad : {'*', '\0', '\x80', '='}) {
                std::string text = good;
                // A '=' on the last letter can look like proper padding: "Zm9vYmF=" has the right
                // shape and fails only because F is 5 (000101) and leaves stray bits. The sample
                // words matter for that reason.
                text[at] = bad;
                EXPECT_THROW(Base64Decode(text), CryptoError) << good << " at " << at << " " << int(bad);
            }
    }
}

TEST(CryptoRandom, GivesFreshBytes)
{
    auto a = SecureRandomBytes(32);
    auto b = SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to make this fail by chance.
    EXPECT_NE(a, b);
    EXPECT_TRUE(SecureRandomBytes(0).empty());
}

TEST(CryptoRijndael, At128BitBlocksEqualsOpenSslAes)
{
    // FIPS-197 example vector, AES-256.
    Rijndael aes(FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"), 16);
    Bytes block = FromHex("00112233445566778899aabbccddeeff");
    // Input and output are the same buffer, so working in place is tested as well.
    aes.EncryptBlock(block.data(), block.data());
    EXPECT_EQ(ToHex(block), "8ea2b7ca516745bfeafc49904b496089");
    aes.DecryptBlock(block.data(), block.data());
    EXPECT_EQ(ToHex(block), "00112233445566778899aabbccddeeff");

    std::mt19937 rng(1);
    for (std::size_t keySize : {16u, 24u, 32u})
        for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
            Bytes key = RandomBytes(rng, keySize), iv = RandomBytes(rng, 16), plain = RandomBytes(rng, length);
            Bytes ours = RijndaelCbcEncrypt(plain, key, iv);
            EXPECT_EQ(ours, AesCbcEncrypt(plain, key, iv)) << keySize << " " << length;
            // Padding is always added, so 15 bytes give 16 but 16 bytes give 32.
            EXPECT_EQ(ours.size(), (length / 16 + 1) * 16);
            EXPECT_EQ(RijndaelCbcDecrypt(ours, key, iv), plain);
            EXPECT_EQ(AesCbcDecrypt(ours, key, iv), plain);
        }
}

TEST(CryptoRijndael, WiderBlocksMatchAnIndependentImplementation)
{
    std::mt19937 rng(2);
    for (std::size_t blockSize : {24u, 32u})
        for (std::size_t keySize : {16u, 24u, 32u}) {
            SCOPED_TRACE(testing::Message() << "block " << blockSize << " key " << keySize);
            Bytes key = RandomBytes(rng, keySize);
            Rijndael ours(key, blockSize);
            for (int i = 0; i < 8; ++i) {
                Bytes block = RandomBytes(rng, blockSize);
                Bytes expected = Mcrypt("ecb", blockSize, key, {}, block);
                Bytes got(blockSize);
                ours.EncryptBlock(block.data(), got.data());
                EXPECT_EQ(got, expected);
                // Decrypts in place, while the encryption above wrote to a separate buffer.
                ours.DecryptBlock(got.data(), got.data());
                EXPECT_EQ(got, block);
            }
            // 0 gives a block of pure padding, and 95 is one short of 96, a multiple of both block
            // sizes, so it gets a single padding byte. 32 fills a block of 32 but not of 24.
            for (std::size_t length : {0u, 5u, 32u, 95u}) {
                Bytes iv = RandomBytes(rng, blockSize), plain = RandomBytes(rng, length);
                // No block size is passed; it follows from the length of the IV.
                Bytes cipher = RijndaelCbcEncrypt(plain, key, iv);
                EXPECT_EQ(cipher, Mcrypt("cbc", blockSize, key, iv, Pkcs7(plain, blockSize)));
                EXPECT_EQ(cipher.size(), (length / blockSize + 1) * blockSize);
                EXPECT_EQ(RijndaelCbcDecrypt(cipher, key, iv), plain);
            }
        }
}

TEST(CryptoRijndael, PortableAndAesInstructionPathsAgreeWithEachOtherAndTheVectors)
{
    using Path = Rijndael::Path;
    // FIPS-197 examples: AES-128 and AES-256, through both paths.
    const struct {
        const char* key;
        const char* cipher;
    } aes[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (auto [key, cipher] : aes)
        for (Path path : {Path::Fastest, Path::Portable}) {
            Rijndael r(FromHex(key), 16, path);
            Bytes block = FromHex("00112233445566778899aabbccddeeff");
            r.EncryptBlock(block.data(), block.data());
            // The message names the path that ran, since both loop passes otherwise report the
            // same key.
            EXPECT_EQ(ToHex(block), cipher) << key << " aes instructions " << r.UsesAesInstructions();
            r.DecryptBlock(block.data(), block.data());
            EXPECT_EQ(ToHex(block), "00112233445566778899aabbccddeeff");
        }
    EXPECT_FALSE(Rijndael(Bytes(16), 16, Path::Portable).UsesAesInstructions());
    EXPECT_FALSE(Rijndael(Bytes(16), 24).UsesAesInstructions());  // 192-bit blocks have no such path
    // Compared with the CPU query and not with true, so the test also holds on machines without
    // the instructions.
    EXPECT_EQ(Rijndael(Bytes(16), 32).UsesAesInstructions(), Rijndael::CpuHasAesInstructions());

    std::mt19937 rng(4);
    for (std::size_t blockSize : {16u, 24u, 32u})
        for (std::size_t keySize : {16u, 24u, 32u}) {
            SCOPED_TRACE(testing::Message() << "block " << blockSize << " key " << keySize);
            Bytes key = RandomBytes(rng, keySize);
            Rijndael fast(key, blockSize), portable(key, blockSize, Path::Portable);
            // Single blocks against the independent implementation.
            for (int i = 0; i < 4; ++i) {
                Bytes block = RandomBytes(rng, blockSize);
                Bytes expected = Mcrypt("ecb", blockSize, key, {}, block);
                Bytes a(blockSize), b(blockSize);
                fast.EncryptBlock(block.data(), a.data());
                portable.EncryptBlock(block.data(), b.data());
                EXPECT_EQ(a, expected);
                EXPECT_EQ(b, expected);
                // Each path first undoes its own output, in place; the chains below swap the
                // outputs.
                fast.DecryptBlock(a.data(), a.data());
                portable.DecryptBlock(b.data(), b.data());
                EXPECT_EQ(a, block);
                EXPECT_EQ(b, block);
            }
            // Chains of 1 to 9 blocks (the decryption of several blocks at once and its rest).
            for (std::size_t blocks : {1u, 3u, 4u, 5u, 8u, 9u}) {
                // Whole blocks, because these calls add no padding. The same IV serves all the
                // calls below, so none of them may change it.
                Bytes iv = RandomBytes(rng, blockSize), plain = RandomBytes(rng, blocks * blockSize);
                Bytes a = plain, b = plain;
                fast.EncryptBlocks(a, iv);
                portable.EncryptBlocks(b, iv);
                EXPECT_EQ(a, b) << blocks;
                EXPECT_EQ(a, Mcrypt("cbc", blockSize, key, iv, plain)) << blocks;
                // Crossed on purpose: each path decrypts what the other one encrypted.
                fast.DecryptBlocks(b, iv);
                portable.DecryptBlocks(a, iv);
                EXPECT_EQ(a, plain) << blocks;
                EXPECT_EQ(b, plain) << blocks;
            }
        }
}

TEST(CryptoRijndael, BadSizesPaddingAndLengthsAreErrors)
{
    Bytes key(32, 7), iv(32, 9);
    EXPECT_THROW(Rijndael(Bytes(20), 16), CryptoError);
    EXPECT_THROW(Rijndael(key, 20), CryptoError);
    // The IV's length selects the block size, and 8 bytes is not a valid one.
    EXPECT_THROW(RijndaelCbcEncrypt(AsBytes("x"), key, Bytes(8)), CryptoError);
    EXPECT_THROW(AesCbcEncrypt(AsBytes("x"), key, iv), CryptoError);  // AES has 16-byte IVs only

    // 40 bytes: the second block ends with 24 bytes of padding 24. Flipping the
    // last byte of the first cipher block flips the padding byte of the plain text.
    const std::string plain(40, 'a');
    Bytes cipher = RijndaelCbcEncrypt(AsBytes(plain), key, iv);
    // Even an empty message encrypts to one block, so an empty cipher text cannot be valid.
    EXPECT_THROW(RijndaelCbcDecrypt({}, key, iv), CryptoError);
    EXPECT_THROW(RijndaelCbcDecrypt(ByteView(cipher).first(63), key, iv), CryptoError);
    // 0 is below the smallest padding and 33 is above the block size of 32. 23 is in range, but
    // the bytes before the last one still say 24, so this value fails only if all the padding is
    // compared.
    for (std::uint8_t badPadding : {0, 33, 23}) {
        Bytes damaged = cipher;
        // CBC XORs the decrypted second block with the first cipher block, so a change at byte 31
        // shows up at plain byte 63. For 33 the mask is 24 ^ 33 = 57, and 24 ^ 57 = 33.
        damaged[31] ^= static_cast<std::uint8_t>(24 ^ badPadding);
        EXPECT_THROW(RijndaelCbcDecrypt(damaged, key, iv), CryptoError) << int(badPadding);
    }
    Bytes aesKey(32, 3), aesIv(16, 4);
    Bytes aes = AesCbcEncrypt(AsBytes(plain), aesKey, aesIv);  // 48 bytes, padding 8
    // Byte 31 ends the second of three blocks, so the last padding byte becomes 8 ^ 8 = 0.
    aes[31] ^= 8;
    EXPECT_THROW(AesCbcDecrypt(aes, aesKey, aesIv), CryptoError);
    EXPECT_THROW(AesCbcDecrypt(ByteView(aes).first(47), aesKey, aesIv), CryptoError);
}
