#pragma once
// Markup of UI texts: <b>, <i>, <color=...> and <size=...> with their closing
// tags, nested. ParseRichText cuts a text into runs of one style each;
// anything else between angle brackets (an unknown word, an unclosed bracket,
// a tag without a value) is text.
//
//   ParseRichText("<b>UP</b>!")          // {"UP", bold}, {"!"}
//   ParseRichText("<color=#FF0000>6</color>/8")
//   ParseRichText("<size=40>大</size>き<size=150%>い</size>")
//
// A colour is "#RRGGBB", "#RRGGBBAA" or one of the names black, blue, green,
// grey, orange, purple, red, white, yellow; a size is in the text's units or a
// percentage of the text's own size. A tag with a value that is neither still
// opens and closes, and leaves the style as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the text's own colour
    float size = 0;              // > 0: a size in the text's units
    float sizeFactor = 1;        // otherwise: a share of the text's own size
    bool operator==(const TextRun&) const = default;
};

// The runs of a text in order; empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text);

// The text without its markup tags.
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
