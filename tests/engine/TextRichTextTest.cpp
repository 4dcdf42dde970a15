#include <gtest/gtest.h>

#include "engine/text/RichText.h"

TEST(TextRichText, TagsGoAndOtherBracketsStay)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<b><color=#f85d8b>UP!!!</color></b>", "UP!!!"},
        {"パスワード<color=#FF0000>6</color>/8", "パスワード6/8"},
        {"<size=40>大</size>き<i>い</i>", "大きい"},
        {"1 < 2 > 0", "1 < 2 > 0"},        // not a tag
        {"<color=>x</colour>", "<color=>x</colour>"},  // no value, unknown name
        {"a<b", "a<b"},                     // unclosed
        {"<B>x</B>", "<B>x</B>"},           // names are lower case
    };
    for (const auto& c : cases) EXPECT_EQ(engine::StripRichTextTags(c.in), c.out) << c.in;
}
