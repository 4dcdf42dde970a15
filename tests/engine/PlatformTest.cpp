/*
 * Checks the process-wide services against the real system: where Application finds its folders,
 * how files are written and read, and what the clipboard and the URL opener do with and without a
 * window. Files go to temporary folders, and a small script plays the desktop's URL opener.
 * Settings live in statics and environment variables that outlast a test, so the fixture's
 * destructor clears the folder settings, and the clipboard and opener tests reset their own state.
 * Those two run headless first, then open a window under SDL's dummy driver, because an open
 * window is what switches them to the desktop.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Window.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "support/TempDir.h"

using engine::Application;
namespace fs = std::filesystem;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    // Clears what Configure, SetDataPath and setenv left behind. The test for unset folders
    // expects exceptions, and would get a former test's paths if Application kept them.
    ~PlatformTest() override
    {
        Application::Reset();
        unsetenv("TN_DATA_DIR");
        unsetenv("TN_CONTENT_DIR");
        unsetenv("TN_KEYS_DIR");
    }
    tn_test::TempDir dir_;
};

// The permission bits alone, without the file type that st_mode also holds. If stat fails, the
// test is marked failed and the zeroed struct gives 0.
unsigned Mode(const fs::path& p)
{
    struct stat st{};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mode & 0777;
}

}  // namespace

TEST_F(PlatformTest, FoldersComeFromTheCommandLineBeforeTheEnvironment)
{
    setenv("TN_DATA_DIR", (dir_ / "env-data").c_str(), 1);
    setenv("TN_CONTENT_DIR", (dir_ / "env-content").c_str(), 1);
    const std::string data = (dir_ / "data").string();
    const char* argv[] = {"app", "--headless", "--data-dir", data.c_str(), "--max-frames", "3"};
    // The data folder is named both ways and the argument wins. The content folder comes from the
    // environment, and the key folder, named nowhere, falls back to keys below the content folder.
    Application::Configure(6, argv);
    EXPECT_EQ(Application::PersistentDataPath(), dir_ / "data");
    EXPECT_EQ(Application::StreamingAssetsPath(), dir_ / "env-content");
    EXPECT_EQ(Application::KeyMaterialPath(), dir_ / "env-content" / "keys");

    const std::string keys = "--keys=" + (dir_ / "k").string();
    const char* argv2[] = {"app", keys.c_str()};
    // Configuring again starts afresh: without --data-dir the data folder comes from the
    // environment, not from the earlier call. This also covers the form with an equals sign.
    Application::Configure(2, argv2);
    EXPECT_EQ(Application::KeyMaterialPath(), dir_ / "k");
    EXPECT_EQ(Application::PersistentDataPath(), dir_ / "env-data");
}

TEST_F(PlatformTest, FilesAndCacheFoldersLieUnderTheDataFolderOwnerOnly)
{
    Application::SetDataPath(dir_ / "a" / "b");
    EXPECT_EQ(Application::FilesPath(), dir_ / "a" / "b" / "files");
    EXPECT_EQ(Application::TemporaryCachePath(), dir_ / "a" / "b" / "cache");
    // Nothing in the test made folder a, so the parents created on the way must be closed to
    // others as well, not just the last folder.
    EXPECT_EQ(Mode(dir_ / "a"), 0700u);
    EXPECT_EQ(Mode(dir_ / "a" / "b" / "files"), 0700u);
    EXPECT_EQ(Mode(dir_ / "a" / "b" / "cache"), 0700u);
}

TEST_F(PlatformTest, AnUnsetFolderIsAClearError)
{
    EXPECT_THROW(Application::PersistentDataPath(), std::logic_error);
    EXPECT_THROW(Application::StreamingAssetsPath(), std::logic_error);
    EXPECT_THROW(Application::KeyMaterialPath(), std::logic_error);
    EXPECT_EQ(Application::Version(), TN_PROJECT_VERSION);
    EXPECT_FALSE(Application::DeviceModel().empty());
    EXPECT_FALSE(Application::OperatingSystem().empty());
}

TEST_F(PlatformTest, AtomicWriteReplacesTheFileOwnerOnlyAndLeavesNoTemporary)
{
    fs::path target = dir_ / "record";
    engine::files::WriteFileAtomically(target, "first");
    // The length of 8 counts the zero byte in the middle; without it the string would end after
    // "second". Reading it back shows that contents are handled by length.
    engine::files::WriteFileAtomically(target, std::string("second\0x", 8));
    EXPECT_EQ(engine::files::ReadWholeFile(target), std::string("second\0x", 8));
    EXPECT_EQ(Mode(target), 0600u);
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir_.Path())) ++entries;
    // The one entry is the target itself; a temporary file left by either write would make it two.
    EXPECT_EQ(entries, 1);

    // A missing parent folder is an error: the write does not create it.
    EXPECT_THROW(engine::files::WriteFileAtomically(dir_ / "missing" / "x", "y"), fs::filesystem_error);
    EXPECT_THROW(engine::files::ReadWholeFile(dir_ / "nothing"), fs::filesystem_error);
}

TEST_F(PlatformTest, ReadingAWholeFileStopsAtTheReadersLimit)
{
    // True only if the read throws with exactly this code, so a file that is missing or unreadable
    // does not pass for one that is too large.
    auto tooLarge = [](const fs::path& path, std::size_t limit) {
        try {
            engine::files::ReadWholeFile(path, limit);
        } catch (const fs::filesystem_error& e) {
            return e.code() == std::errc::file_too_large;
        }
        return false;
    };
    fs::path small = dir_ / "small";
    engine::files::WriteFileAtomically(small, "12345");
    // The limit is inclusive: five bytes pass at 5 and are refused at 4.
    EXPECT_EQ(engine::files::ReadWholeFile(small, 5), "12345");
    EXPECT_TRUE(tooLarge(small, 4));

    // 2 GiB that take no room on disk: refused before a byte is held.
    fs::path huge = dir_ / "huge";
    { std::ofstream(huge).put('x'); }
    // The count needs the wide type: 2 shifted by 30 is 2147483648, one more than a 32-bit int
    // holds.
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    EXPECT_TRUE(tooLarge(huge, 1 << 20));
    EXPECT_TRUE(tooLarge(huge, engine::files::kMaxReadBytes));  // the default bound too

    // A source without a size of its own is counted as it is read.
    EXPECT_TRUE(tooLarge("/dev/zero", 1 << 20));
}

TEST(Clipboard, HoldsTheTextInMemoryHeadlessAndUsesTheDesktopsWhileAWindowIsOpen)
{
    using engine::platform::Clipboard;
    Clipboard::Reset();
    EXPECT_EQ(Clipboard::GetText(), "");
    Clipboard::SetText("1234567 あ");
    EXPECT_EQ(Clipboard::GetText(), "1234567 あ");

    // SDL's own clipboard stands in for the desktop's under the dummy video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = engine::platform::Window::Open("clipboard", 64, 64, &error);
    ASSERT_TRUE(window) << error;
    Clipboard::SetText("7654321");
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "7654321");
    SDL_free(desktop);
    // Changes the desktop's text behind Clipboard's back, so the next read shows that an open
    // window makes it ask the desktop instead of its own copy.
    SDL_SetClipboardText("copied elsewhere");
    EXPECT_EQ(Clipboard::GetText(), "copied elsewhere");
    // Closing the window brings back the copy in memory. Reading "copied elsewhere" did not
    // overwrite it, so it still holds the last SetText.
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(Clipboard::GetText(), "7654321");  // headless again: the last text set here
    Clipboard::Reset();
}

TEST(UrlOpener, HandsAddressesToTheDesktopWhileAWindowIsOpenAndLogsThemHeadless)
{
    // The desktop's opener is xdg-open on the PATH: a stand-in writes down what it was given.
    tn_test::TempDir bin;
    const auto got = bin / "opened.txt";
    {
        // The inner scope closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // Writes the first argument without a line break, so the file can be compared with the
        // address byte for byte.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << got.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The script's folder goes first, so it is found before an installed xdg-open.
    setenv("PATH", (bin.Path().string() + ":" + oldPath).c_str(), 1);
    engine::UrlOpener::Reset();
    // The desktop runs its opener in a process of its own and does not wait
    // for it: give the stand-in a while to write (bounded, for a loaded machine).
    auto readBack = [&] {
        std::string text;
        // At most 1000 rounds of 10 ms, about ten seconds, ending as soon as there is text.
        for (int i = 0; i < 1000 && text.empty(); ++i) {
            std::ifstream in(got);
            text.assign(std::istreambuf_iterator<char>(in), {});
            if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    };

    // Headless: nothing reaches the desktop; the log names the address.
    {
        engine::LogCapture log;
        EXPECT_TRUE(engine::UrlOpener::Open("https://example.test/privacy"));
        EXPECT_TRUE(log.Contains("https://example.test/privacy"));
        EXPECT_FALSE(fs::exists(got));
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto window = engine::platform::Window::Open("opener", 64, 64, &error);
    ASSERT_TRUE(window) << error;
    // The escapes must arrive undecoded: %26, for instance, would turn into an & that starts a new
    // field.
    const std::string mail = "mailto:support@example.test?subject=%E3%81%82&body=a%20b%0A%26";
    EXPECT_TRUE(engine::UrlOpener::Open(mail));
    EXPECT_EQ(readBack(), mail) << "one argument, as it stands";
    // Removed so that the check after the refused addresses cannot find the file from this one.
    fs::remove(got);
    EXPECT_FALSE(engine::UrlOpener::Open("file:///etc/passwd"));
    EXPECT_FALSE(engine::UrlOpener::Open("https://x.test/\"; touch /tmp/pwned; \""));  // not an address either
    EXPECT_FALSE(fs::exists(got)) << "a refused address never reaches the desktop";
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
    setenv("PATH", oldPath.c_str(), 1);
    // The record holds accepted addresses in order, the headless one included, and leaves out the
    // refused ones.
    EXPECT_EQ(engine::UrlOpener::Opened(), (std::vector<std::string>{"https://example.test/privacy", mail}));
    engine::UrlOpener::Reset();
}
