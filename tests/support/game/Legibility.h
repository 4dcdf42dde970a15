#pragma once
// Legibility: whether the texts of a window can be read, judged by their
// pixels as a person would: a text is legible when the pixels it draws
// differ clearly from what lies behind them (its panel, its button).
//
// The screen is drawn twice, with the window's texts and without them; the
// pixels that change inside a text's rectangle are its glyphs. Of those, the
// strongest quarter (the glyphs' cores, not their soft edges) gives the
// text's colour as drawn and the same pixels of the other picture the colour
// behind it; their contrast ratio (relative luminance, as for screen text
// guidelines) must reach kMinContrast. A text that changes no pixel at all
// (white on white, hidden under something) has no contrast. The caption of
// a control that takes no touches (a disabled button) is dimmed on purpose
// and not measured.
//
//   auto renderer = engine::render::Renderer::CreateOffscreen({font}, &error);
//   EXPECT_EQ(tn_test::IllegibleTexts(*renderer, *window->Owner()), "");

#include <string>
#include <vector>

namespace engine {
class SceneObject;
namespace render {
class Renderer;
}
}  // namespace engine

namespace tn_test {

// Large text (the windows' are 36 px and more on a 1080 px wide screen) needs 3:1.
inline constexpr double kMinContrast = 3.0;

struct TextLegibility {
    std::string text;     // as set on the text element
    int glyphPixels = 0;  // pixels the text changes on the screen
    double contrast = 1;  // of its glyphs against what lies behind them
    std::string behind;   // the picture drawn last under the text's centre: "object (sprite)"
};

// Every drawn text under `window` that shows on the screen (inside the
// screen and its masks), in drawing order. Draws the screen twice, the
// screen as it is last.
std::vector<TextLegibility> MeasureTexts(engine::render::Renderer& renderer, engine::SceneObject& window);
// The texts below kMinContrast, one a line with their figures; empty when
// every text of the window can be read.
std::string IllegibleTexts(engine::render::Renderer& renderer, engine::SceneObject& window);

}  // namespace tn_test
