/*
 * Checks the two kinds of save-data encryption, the server kind and the kind keyed by an item
 * name, and the lookup tables both take their keys from. Encryptor reads its key material from the
 * one table set installed in LookupTable, so a table has to be installed before anything is
 * encrypted or decrypted. The tests cover round trips, cipher lengths, how keys are cut and how
 * bad input fails. The last one writes key folders to disk and loads them, with one thing wrong at
 * a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"
#include "engine/platform/Files.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "savedata/SaveDataFixture.h"

using engine::crypto::Bytes;
using engine::crypto::CryptoError;

namespace {

// The tests use the installed table without setting one up, so they rely on the base fixture for
// it, as they do for dir_.
class EncryptorTest : public tn_test::SaveDataTest {};

// Replaces the file if it exists; the folder has to be there already. Binary mode keeps line
// breaks unchanged, and the temporary stream is closed before the function returns.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST_F(EncryptorTest, BothKindsRoundTripTheWholeText)
{
    const std::string texts[] = {
        "{\"uuid\":\"0123abcd-4567-89ef-0123-456789abcdef\",\"loginId\":\"42\"}",
        "ねこのアイドル",
        "first line\nsecond line\r\nthird\r",  // the whole text comes back, not its first line
        std::string(1000, 'x'),
        "x",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Encryptor::DecryptServerString(Encryptor::EncryptServerString(text)), text);
        EXPECT_EQ(Encryptor::DecryptWithKey("ConfigData", Encryptor::EncryptWithKey("ConfigData", text)), text);
    }
    EXPECT_EQ(Encryptor::DecryptServerString(Encryptor::EncryptServerString("")), "");
    EXPECT_EQ(Encryptor::DecryptWithKey("n", Encryptor::EncryptWithKey("n", "")), "");
}

TEST_F(EncryptorTest, CipherLengthsFollowTheBlockSizeOfEachKind)
{
    // Padding is added even to an empty text, so one whole block comes out: 16 bytes make 24
    // Base64 characters, and 32 bytes make 44.
    EXPECT_EQ(Encryptor::EncryptServerString("").size(), 24u);
    EXPECT_EQ(Encryptor::EncryptWithKey("ConfigData", "").size(), 44u);
    // The lengths sit on and around the block edges. A text that fills its blocks gets a further
    // one: 16 bytes become (16 / 16 + 1) * 16 = 32 in the server kind, while in the item kind 31
    // stay at 32 and 32 become 64.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 100u}) {
        const std::string text(n, 'a');
        EXPECT_EQ(engine::crypto::Base64Decode(Encryptor::EncryptServerString(text)).size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(engine::crypto::Base64Decode(Encryptor::EncryptWithKey("k", text)).size(), (n / 32 + 1) * 32) << n;
    }
}

TEST_F(EncryptorTest, KeysAreCutFromTheTablesAsDescribed)
{
    auto table = LookupTable::Installed();
    // The pixel text is the Base64 of the complemented pixel bytes.
    auto pixel = tn_test::SeededBytes(9, 768);
    for (auto& b : pixel) b = static_cast<std::uint8_t>(255 - b);
    EXPECT_EQ(table->cachedPixel(), engine::crypto::Base64Encode(pixel));

    // Server kind: key and IV are the characters of the pixel text at the two positions.
    const std::string k = table->cachedPixel().substr(100, 32), v = table->cachedPixel().substr(500, 16);
    // Encrypt takes the IV before the key.
    EXPECT_EQ(Encryptor::EncryptServerString("hello"), Encryptor::Encrypt("hello", engine::crypto::AsBytes(v), engine::crypto::AsBytes(k)));

    // Item kind: 32 bytes of each table from the first MD5 byte of the name.
    Bytes iv, key;
    Encryptor::LookUpParameters("ConfigData", iv, key);
    // One byte, so the start is 0 to 255. The plain slices below do not wrap as LookUp does, so
    // both tables must reach start + 32, which is 287 at most.
    const int start = engine::crypto::Md5(engine::crypto::AsBytes("ConfigData"))[0];
    Bytes lightPart(table->cachedLight().begin() + start, table->cachedLight().begin() + start + 32);
    Bytes darkPart(table->cachedDark().begin() + start, table->cachedDark().begin() + start + 32);
    // The light table gives the IV and the dark table the key; swapping them would make existing
    // item data unreadable.
    EXPECT_EQ(iv, lightPart);
    EXPECT_EQ(key, darkPart);

    // Fixed IVs: the same input always gives the same cipher text.
    EXPECT_EQ(Encryptor::EncryptWithKey("ConfigData", "abc"), Encryptor::EncryptWithKey("ConfigData", "abc"));
    EXPECT_NE(Encryptor::EncryptWithKey("ConfigData", "abc"), Encryptor::EncryptWithKey("LoginSaveData", "abc"));
}

TEST(LookupTableRing, ReadsWrapAroundTheTable)
{
    const std::vector<std::uint8_t> source = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        int start, size;
        std::vector<std::uint8_t> expected;
    };
    // In the longest case the read takes 8 and 9, then 0 to 9 twice, then 0 to 2, which is 2 + 20
    // + 3 = 25 bytes. In the third, 13 modulo 10 starts it at 3.
    const Case cases[] = {
        {7, 5, {7, 8, 9, 0, 1}},                        // wraps to the first byte
        {6, 4, {6, 7, 8, 9}},                           // ends exactly at the last byte
        {13, 3, {3, 4, 5}},                             // a start beyond the length is taken modulo it
        {10, 2, {0, 1}},                                // a start of exactly the length
        {8, 25, {8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}},  // wraps twice
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        // Starts with a stray byte to show that LookUp replaces the content of bin and does not
        // append to it. The case of size 0 has to leave it empty.
        std::vector<std::uint8_t> bin = {42};
        LookupTable::LookUp(bin, source, c.start, c.size);
        EXPECT_EQ(bin, c.expected) << c.start << "+" << c.size;
    }
    std::vector<std::uint8_t> bin;
    // A start cannot be taken modulo a length of zero, so an empty source is an error.
    EXPECT_THROW(LookupTable::LookUp(bin, {}, 0, 1), LookupTable::Error);
}

TEST_F(EncryptorTest, WrongKeyDamagedTextAndMissingTablesAreErrors)
{
    const std::string cipher = Encryptor::EncryptWithKey("ConfigData", R"({"bgmVolume":3})");
    const std::string server = Encryptor::EncryptServerString(R"({"a":1})");
    // The 15-byte text makes one 32-byte block, or 44 characters. Without the last 4 the rest is
    // still valid Base64, but holds 30 bytes, which is no whole block.
    EXPECT_THROW(Encryptor::DecryptWithKey("ConfigData", cipher.substr(0, cipher.size() - 4)), CryptoError);
    EXPECT_THROW(Encryptor::DecryptWithKey("ConfigData", "not base64!"), CryptoError);
    // Even one trailing line break is refused, so a cipher text read from a file must be passed
    // without it.
    EXPECT_THROW(Encryptor::DecryptWithKey("ConfigData", cipher + "\n"), CryptoError);
    // Dropping the first 4 of 24 characters leaves 13 bytes, again no whole block.
    EXPECT_THROW(Encryptor::DecryptServerString(server.substr(4)), CryptoError);

    // Another table: a padding error, or at best text that is not the original.
    LookupTable::Install(tn_test::SeededTable(99));
    // Both outcomes pass: a CryptoError, or a decrypted text that differs. Any other exception
    // type still fails the test.
    try {
        EXPECT_NE(Encryptor::DecryptWithKey("ConfigData", cipher), R"({"bgmVolume":3})");
    } catch (const CryptoError&) {
    }
    try {
        EXPECT_NE(Encryptor::DecryptServerString(server), R"({"a":1})");
    } catch (const CryptoError&) {
    }

    // Installing null removes the table. Encrypting and decrypting then both report a CryptoError.
    LookupTable::Install(nullptr);
    EXPECT_THROW(Encryptor::EncryptServerString("x"), CryptoError);
    EXPECT_THROW(Encryptor::DecryptWithKey("ConfigData", cipher), CryptoError);
}

TEST_F(EncryptorTest, KeyMaterialLoadsFromAFolderOrFailsClearly)
{
    // The development folder the build makes.
    auto dev = LookupTable::LoadFromFolder(TN_KEYS_DIR);
    EXPECT_GE(dev->cachedLight().size(), LookupTable::kMinimumTableBytes);
    LookupTable::Install(dev);
    EXPECT_EQ(Encryptor::DecryptServerString(Encryptor::EncryptServerString("{}")), "{}");

    const auto folder = dir_ / "keys";
    // Empties the folder first, so no file of an earlier case can satisfy a later one. An empty
    // keys text means that keys.json is not written at all.
    auto make = [&](std::size_t light, std::size_t dark, std::size_t pixel, const std::string& keys) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        WriteFile(folder / "light.bin", std::string(light, 'l'));
        WriteFile(folder / "dark.bin", std::string(dark, 'd'));
        WriteFile(folder / "pixel.bin", std::string(pixel, 'p'));
        if (!keys.empty()) WriteFile(folder / "keys.json", keys);
    };
    const std::string goodKeys = R"({"serverStringIndex1":0,"serverStringIndex2":40})";
    make(256, 256, 48, goodKeys);  // a 64-character pixel text: 0+32 and 40+16 fit
    // Shows that the base setup loads, so each failure below comes from the one value its case
    // changes.
    EXPECT_NO_THROW(LookupTable::LoadFromFolder(folder));

    struct Case {
        std::size_t light, dark, pixel;
        std::string keys;
        // A part of the error message, so that a case cannot pass by failing for another reason.
        const char* mentions;
    };
    // In the fourth case 33 + 32 = 65 runs one past the 64 characters. The two after it leave out
    // an index and give a negative one.
    const Case cases[] = {
        {255, 256, 48, goodKeys, "light"},
        {256, 10, 48, goodKeys, "dark"},
        {256, 256, 36, goodKeys, "serverStringIndex2"},  // 48 characters: 40+16 runs past the end
        {256, 256, 48, R"({"serverStringIndex1":33,"serverStringIndex2":0})", "serverStringIndex1"},
        {256, 256, 48, R"({"serverStringIndex1":0})", "serverStringIndex"},
        {256, 256, 48, R"({"serverStringIndex1":-1,"serverStringIndex2":0})", "serverStringIndex"},
        {256, 256, 48, "not json", "keys.json"},
        {256, 256, 48, "", "keys.json"},
    };
    for (const auto& c : cases) {
        make(c.light, c.dark, c.pixel, c.keys);
        try {
            LookupTable::LoadFromFolder(folder);
            // Reached only when loading did not throw.
            ADD_FAILURE() << "loaded: " << c.mentions;
        } catch (const LookupTable::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    make(256, 256, 48, goodKeys);
    std::filesystem::remove(folder / "pixel.bin");
    EXPECT_THROW(LookupTable::LoadFromFolder(folder), LookupTable::Error);
    EXPECT_THROW(LookupTable::LoadFromFolder(dir_ / "nowhere"), LookupTable::Error);

    // A 2 GiB table (sparse: it takes no room) is refused unread.
    make(256, 256, 48, goodKeys);
    // Growing a file this way fills it with zeros. The shift is done in uintmax_t because 2 << 30
    // does not fit a 32-bit int.
    std::filesystem::resize_file(folder / "light.bin", std::uintmax_t{2} << 30);
    try {
        LookupTable::LoadFromFolder(folder);
        ADD_FAILURE() << "a 2 GiB table was accepted";
    } catch (const LookupTable::Error& e) {
        EXPECT_NE(std::string(e.what()).find("light.bin"), std::string::npos) << e.what();
    }
}
