/*
 * Splits text with <b>, <i>, <color=…> and <size=…> markup into runs of uniform style.
 * ParseRichText walks the bytes, gathers plain text and lets TagAt decide whether a '<' starts a
 * tag; each recognised tag first ends the gathered run and then changes the style. Anything TagAt
 * refuses stays in the text as written.
 */
#include "engine/text/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine {

namespace {

enum class Kind { Bold, Italic, Color, Size };

struct Tag {
    Kind kind;
    bool closing = false;
    // A view into the parsed text, valid only as long as that text is.
    std::string_view value;
    size_t length = 0;  // of the whole tag, with its brackets
};

// The markup tag at the start of `rest` ("<b>", "</color>", "<size=40>").
std::optional<Tag> TagAt(std::string_view rest)
{
    static constexpr std::array<std::pair<std::string_view, Kind>, 4> kNames{
        {{"b", Kind::Bold}, {"i", Kind::Italic}, {"color", Kind::Color}, {"size", Kind::Size}}};
    size_t close = rest.find('>');
    if (rest.size() < 3 || rest[0] != '<' || close == std::string_view::npos) return std::nullopt;
    // Names must match exactly, case included, so "<B>" is plain text. In "<a<b>" the first '<'
    // fails with "a<b" as its name, and the caller then finds "<b>" at the second.
    std::string_view inner = rest.substr(1, close - 1);
    Tag tag{Kind::Bold, false, {}, close + 1};
    if (!inner.empty() && inner[0] == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    } else if (size_t eq = inner.find('='); eq != std::string_view::npos) {
        if (eq + 1 == inner.size()) return std::nullopt;  // "<color=>"
        tag.value = inner.substr(eq + 1);
        inner = inner.substr(0, eq);
    }
    for (auto [name, kind] : kNames)
        if (inner == name) {
            bool wantsValue = kind == Kind::Color || kind == Kind::Size;
            if (!tag.closing && wantsValue == tag.value.empty()) return std::nullopt;  // "<color>", "<b=1>"
            tag.kind = kind;
            return tag;
        }
    return std::nullopt;
}

// A lower-case name from the table, "#rrggbb" or "#rrggbbaa"; without the last pair alpha stays 1.
// "#ff8000" gives 1, 128 / 255 = 0.502 and 0.
std::optional<Color> ParseColor(std::string_view v)
{
    static constexpr std::array<std::pair<std::string_view, Color>, 9> kNamed{{
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    }};
    for (auto [name, c] : kNamed)
        if (v == name) return c;
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    std::array<float, 4> channels{0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        unsigned byte = 0;
        const char* first = v.data() + 1 + i * 2;
        auto [end, ec] = std::from_chars(first, first + 2, byte, 16);
        // Both characters must be used up, or a pair such as "f?" would pass as 15.
        if (ec != std::errc{} || end != first + 2) return std::nullopt;
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// "40" in the text's units, "150%" of its own size.
void ApplySize(std::string_view v, TextRun& style)
{
    bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    float number = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
    // A bad size leaves the style alone. `!(number > 0)` also catches NaN, which from_chars
    // accepts and which `number <= 0` would let through.
    if (ec != std::errc{} || end != v.data() + v.size() || !(number > 0) || number > 10000) return;
    if (percent) {
        // Size and factor are always set together, so percentages don't compound: 50% inside 150%
        // gives a factor of 0.5.
        style.size = 0;
        style.sizeFactor = number / 100;
    } else {
        style.size = number;
        style.sizeFactor = 1;
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text)
{
    std::vector<TextRun> runs;
    // The style in force and, per tag, what it replaced: a closing tag brings
    // back the style from before its own opening tag.
    TextRun style;
    std::vector<std::pair<Kind, TextRun>> open;
    std::string pending;
    // Ends the current run with the style in force, so it must be called before the style changes.
    // Text whose style equals the last run's is joined to it: "a<b></b>c" gives one run, "ac".
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run = style;
        run.text = std::move(pending);
        pending.clear();
        if (!runs.empty()) {
            TextRun last = runs.back();
            last.text.clear();
            TextRun same = run;
            same.text.clear();
            if (last == same) {
                runs.back().text += run.text;
                return;
            }
        }
        runs.push_back(std::move(run));
    };
    for (size_t i = 0; i < text.size();) {
        auto tag = text[i] == '<' ? TagAt(text.substr(i)) : std::nullopt;
        if (!tag) {
            pending += text[i++];
            continue;
        }
        i += tag->length;
        flush();
        if (tag->closing) {
            // Looks for the innermost open tag of the same kind, so overlapping tags work: in
            // "<b>x<i>y</b>z</i>" the z is italic only. A closing tag with no partner changes
            // nothing and is dropped from the text.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].first == tag->kind) {
                    TextRun before = open[k].second;
                    // Only this tag's part of the style goes back.
                    switch (tag->kind) {
                        case Kind::Bold: style.bold = before.bold; break;
                        case Kind::Italic: style.italic = before.italic; break;
                        case Kind::Color: style.color = before.color; break;
                        case Kind::Size: style.size = before.size, style.sizeFactor = before.sizeFactor; break;
                    }
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            continue;
        }
        // Recorded even if the value turns out unreadable; otherwise the closing tag of
        // "<color=foo>" would end an outer colour instead.
        open.emplace_back(tag->kind, style);
        switch (tag->kind) {
            case Kind::Bold: style.bold = true; break;
            case Kind::Italic: style.italic = true; break;
            case Kind::Color:
                if (auto c = ParseColor(tag->value)) style.color = c;
                break;
            case Kind::Size: ApplySize(tag->value, style); break;
        }
    }
    // The text after the last tag is still pending here; tags left open apply up to the end.
    flush();
    return runs;
}

// Uses the same parser, so exactly the tags that would style the text vanish, and "1 < 2" stays
// whole.
std::string StripRichTextTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const TextRun& run : ParseRichText(text)) out += run.text;
    return out;
}

}  // namespace engine
