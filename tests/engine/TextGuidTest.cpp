/*
 * Checks that new GUIDs are well formed, distinct and survive a round trip through both text
 * forms, and that parsing accepts those forms in either case and refuses near misses.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/text/Guid.h"

using engine::Guid;

TEST(TextGuid, NewGuidIsRandomVersion4InBothForms)
{
    std::set<std::string> seen;
    // The fixed 4 is the version digit, and [89ab] is a digit whose top two bits are 10, the
    // variant.
    const std::regex d("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (int i = 0; i < 50; ++i) {
        Guid g = Guid::NewGuid();
        std::string text = g.ToString();
        EXPECT_TRUE(std::regex_match(text, d)) << text;
        std::string n = g.ToStringN();
        EXPECT_EQ(n.size(), 32u);
        EXPECT_EQ(n, std::regex_replace(text, std::regex("-"), ""));
        EXPECT_EQ(Guid::Parse(text), g);
        EXPECT_EQ(Guid::Parse(n), g);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(TextGuid, ParsesTheTwoFormsInEitherCaseAndNothingElse)
{
    auto g = Guid::Parse("0123ABCD-4567-89ef-0123-456789ABCDEF");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ToString(), "0123abcd-4567-89ef-0123-456789abcdef");
    EXPECT_EQ(Guid::Parse("0123abcd456789ef0123456789abcdef"), g);

    // Some of these have a valid length, so counting characters isn't enough: the blank makes 31
    // digits up to 32, and the leading minus stands where a digit belongs.
    const char* bad[] = {
        "",
        "0123abcd-4567-89ef-0123-456789abcde",     // short
        "0123abcd-4567-89ef-0123-456789abcdef0",   // long
        "0123abcd_4567-89ef-0123-456789abcdef",    // separator
        "0123abcd-4567-89ef-0123-456789abcdeg",    // letter
        "{0123abcd-4567-89ef-0123-456789abcdef}",  // braces
        "0123abcd456789ef0123456789abcde ",        // blank
        "-123abcd-4567-89ef-0123-456789abcdef",
    };
    for (const char* text : bad) EXPECT_FALSE(Guid::Parse(text)) << text;

    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    // All zeros is a valid text that parses to the empty GUID, unlike the empty string, which is
    // refused.
    EXPECT_TRUE(Guid::Parse("00000000000000000000000000000000")->IsEmpty());
    EXPECT_FALSE(Guid::NewGuid().IsEmpty());
}
