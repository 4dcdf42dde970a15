/*
 * Checks the two readings of rich text: stripping, which keeps the visible characters and leaves
 * unrecognised brackets in place, and parsing, which cuts the text into runs that carry their
 * style. Expected runs are built by Styled and compared whole with the parser's.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

using engine::Color;
using engine::TextRun;

namespace {

// The defaults describe text that no tag has touched. An absolute size and a relative one go to
// different fields: <size=40> gives size 40 with factor 1, <size=150%> gives size 0 with factor
// 1.5.
TextRun Styled(const char* text, bool bold = false, std::optional<Color> color = std::nullopt, float size = 0, float factor = 1)
{
    TextRun run;
    run.text = text;
    run.bold = bold;
    run.color = color;
    run.size = size;
    run.sizeFactor = factor;
    return run;
}

}  // namespace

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
        {"<color>x<b=1>", "<color>x<b=1>"},  // a value missing or where none belongs
        {"a<b", "a<b"},                     // unclosed
        {"<B>x</B>", "<B>x</B>"},           // names are lower case
    };
    for (const auto& c : cases) EXPECT_EQ(engine::StripRichTextTags(c.in), c.out) << c.in;
}

TEST(TextRichText, RunsCarryTheStyleOfTheirOpenTags)
{
    // The </b> comes while the later colour and size are still open, so "e" loses only the bold.
    // The alpha byte 80 is 128 of 255.
    auto runs = engine::ParseRichText("a<b>b<color=#FF000080>c<size=40>d</b>e</size></color>f<size=150%>g</size>");
    const Color half{1, 0, 0, 128.0f / 255};
    const std::vector<TextRun> expected{Styled("a"),           Styled("b", true),     Styled("c", true, half), Styled("d", true, half, 40),
                                        Styled("e", false, half, 40), Styled("f"), Styled("g", false, std::nullopt, 0, 1.5f)};
    EXPECT_EQ(runs, expected) << "a closing tag ends only its own part of the style, wherever it stands";

    // Unknown colours and sizes open and close without changing the style; a run
    // that nothing changed joins its neighbour.
    auto plain = engine::ParseRichText("x<color=mauve>y</color><size=-3>z</size><i></i>w");
    // An assertion, not an expectation, because the next check reads plain[0].
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], Styled("xyzw"));
    EXPECT_EQ(engine::ParseRichText("<color=red>r</color><color=#00ff00>g</color>"),
              (std::vector<TextRun>{Styled("r", false, Color{1, 0, 0, 1}), Styled("g", false, Color{0, 1, 0, 1})}));
}
