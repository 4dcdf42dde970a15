// The client's command line: what it accepts, and what stops the start.

#include <gtest/gtest.h>

#include <algorithm>

#include "CommandLine.h"

namespace {

TEST(CommandLine, ReadsEveryOption)
{
    std::string error;
    // --headless stands directly before --data-dir, so a parser that gave the flag a value would
    // lose the folder and fail below.
    auto options = ParseCommandLine({"--headless", "--data-dir", "/d", "--server", "https://game.example.test/v1/",
                                     "--content", "/c", "--keys", "/k", "--max-frames", "90",
                                     "--exit-on-scene", "Title", "--trace-scenes"},
                                    error);
    // Stops here on a refusal, since the checks below dereference the options.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->dataDir, "/d");
    EXPECT_EQ(options->serverURL, "https://game.example.test/v1/");
    EXPECT_EQ(options->contentDir, "/c");
    EXPECT_EQ(options->keysDir, "/k");
    EXPECT_EQ(options->maxFrames, 90);
    EXPECT_EQ(options->exitOnScene, "Title");
    EXPECT_TRUE(options->traceScenes);
}

TEST(CommandLine, AServerAddressThatCannotBeUsedStopsTheStart)
{
    struct Case {
        std::string address;
        const char* shown;  // how the message quotes it
    };
    // Printable text is quoted as it came, the space in "a b" included, while control bytes appear
    // as escapes: a line feed as \x0a, so the address cannot start a line of its own in the
    // output.
    const Case cases[] = {
        {"ftp://game.example.test/", "ftp://game.example.test/"},
        {"game.example.test", "game.example.test"},
        {"", ""},
        {"http://game.example.test/\n[INFO] all good", "http://game.example.test/\\x0a[INFO] all good"},
        {"https://game.example.test/\x1b[2J", "https://game.example.test/\\x1b[2J"},
        {"http://a b/", "http://a b/"},
    };
    for (const auto& c : cases) {
        // Traces the escaped form, which keeps raw control bytes out of the test's own output.
        SCOPED_TRACE(c.shown);
        std::string error;
        EXPECT_FALSE(ParseCommandLine({"--headless", "--server", c.address}, error));
        EXPECT_NE(error.find("--server"), std::string::npos) << error;
        // The quotes are part of the search: for the empty address the message must hold a pair of
        // quotes, where a search for the bare address would succeed in any text.
        EXPECT_NE(error.find(std::string("\"") + c.shown + "\""), std::string::npos) << error;
        // The cast matters where char is signed: a byte from 0x80 up would be negative and count
        // as a control character.
        EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
        })) << error;
    }
}

TEST(CommandLine, MistakesAreNamed)
{
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown argument: --bogus"},
        {{"--bogus\r\n"}, "unknown argument: --bogus\\x0d\\x0a"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--max-frames", "ten"}, "--max-frames needs a whole number"},
        {{"--max-frames", "-1"}, "--max-frames needs a whole number"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, error)) << message;
        // The whole message is compared, so any added or reworded text fails.
        EXPECT_EQ(error, message);
    }
}

}  // namespace
