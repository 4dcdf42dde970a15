/*
 * Puts settings and login identities through their loaders on real files and checks which
 * generation a load picks, what a save leaves in the folder and how damaged files are passed over.
 * A record travels as compact JSON, enciphered under its serializer's item name, written as Base64
 * after a byte-order mark into a file whose name ends in its generation number. Tests plant
 * damaged or foreign files beside the loader's own and compare folder listings as well as values.
 * The cipher table and data path come from the base fixture, so the loaders and the Encryptor
 * depend on its constructor having run first.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "engine/platform/Files.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/FileBackup.h"
#include "savedata/SaveDataFixture.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/TextFileSerializer.h"

using namespace TN::Data;
namespace fs = std::filesystem;

namespace {

class SaveFilesTest : public tn_test::SaveDataTest {
protected:
    fs::path Settings() const { return AppFilePathUtility::SettingDataPath().Directory; }
    fs::path User() const { return AppFilePathUtility::UserDataPath().Directory; }

    // The directory iterator throws when the folder does not exist, so call this only after
    // something has created it. Folders and hidden files are listed too, which lets a test notice
    // leftovers, and the set makes the comparison independent of directory order.
    static std::set<std::string> Names(const fs::path& dir)
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }

    // The volume serves as a marker telling which save a load returned. Tests that count through
    // it use values other than 7, the default, so a fallback to the defaults cannot pass for a
    // saved record.
    static ConfigData WithVolume(int volume)
    {
        ConfigData c = ConfigData::Default();
        c.bgmVolume = volume;
        return c;
    }

    // The uuid is new on every call, so two identities with the same login id still differ.
    static LoginSaveData Identity(const std::string& loginId)
    {
        return LoginSaveData(TN::Network::LoginData(engine::Guid::NewGuid(), loginId));
    }

    // A generation written by hand: BOM + the given text.
    static void WriteGeneration(const fs::path& path, const std::string& text)
    {
        // Nothing is enciphered here: the caller passes either garbage or text that has already
        // been through the Encryptor. The temporary stream closes at the end of the statement, so
        // the file is complete before the next load.
        std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" << text;
    }
};

unsigned Mode(const fs::path& p)
{
    // Zeroed first, so that a failing stat reports the failure and then gives mode 0 instead of an
    // indeterminate value.
    struct stat st{};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 0777;
}

}  // namespace

TEST_F(SaveFilesTest, FirstStartWritesTheDefaultSettingsAsGenerationZero)
{
    ConfigData loaded = ConfigFileLoader().LoadOrCreate();
    EXPECT_EQ(engine::json::ToJsonText(loaded), engine::json::ToJsonText(ConfigData::Default()));
    EXPECT_EQ(Names(Settings()), std::set<std::string>{"settings0"});
    EXPECT_EQ(Mode(Settings() / "settings0"), 0600u);
    EXPECT_EQ(Mode(Settings()), 0700u);

    // One line of Base64 after a byte-order mark, holding the compact JSON under the settings name.
    std::string text = engine::files::ReadWholeFile(Settings() / "settings0");
    // An ASSERT, because the erase below would otherwise cut three bytes of Base64 and the
    // decryption error would hide the real cause.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    text.erase(0, 3);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Encryptor::DecryptWithKey(ConfigJsonSerializer::name1, text),
              engine::json::ToJsonText(ConfigData::Default()));
    // The login file is under another item key.
    EXPECT_NE(Encryptor::EncryptWithKey(ConfigJsonSerializer::name1, "{}"),
              Encryptor::EncryptWithKey(LoginSaveDataSerializer::name1, "{}"));
}

TEST_F(SaveFilesTest, FourSavesKeepTheNewestThreeAndNumbersOnlyGrow)
{
    ConfigFileLoader loader;
    // Volume v lands in generation v - 1: volumes 1 to 4 go to settings0 to settings3, and the
    // fourth save removes settings0.
    for (int v = 1; v <= 4; ++v) loader.Save(WithVolume(v));
    EXPECT_EQ(Names(Settings()), (std::set<std::string>{"settings1", "settings2", "settings3"}));
    EXPECT_EQ(loader.Load()->bgmVolume, 4);

    // With settings3 gone the highest number left is 2, so the next save takes 3 again. That makes
    // three files and nothing is trimmed; only the save of volume 6, as settings4, pushes out
    // settings1.
    fs::remove(Settings() / "settings3");
    EXPECT_EQ(loader.Load()->bgmVolume, 3);
    loader.Save(WithVolume(5));  // highest remaining + 1
    EXPECT_EQ(Names(Settings()), (std::set<std::string>{"settings1", "settings2", "settings3"}));
    EXPECT_EQ(loader.Load()->bgmVolume, 5);
    loader.Save(WithVolume(6));
    EXPECT_EQ(Names(Settings()), (std::set<std::string>{"settings2", "settings3", "settings4"}));
    EXPECT_EQ(loader.LoadOrCreate().bgmVolume, 6);
}

TEST_F(SaveFilesTest, ADamagedNewestGenerationFallsBackToTheOlderOne)
{
    const std::string good = R"({"version":0,"bgmVolume":2})";
    struct Case {
        const char* what;
        std::string newest;  // the raw file
    };
    const std::string cipherOfNotJson = "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(ConfigJsonSerializer::name1, "not json");
    const std::string cipherOfWrongTypes =
        "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(ConfigJsonSerializer::name1, R"({"bgmVolume":"loud"})");
    const std::string cipherOfNothing = "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(ConfigJsonSerializer::name1, "");
    const std::string underLoginKey = "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(LoginSaveDataSerializer::name1, good);
    // A readable record with volume 8. The truncated and line-break cases are made from it, so a
    // load that accepted either one would show 8 instead of 2.
    const std::string full = "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(ConfigJsonSerializer::name1, R"({"bgmVolume":8})");
    const Case cases[] = {
        {"truncated", full.substr(0, full.size() / 2)},
        {"empty", ""},
        {"only the byte-order mark", "\xEF\xBB\xBF"},
        {"not Base64", "\xEF\xBB\xBF!!!not base64!!!"},
        {"a line break after the Base64", full + "\n"},
        {"not JSON", cipherOfNotJson},
        {"JSON of wrong types", cipherOfWrongTypes},
        {"no text", cipherOfNothing},
        {"another item key", underLoginKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty folder restarts the numbering: the two saves become settings0 and settings1,
        // and the raw file written as settings2 is the newest. The expected volume 2 is therefore
        // that of settings1, one step back.
        fs::remove_all(Settings());
        ConfigFileLoader loader;
        loader.Save(WithVolume(1));
        loader.Save(WithVolume(2));
        std::ofstream(Settings() / "settings2", std::ios::binary) << c.newest;
        auto loaded = loader.Load();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->bgmVolume, 2);
        EXPECT_EQ(loader.LoadOrCreate().bgmVolume, 2);
        EXPECT_EQ(Names(Settings()).size(), 3u);  // nothing written by the load
    }

    // A 1 GiB newest generation (sparse) is passed over unread.
    fs::resize_file(Settings() / "settings2", std::uintmax_t{1} << 30);
    // The files of the last case are still in place, so settings1 with volume 2 is again the one
    // that answers.
    auto loaded = ConfigFileLoader().Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->bgmVolume, 2);
}

TEST_F(SaveFilesTest, WithNoReadableGenerationTheSettingsAreTheDefaultsAndNothingIsWritten)
{
    fs::create_directories(Settings());
    // The numbers leave a gap on purpose: generations need not follow each other. Files exist but
    // none can be read, which differs from an empty folder, where LoadOrCreate would save the
    // defaults. Here it returns them without writing, so the unreadable files stay as they are.
    WriteGeneration(Settings() / "settings4", "garbage");
    WriteGeneration(Settings() / "settings7", "more garbage");
    ConfigFileLoader loader;
    EXPECT_FALSE(loader.Load().has_value());
    // This 7 is the default volume and has nothing to do with the number in settings7.
    EXPECT_EQ(loader.LoadOrCreate().bgmVolume, 7);
    EXPECT_EQ(Names(Settings()), (std::set<std::string>{"settings4", "settings7"}));

    // The login file tells a missing identity from an unreadable one.
    LoginSaveDataLoader login;
    EXPECT_EQ(login.LoadWithOutcome().status, Utilities::LoadStatus::NoFile);
    fs::create_directories(User());
    WriteGeneration(User() / "userdata0", "garbage");
    EXPECT_EQ(login.LoadWithOutcome().status, Utilities::LoadStatus::Unreadable);
    EXPECT_FALSE(login.Load().has_value());
    // The settings loader answers the same situation with defaults; the login loader throws
    // instead.
    EXPECT_THROW(login.LoadOrCreate(), std::logic_error);
}

TEST_F(SaveFilesTest, OnlyTheNewestThreeGenerationsAreTried)
{
    ConfigFileLoader loader;
    loader.Save(WithVolume(1));  // settings0: trimmed away below
    // Written by hand, the three garbage files put settings0 fourth from the newest. The load
    // tries 3, 2 and 1 and then gives up, although settings0 holds a readable record.
    for (int n = 1; n <= 3; ++n) WriteGeneration(Settings() / ("settings" + std::to_string(n)), "garbage");
    EXPECT_FALSE(loader.Load().has_value());
}

TEST_F(SaveFilesTest, ForeignEntriesAreNeverReadNumberedOrDeleted)
{
    fs::create_directories(Settings());
    // The names miss the pattern in different ways: no digits, a letter for a digit, a leading
    // zero, a suffix, another case, or text before the prefix.
    const std::set<std::string> foreign = {"settings", "settingsX", "settings01", "settings5.bak", "notes.txt",
                                           "Settings9", "xsettings3", ".settings2.saving-"};
    for (const auto& name : foreign) std::ofstream(Settings() / name) << "keep me";
    // If this folder counted as a generation, the first save would be settings10 and the numbers
    // expected below would be off.
    fs::create_directory(Settings() / "settings9");  // a folder with a generation's name
    ConfigFileLoader loader;
    EXPECT_EQ(loader.LoadOrCreate().bgmVolume, 7);  // no generation: the defaults are written
    // The defaults took settings0, so these saves become settings1 to settings4 and the trimming
    // leaves 2, 3 and 4.
    for (int v = 1; v <= 4; ++v) loader.Save(WithVolume(v));
    auto names = Names(Settings());
    for (const auto& name : foreign) EXPECT_TRUE(names.count(name)) << name;
    EXPECT_TRUE(fs::is_directory(Settings() / "settings9"));
    EXPECT_TRUE(names.count("settings2") && names.count("settings3") && names.count("settings4"));
    EXPECT_FALSE(names.count("settings1"));
    EXPECT_EQ(loader.Load()->bgmVolume, 4);
}

TEST_F(SaveFilesTest, SettingsAreClampedAndMissingKeysTakeTheirDefaults)
{
    fs::create_directories(Settings());
    WriteGeneration(Settings() / "settings0",
                    Encryptor::EncryptWithKey(ConfigJsonSerializer::name1,
                                              R"({"version":0,"seVolume":12,"voiceVolume":-3,"liveNotesSpeed":0,"liveTiming":100,"unknown":true})"));
    ConfigData c = *ConfigFileLoader().Load();
    // Values out of range are pulled to the nearest bound and the record is kept: 12 becomes 9, -3
    // becomes 0, speed 0 becomes 1 and timing 100 becomes 99. The missing bgmVolume takes its
    // default 7, and the unknown key does no harm.
    EXPECT_EQ((std::vector<int>{c.bgmVolume, c.seVolume, c.voiceVolume, c.liveNotesSpeed, c.liveTiming}),
              (std::vector<int>{7, 9, 0, 1, 99}));
    EXPECT_FALSE(c.pushNotification);
}

TEST_F(SaveFilesTest, TheLoginIdentityRoundTrips)
{
    LoginSaveDataLoader loader;
    LoginSaveData saved = Identity("123456");
    loader.Save(saved);
    auto outcome = loader.LoadWithOutcome();
    ASSERT_EQ(outcome.status, Utilities::LoadStatus::Loaded);
    EXPECT_EQ(outcome.record->loginData.uuid, saved.loginData.uuid);
    EXPECT_EQ(outcome.record->loginData.loginId, "123456");
    EXPECT_TRUE(outcome.record->loginData.IsValid());
    EXPECT_EQ(Names(User()), std::set<std::string>{"userdata0"});
    EXPECT_EQ(Mode(User() / "userdata0"), 0600u);
}

TEST_F(SaveFilesTest, AGenerationNumberIsPrefixDigitsAndExtensionExactly)
{
    using Utilities::FileBackup;
    // 18446744073709551615 is the largest 64-bit unsigned value; one more must give no number
    // instead of wrapping round to 0. Refusing leading zeros leaves one spelling for each number,
    // so two files cannot claim the same generation.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"settings0", 0},
        {"settings42", 42},
        {"settings18446744073709551615", 18446744073709551615ull},
        {"settings18446744073709551616", std::nullopt},
        {"settings", std::nullopt},
        {"settings007", std::nullopt},
        {"settings-1", std::nullopt},
        {"settings1a", std::nullopt},
        {"xettings1", std::nullopt},
    };
    for (auto [name, number] : cases) EXPECT_EQ(FileBackup::GetFileGenerationFilter(name, "settings"), number) << name;
    EXPECT_EQ(FileBackup::GetFileGenerationFilter("data3.txt", "data", ".txt"), 3u);
    EXPECT_EQ(FileBackup::GetFileGenerationFilter("data3.bin", "data", ".txt"), std::nullopt);
    EXPECT_THROW(FileBackup(AppFilePathUtility::SettingDataPath(), 0), std::logic_error);
    EXPECT_THROW(FileBackup(Utilities::PathInfo("", "", ""), 3), std::logic_error);
}

TEST_F(SaveFilesTest, TextFileSerializerKeepsOneEncipheredFile)
{
    Utilities::PathInfo path = AppFilePathUtility::CacheDataPath();
    path = Utilities::PathInfo(path.Directory, "index", "");
    Utilities::PathInfo::SafeCreateDirectory(path);
    Utilities::TextFileSerializer serializer("MasterCacheName");
    EXPECT_FALSE(serializer.Exists(path));
    EXPECT_THROW(serializer.ReadText(path), fs::filesystem_error);
    serializer.Write(path, "[{\"id\":1},\n{\"id\":2}]");
    // The second text is shorter than the first, so a write that left the old tail in place would
    // show in the read below.
    serializer.Write(path, "[{\"id\":3}]");
    EXPECT_TRUE(serializer.Exists(path));
    EXPECT_EQ(serializer.ReadText(path), "[{\"id\":3}]");
    EXPECT_EQ(Mode(path.FullPath), 0600u);
    EXPECT_TRUE(engine::files::ReadWholeFile(path.FullPath).starts_with("\xEF\xBB\xBF"));
    // The item name goes into the key, so reading under another name ends in an error here and not
    // in garbled text.
    EXPECT_THROW(Utilities::TextFileSerializer("OtherName").ReadText(path), engine::crypto::CryptoError);
}

// A process killed at any moment of a save never loses the last good identity.
TEST_F(SaveFilesTest, AKilledSaveNeverLosesTheLastGoodIdentity)
{
    LoginSaveDataLoader loader;
    // Three whole generations first: on a busy machine a child may be killed before it finishes any save,
    // and the count checked at the end must not depend on how many did.
    for (const char* id : {"first", "second", "third"}) loader.Save(Identity(id));
    // A fixed seed repeats the same delays on each run, though where in a save the kill lands
    // still depends on the machine.
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must not leave this block by an exception or a return: it would carry on
            // as a second copy of the test program, running the fixture's destructors on the
            // folder the parent still uses. Hence the catch-all and _exit, which skips destructors
            // and exit handlers.
            try {
                LoginSaveDataLoader writer;
                for (int i = 0;; ++i) writer.Save(Identity("round" + std::to_string(round) + "-" + std::to_string(i)));
            } catch (...) {
            }
            _exit(1);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone ensures that it no longer changes the folder while the
        // parent loads.
        waitpid(child, &status, 0);
        // How many saves the child finished is unknown, so the identity may be its own or one from
        // an earlier round. Only its being loaded and valid can be checked.
        auto outcome = loader.LoadWithOutcome();
        ASSERT_EQ(outcome.status, Utilities::LoadStatus::Loaded) << "round " << round;
        EXPECT_TRUE(outcome.record->loginData.IsValid());
    }
    // The next whole save trims what interrupted ones left: three generations, no temporary file.
    loader.Save(Identity("last"));
    EXPECT_EQ(Names(User()).size(), 3u);
    EXPECT_EQ(loader.Load()->loginData.loginId, "last");
}
