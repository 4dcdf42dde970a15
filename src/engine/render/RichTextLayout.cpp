#include "engine/render/RichTextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/LineBreaks.h"

namespace engine::render {

namespace {

struct Piece {
    std::string text;
    const TextRun* run = nullptr;
    TTF_Font* font = nullptr;
    int style = TTF_STYLE_NORMAL;
    bool space = false;
    bool newline = false;
    bool phrase = false;   // a line may best start here (a phrase begins)
    bool allowed = false;  // a line may start here at all
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    bool broken = false;  // begun because the one before was full
};

size_t CodePointLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
}

// Lays a run's glyphs over the text picture. Both hold straight (not
// premultiplied) alpha, and SDL's blended blit would weight the colour of a
// half-covered pixel by its coverage once more on the transparent black
// picture: light text got dark edges, and small light text looked hollow.
void LayOver(SDL_Surface* glyphs, SDL_Surface* out, int atX, int atY)
{
    SDL_Surface* src = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    for (int y = std::max(0, -atY); y < src->h && atY + y < out->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (atY + y) * out->pitch);
        for (int x = std::max(0, -atX); x < src->w && atX + x < out->w; ++x) {
            const Uint32 s = from[x];
            const Uint32 sa = s >> 24;
            if (sa == 0) continue;
            Uint32& d = to[atX + x];
            const Uint32 da = d >> 24;
            const Uint32 keep = da * (255 - sa);  // what shows of the pixel below, times 255
            const Uint32 a = sa * 255 + keep;     // the result's alpha, times 255
            auto channel = [&](int shift) {
                const Uint32 sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
                return ((sc * sa * 255 + dc * keep + a / 2) / a) << shift;
            };
            d = ((a + 127) / 255) << 24 | channel(16) | channel(8) | channel(0);
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
}

int Measure(const Piece& p)
{
    int w = 0, h = 0;
    TTF_SetFontStyle(p.font, p.style);
    TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h);
    TTF_SetFontStyle(p.font, TTF_STYLE_NORMAL);
    return w;
}

// The runs cut into pieces: each space and line feed alone, the rest at every
// place where a line may start (FindLineBreaks, over the runs' text as one).
std::vector<Piece> Split(const std::vector<TextRun>& runs, const std::vector<TTF_Font*>& fonts)
{
    std::string all;
    for (const TextRun& run : runs) all += run.text;
    const LineBreaks breaks = FindLineBreaks(all);
    std::vector<Piece> out;
    size_t base = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const int style = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
        const std::string& t = run.text;
        for (size_t i = 0; i < t.size();) {
            Piece p{{}, &run, fonts[r], style};
            const size_t at = base + i;
            p.allowed = std::binary_search(breaks.allowed.begin(), breaks.allowed.end(), at);
            p.phrase = std::binary_search(breaks.phrases.begin(), breaks.phrases.end(), at);
            if (t[i] == '\n' || t[i] == ' ') {
                p.newline = t[i] == '\n';
                p.space = !p.newline;
                p.text = p.space ? " " : "";
                ++i;
            } else {
                size_t end = i + 1;
                while (end < t.size() && t[end] != '\n' && t[end] != ' ' &&
                       !std::binary_search(breaks.allowed.begin(), breaks.allowed.end(), base + end))
                    ++end;
                p.text = t.substr(i, end - i);
                i = end;
            }
            if (!p.newline) p.width = Measure(p);
            out.push_back(std::move(p));
        }
        base += t.size();
    }
    return out;
}

// A piece cut between its characters (for a word longer than a line).
std::vector<Piece> Characters(const Piece& word)
{
    std::vector<Piece> out;
    for (size_t i = 0; i < word.text.size();) {
        size_t n = std::min(CodePointLength(static_cast<unsigned char>(word.text[i])), word.text.size() - i);
        Piece p = word;
        p.text = word.text.substr(i, n);
        p.width = Measure(p);
        out.push_back(std::move(p));
        i += n;
    }
    return out;
}

