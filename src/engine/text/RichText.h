#pragma once
// Markup of UI texts: <b>, <i>, <color=...> and <size=...> with their closing
// tags. The renderer does not draw styled runs; it draws a marked-up text as
// its plain characters, never the tags themselves.

#include <string>
#include <string_view>

namespace engine {

// The text without its markup tags. Anything else between angle brackets
// (an unknown word, an unclosed bracket) stays as it is.
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
