/*
 * Measures how well a window's texts stand out by drawing the screen with and without them and
 * comparing pixels. MeasureTexts first gathers the texts from the draw order with a name for what
 * lies behind each, then takes the two pictures, then works through each text's visible rectangle
 * to a contrast ratio. IllegibleTexts turns the low ratios into lines for a test's failure
 * message. The texts are hidden all at once, so where two overlap, a changed pixel counts for
 * both.
 */
#include "support/game/Legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace tn_test {

namespace {

struct Pixel {
    double r, g, b;
};

Pixel PixelOf(uint32_t rgba)
{
    // Red sits in the top byte and the lowest byte is dropped: 0x336699ff gives 51, 102, 153.
    return {static_cast<double>((rgba >> 24) & 0xff), static_cast<double>((rgba >> 16) & 0xff),
            static_cast<double>((rgba >> 8) & 0xff)};
}

double Luminance(const Pixel& p)
{
    auto linear = [](double c) {
        c /= 255.0;
        // The sRGB curve is undone first, because the weights below apply to linear light and not
        // to stored channel values.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

double Contrast(const Pixel& a, const Pixel& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter one goes on top, so the order of the arguments does not matter. The 0.05 keeps
    // black from dividing by zero: white on black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::optional<engine::Rect> Intersect(const engine::Rect& a, const engine::Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that only touch count as apart, so a returned rectangle has a width and height
    // above zero.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// Where the text can show: its rectangle inside the screen and every mask above it.
std::optional<engine::Rect> ShownRect(const engine::ui::Text& text, const engine::render::Picture& screen)
{
    auto* rect = text.GetRectTransform();
    if (!rect) return std::nullopt;
    std::optional<engine::Rect> shown =
        Intersect(rect->WorldRect(), {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)});
    // Each enabled mask on the way up can only shrink the rectangle; the walk ends early once
    // nothing is left.
    for (auto* up = text.Owner()->Parent(); up && shown; up = up->Parent()) {
        auto* mask = up->GetComponent<engine::ui::RectMask2D>();
        auto* maskRect = up->GetComponent<engine::ui::RectTransform>();
        if (mask && mask->IsEnabled() && maskRect) shown = Intersect(*shown, maskRect->WorldRect());
    }
    return shown;
}

// The text lies on a control that takes no touches (its own or a group's).
bool OnADisabledControl(const engine::ui::Text& text)
{
    // The nearest enabled control decides, and those further up are not asked. A text under none
    // counts as readable matter and is measured.
    for (auto* up = text.Owner(); up; up = up->Parent())
        if (auto* s = up->GetComponent<engine::ui::Selectable>(); s && s->IsEnabled())
            return !s->IsInteractable() || !engine::ui::GroupsAllowInteraction(up);
    return false;
}

}  // namespace

std::vector<TextLegibility> MeasureTexts(engine::render::Renderer& renderer, engine::SceneObject& window)
{
    std::vector<engine::ui::Text*> texts;
    std::vector<std::string> behind;
    const auto drawn = engine::ui::CollectDrawOrder();
    for (size_t i = 0; i < drawn.size(); ++i) {
        auto* t = dynamic_cast<engine::ui::Text*>(drawn[i]);
        if (!t || !(t->Owner() == &window || t->Owner()->IsChildOf(&window)) ||
            t->GetText().find_first_not_of(" \n\t") == std::string::npos || OnADisabledControl(*t))
            continue;
        texts.push_back(t);
        std::string under = "nothing";
        const auto centre = t->GetRectTransform() ? t->GetRectTransform()->WorldRect().Center() : engine::Vec2{};
        // Walks back from the element drawn just before the text, so the first image that contains
        // the centre is the topmost one beneath it. For i = 0 the loop does not run and the name
        // stays "nothing".
        for (size_t j = i; j-- > 0;)
            if (auto* image = dynamic_cast<engine::ui::Image*>(drawn[j]);
                image && image->GetRectTransform() && image->GetRectTransform()->WorldRect().Contains(centre)) {
                under = image->Owner()->Name() + " (" + (image->GetSprite() ? image->GetSprite()->Name() : "no sprite") + ")";
                break;
            }
        // Pushed once for each text, so behind[k] belongs to texts[k].
        behind.push_back(std::move(under));
    }

    // Without the texts first, so that the renderer's last frame is the screen as it is.
    for (auto* t : texts) t->SetEnabled(false);
    renderer.Draw();
    const auto without = renderer.ReadPixels();
    for (auto* t : texts) t->SetEnabled(true);
    renderer.Draw();
    const auto with = renderer.ReadPixels();

    std::vector<TextLegibility> out;
    for (size_t k = 0; k < texts.size(); ++k) {
        auto* t = texts[k];
        auto shown = ShownRect(*t, with);
        // A text wholly off the screen or masked away gets no entry, unlike one that shows but
        // changes no pixel, which is reported with contrast 1.
        if (!shown) continue;
        struct Glyph {
            double distance;
            Pixel drawn, behind;
        };
        std::vector<Glyph> glyphs;
        // Rounded outwards to take in partly covered pixels: 10.3 to 20.2 scans columns 10 to 20.
        // The rectangle is already cut to the screen, so the scan stays inside the pictures.
        const int x0 = static_cast<int>(shown->x), x1 = static_cast<int>(std::ceil(shown->XMax()));
        const int y0 = static_cast<int>(shown->y), y1 = static_cast<int>(std::ceil(shown->YMax()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // World y grows upwards while rows count down: at height 1920, y = 0 reads row
                // 1919.
                const int row = with.height - 1 - y;  // the pictures' top row comes first
                const uint32_t a = with.At(x, row), b = without.At(x, row);
                if (a == b) continue;
                const Pixel pa = PixelOf(a), pb = PixelOf(b);
                glyphs.push_back({std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b), pa, pb});
            }
        TextLegibility measured{t->GetText(), static_cast<int>(glyphs.size()), 1, behind[k]};
        if (!glyphs.empty()) {
            std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& l, const Glyph& r) { return l.distance > r.distance; });
            // At least one pixel is taken, since small counts divide to zero: 3 glyph pixels give
            // 1 core, 10 give 2.
            const size_t cores = std::max<size_t>(1, glyphs.size() / 4);
            Pixel drawn{0, 0, 0}, behind{0, 0, 0};
            for (size_t i = 0; i < cores; ++i) {
                drawn = {drawn.r + glyphs[i].drawn.r, drawn.g + glyphs[i].drawn.g, drawn.b + glyphs[i].drawn.b};
                behind = {behind.r + glyphs[i].behind.r, behind.g + glyphs[i].behind.g, behind.b + glyphs[i].behind.b};
            }
            const double n = static_cast<double>(cores);
            // The colours are averaged first and compared once, so the ratio is that of the mean
            // colours, not a mean of single ratios.
            measured.contrast = Contrast({drawn.r / n, drawn.g / n, drawn.b / n}, {behind.r / n, behind.g / n, behind.b / n});
        }
        out.push_back(std::move(measured));
    }
    return out;
}

std::string IllegibleTexts(engine::render::Renderer& renderer, engine::SceneObject& window)
{
    std::string out;
    for (const auto& t : MeasureTexts(renderer, window))
        if (t.contrast < kMinContrast) {
            char figures[64];
            std::snprintf(figures, sizeof figures, " (contrast %.2f, %d pixels)", t.contrast, t.glyphPixels);
            out += "\"" + t.text + "\"" + figures + " over " + t.behind + "\n";
        }
    return out;
}

}  // namespace tn_test
