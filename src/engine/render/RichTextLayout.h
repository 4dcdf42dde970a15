#pragma once
// Lays out the runs of a text into one picture: each run in its font size,
// style and colour, each line on a common baseline, aligned left, centred or
// right. Lines break where the rules of engine/text/LineBreaks.h let them:
// between words and Japanese phrases, never before a small kana, "ー" or
// closing punctuation; a phrase longer than a line at the places the rules
// allow inside it, and a word still longer between its characters. Plain
// texts are laid out the same way, as one run.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <vector>

#include "engine/text/RichText.h"

namespace engine::render {

struct RichTextStyle {
    int size = 0;          // the text's own size, in pixels
    float unitScale = 1;   // pixels per text unit (a run's "<size=40>")
    int wrap = 1;          // the line width, in pixels
    int column = 0;        // 0 left, 1 centre, 2 right
    SDL_Color color{255, 255, 255, 255};  // runs without a colour of their own
};

// An engine colour as SDL's bytes (each channel clamped to 0..1 first).
SDL_Color ToSdl(Color c);

// Where a caret after the text stands in its picture: the end of its last
// line (x from the left, the line's top and height, in pixels).
struct TextEnd {
    int x = 0, top = 0, height = 0;
};

// A new surface (the caller frees it), nullptr when nothing could be drawn.
// `end`, when given, gets where the text ends.
SDL_Surface* RenderRichText(const std::vector<TextRun>& runs, const RichTextStyle& style,
                            const std::function<TTF_Font*(int size)>& fontOfSize, TextEnd* end = nullptr);

}  // namespace engine::render
