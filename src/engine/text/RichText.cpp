#include "engine/text/RichText.h"

#include <array>

namespace engine {

namespace {

// The length of the markup tag at the start of `rest` ("<b>", "</color>",
// "<size=40>"), 0 when it does not start with one.
size_t TagLength(std::string_view rest)
{
    static constexpr std::array<std::string_view, 4> kNames{"b", "i", "color", "size"};
    size_t close = rest.find('>');
    if (rest.size() < 3 || rest[0] != '<' || close == std::string_view::npos) return 0;
    std::string_view inner = rest.substr(1, close - 1);
    if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
    else if (size_t eq = inner.find('='); eq != std::string_view::npos) {
        if (eq + 1 == inner.size()) return 0;  // "<color=>"
        inner = inner.substr(0, eq);
    }
    for (auto name : kNames)
        if (inner == name) return close + 1;
    return 0;
}

}  // namespace

std::string StripRichTextTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<')
            if (size_t n = TagLength(text.substr(i))) {
                i += n;
                continue;
            }
        out += text[i++];
    }
    return out;
}

}  // namespace engine
