#include "engine/render/RichTextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::render {

namespace {

struct Piece {
    std::string text;
    const TextRun* run = nullptr;
    TTF_Font* font = nullptr;
    int style = TTF_STYLE_NORMAL;
    bool space = false;
    bool newline = false;
    int width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

size_t CodePointLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
}

int Measure(const Piece& p)
{
    int w = 0, h = 0;
    TTF_SetFontStyle(p.font, p.style);
    TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h);
    TTF_SetFontStyle(p.font, TTF_STYLE_NORMAL);
    return w;
}

// Words of Latin letters stay whole; every other character is a piece of its own.
void Split(const TextRun& run, TTF_Font* font, std::vector<Piece>& out)
{
    int style = (run.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
    const std::string& t = run.text;
    for (size_t i = 0; i < t.size();) {
        Piece p{{}, &run, font, style};
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c == '\n') {
            p.newline = true;
            ++i;
        } else if (c == ' ') {
            p.space = true;
            p.text = " ";
            ++i;
        } else if (c < 0x80) {
            size_t end = i;
            while (end < t.size() && static_cast<unsigned char>(t[end]) < 0x80 && t[end] != ' ' && t[end] != '\n') ++end;
            p.text = t.substr(i, end - i);
            i = end;
        } else {
            size_t n = std::min(CodePointLength(c), t.size() - i);
            p.text = t.substr(i, n);
            i += n;
        }
        if (!p.newline) p.width = Measure(p);
        out.push_back(std::move(p));
    }
}

// A piece wider than a line, cut between its characters.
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

std::vector<Line> BreakLines(std::vector<Piece> pieces, int wrap)
{
    std::vector<Line> lines(1);
    auto endLine = [&] {
        Line& line = lines.back();
        while (!line.pieces.empty() && line.pieces.back().space) {
            line.width -= line.pieces.back().width;
            line.pieces.pop_back();
        }
        lines.emplace_back();
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.newline) {
            endLine();
            continue;
        }
        Line& line = lines.back();
        if (line.width + p.width <= wrap || (line.pieces.empty() && p.width <= wrap)) {
            if (!(p.space && line.pieces.empty() && lines.size() > 1)) {  // no space at the start of a broken line
                line.width += p.width;
                line.pieces.push_back(std::move(p));
            }
            continue;
        }
        if (p.space) {
            endLine();
            continue;
        }
        if (p.width > wrap && p.text.size() > CodePointLength(static_cast<unsigned char>(p.text[0]))) {
            auto chars = Characters(p);
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i), chars.begin(), chars.end());
            --i;
            continue;
        }
        if (!line.pieces.empty()) endLine();
        lines.back().width += p.width;
        lines.back().pieces.push_back(std::move(p));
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
                            const std::function<TTF_Font*(int size)>& fontOfSize)
{
    TTF_Font* baseFont = fontOfSize(style.size);
    if (!baseFont) return nullptr;
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        float size = run.size > 0 ? run.size * style.unitScale : static_cast<float>(style.size) * run.sizeFactor;
        TTF_Font* font = fontOfSize(std::max(1, static_cast<int>(std::lround(size))));
        if (!font) return nullptr;
        Split(run, font, pieces);
    }
    std::vector<Line> lines = BreakLines(std::move(pieces), std::max(1, style.wrap));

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
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{x, top + metrics[l].ascent - TTF_FontAscent(p.font), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, out, &at);
                    SDL_FreeSurface(glyphs);
                }
            }
            x += p.width;
        }
        top += metrics[l].height;
    }
    return out;
}

}  // namespace engine::render