// Fills lines greedily, a phrase at a time: a phrase that does not fit the
// rest of a line starts the next; one longer than a whole line is broken where
// the rules allow, and a part still longer between its characters.
std::vector<Line> BreakLines(const std::vector<Piece>& pieces, int wrap)
{
    std::vector<Line> lines(1);
    auto endLine = [&](bool broken) {
        Line& line = lines.back();
        while (!line.pieces.empty() && line.pieces.back().space) {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
        lines.emplace_back().broken = broken;
    };
    auto place = [&](const Piece& p) {
        lines.back().width += p.width;
        lines.back().pieces.push_back(p);
    };
    auto width = [&](size_t from, size_t to) {
        int w = 0;
        for (size_t k = from; k < to; ++k) w += pieces[k].width;
        return w;
    };
    // Places pieces [from, to) as one unit, starting a new line when it does not fit this one.
    auto placeUnit = [&](size_t from, size_t to) {
        const int w = width(from, to);
        if (lines.back().width + w > wrap && !lines.back().pieces.empty()) endLine(true);
        for (size_t k = from; k < to; ++k) place(pieces[k]);
        return w;
    };
    for (size_t i = 0; i < pieces.size();) {
        const Piece& p = pieces[i];
        if (p.newline) {
            endLine(false);
            ++i;
            continue;
        }
        if (p.space) {
            Line& line = lines.back();
            if (line.pieces.empty() && line.broken) {
                // no space at the start of a broken line
            } else if (line.width + p.width <= wrap) {
                place(p);
            } else {
                endLine(true);
            }
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < pieces.size() && !pieces[end].space && !pieces[end].newline && !pieces[end].phrase) ++end;
        if (width(i, end) <= wrap) {
            placeUnit(i, end);
            i = end;
            continue;
        }
        // Longer than a line: its parts between the places the rules allow, on from this line.
        for (size_t k = i; k < end;) {
            size_t partEnd = k + 1;
            while (partEnd < end && !pieces[partEnd].allowed) ++partEnd;
            if (lines.back().width + width(k, partEnd) <= wrap || width(k, partEnd) <= wrap) {
                placeUnit(k, partEnd);
            } else {
                for (size_t c = k; c < partEnd; ++c)
                    for (const Piece& character : Characters(pieces[c])) {
                        if (lines.back().width + character.width > wrap && !lines.back().pieces.empty()) endLine(true);
                        place(character);
                    }
            }
            k = partEnd;
        }
        i = end;
    }
    if (lines.back().pieces.empty() && lines.size() > 1) lines.pop_back();
    return lines;
}

}  // namespace

SDL_Color ToSdl(Color c)
{
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Surface* RenderRichText(const std::vector<TextRun>& runs, const RichTextStyle& style,
                            const std::function<TTF_Font*(int size)>& fontOfSize, TextEnd* end)
{
    TTF_Font* baseFont = fontOfSize(style.size);
    if (!baseFont) return nullptr;
    std::vector<TTF_Font*> fonts;
    for (const TextRun& run : runs) {
        float size = run.size > 0 ? run.size * style.unitScale : static_cast<float>(style.size) * run.sizeFactor;
        TTF_Font* font = fontOfSize(std::max(1, static_cast<int>(std::lround(size))));
        if (!font) return nullptr;
        fonts.push_back(font);
    }
    std::vector<Line> lines = BreakLines(Split(runs, fonts), std::max(1, style.wrap));

    struct Metrics {
        int ascent = 0, height = 0;
    };
    std::vector<Metrics> metrics;
    int width = 1, height = 0;
    for (const Line& line : lines) {
        Metrics m;
        for (const Piece& p : line.pieces) {
            m.ascent = std::max(m.ascent, TTF_FontAscent(p.font));
            m.height = std::max(m.height, TTF_FontLineSkip(p.font) - TTF_FontAscent(p.font));
        }
        if (line.pieces.empty()) m = {TTF_FontAscent(baseFont), TTF_FontLineSkip(baseFont) - TTF_FontAscent(baseFont)};
        m.height += m.ascent;
        metrics.push_back(m);
        width = std::max(width, line.width);
        height += m.height;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    int top = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        int x = (width - lines[l].width) * style.column / 2;
        for (const Piece& p : lines[l].pieces) {
            if (!p.space) {
                SDL_Color color = style.color;
                if (p.run->color) color = ToSdl(*p.run->color);
                TTF_SetFontStyle(p.font, p.style);
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), color);
                TTF_SetFontStyle(p.font, TTF_STYLE_NORMAL);
                if (glyphs) {
                    LayOver(glyphs, out, x, top + metrics[l].ascent - TTF_FontAscent(p.font));
                    SDL_FreeSurface(glyphs);
                }
            }
            x += p.width;
        }
        if (end && l + 1 == lines.size()) *end = {x, top, metrics[l].height};
        top += metrics[l].height;
    }
    return out;
}

}  // namespace engine::render
