// Downloaded table texts before they are stored: the escape rules and the
// check that a text reads as its table.

#include <gtest/gtest.h>

#include "master/MasterFixture.h"
#include "master/MasterSupport.h"
#include "master/MasterTables.h"

namespace {

TEST(Unescape, EscapesAndRejections)
{
    struct Case {
        const char* text;
        const char* result;  // nullptr: rejected
    };
    const Case cases[] = {
        {"plain text, no backslash", "plain text, no backslash"},
        {"\\u3042", "あ"},
        {"a\\/b", "a/b"},
        {"\\\\", "\\"},
        {"\\\"q\\\"", "\"q\""},
        {"a\\nb\\tc\\rd", "a\nb\tc\rd"},
        {"\\a\\b\\v\\f\\e", "\x07\x08\x0B\x0C\x1B"},
        {"\\x41\\x7a", "Az"},
        {"\\101\\477", "A?"},  // octal, modulo 256
        {"\\cA\\ca\\c[", "\x01\x01\x1B"},
        {"\\uD83D\\uDE00", "😀"},
        {"\\、", "、"},  // punctuation stands for itself
        {"end\\", "end"},
        {"\\q", nullptr},
        {"\\8", nullptr},
        {"\\あ", nullptr},  // a word character
        {"\\x4", nullptr},
        {"\\u12", nullptr},
        {"\\u12G4", nullptr},
        {"\\c1", nullptr},
        {"\\c", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = MasterSupport::Unescape(c.text);
        if (c.result) {
            ASSERT_TRUE(result);
            EXPECT_EQ(*result, c.result);
        } else {
            EXPECT_FALSE(result);
        }
    }
    EXPECT_EQ(MasterSupport::Unescape(std::string_view("\\0", 2)), std::string(1, '\0'));
}

TEST(ReadsAsTable, ATextMustReadAsTheRecordsOfItsTable)
{
    EXPECT_TRUE(MasterTables::ReadsAsTable("mst_cities", R"([{"id":1,"name":"a\"b"}])"));
    EXPECT_TRUE(MasterTables::ReadsAsTable("mst_cities", "[]"));
    EXPECT_FALSE(MasterTables::ReadsAsTable("mst_cities", R"([{"id":"1"}])"));
    EXPECT_FALSE(MasterTables::ReadsAsTable("mst_cities", R"([{"id":1,"name":"a"b"}])"));
    EXPECT_FALSE(MasterTables::ReadsAsTable("mst_cities", ""));
    // A table the client does not know needs an array of objects.
    EXPECT_TRUE(MasterTables::ReadsAsTable("mst_future", R"([{"anything":[1,2]}])"));
    EXPECT_FALSE(MasterTables::ReadsAsTable("mst_future", R"({"a":1})"));
    EXPECT_FALSE(MasterTables::ReadsAsTable("mst_future", "[1]"));
}

}  // namespace
