// Where lines may break: between words and Japanese phrases, never before a
// small kana, "ー" or closing punctuation, and what a broken text holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LineBreaks.h"

namespace {

// The text cut at the offsets, "|" between the parts.
std::string Cut(const std::string& text, const std::vector<size_t>& at)
{
    std::string out;
    size_t from = 0;
    for (size_t b : at) {
        out += text.substr(from, b - from) + "|";
        from = b;
    }
    return out + text.substr(from);
}

}  // namespace

TEST(LineBreaks, PhrasesStayTogetherAndNoLineStartsWithWhatMayNotStartOne)
{
    struct Case {
        const char* text;
        const char* phrases;
        const char* allowed;
    } cases[] = {
        {"ボタンをスワイプする", "ボタンを|スワイプ|する", "ボ|タ|ン|を|ス|ワ|イ|プ|す|る"},
        // A long vowel mark and a small kana never begin a line.
        {"カーソル", "カーソル", "カー|ソ|ル"},
        {"ちょっと待って", "ちょっと|待って", "ちょっ|と|待っ|て"},
        // Neither does closing punctuation, nor a closing bracket.
        {"はい、「ライブ」。", "はい、|「ライブ」。", "は|い、|「ラ|イ|ブ」。"},
        // Latin words break after their spaces.
        {"Tap the button", "Tap |the |button", "Tap |the |button"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto breaks = engine::FindLineBreaks(c.text);
        EXPECT_EQ(Cut(c.text, breaks.phrases), c.phrases);
        EXPECT_EQ(Cut(c.text, breaks.allowed), c.allowed);
    }
    // Bytes that are not UTF-8 neither stop it nor move the offsets off the text.
    const std::string broken = "あ\xff\xfeい";
    for (size_t b : engine::FindLineBreaks(broken).allowed) EXPECT_LT(b, broken.size());
}
