#pragma once
// Lays out the runs of a marked-up text into one picture: each run in its
// font size, style and colour, lines broken at spaces (a word longer than the
// line, and text without spaces such as Japanese, between characters), each
// line on a common baseline, aligned left, centred or right.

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

// A new surface (the caller frees it), nullptr when nothing could be drawn.
SDL_Surface* RenderRichText(const std::vector<TextRun>& runs, const RichTextStyle& style,
                            const std::function<TTF_Font*(int size)>& fontOfSize);

}  // namespace engine::render
