/*
 * Draws simple cartoon pictures into an RGBA pixel buffer and returns them as PNG bytes held in a
 * string. Each picture function makes a canvas, paints its shapes from back to front and encodes
 * the result. The shapes all reach the pixels through one blending step, so a later call covers an
 * earlier one and the order of calls is part of the picture. The cat's body and face are separate
 * images of equal size around a shared head centre, so they line up when stacked.
 */
#include "storygen/Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tn_tools {
namespace {

// A picture being drawn: shapes cover pixels with a coverage of 0..1 at
// their edges, so outlines are smooth.
class Canvas {
public:
    // Zeroed pixels are fully transparent, so what no shape touches stays see-through. The size is
    // computed in int before the cast; the largest canvas here, 1080 x 1920 x 4 = 8,294,400 bytes,
    // fits easily.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h * 4), 0) {}

    void Fill(Rgb c)
    {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Blend(x, y, c, 1);
    }
    void VerticalGradient(Rgb top, Rgb bottom, int y0, int y1)
    {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
            // Measured from the unclipped y0, so a gradient that starts above the canvas keeps its
            // slope. For rows 0 to 1320, row 660 gives 0.5 and the last row 1319/1320, just short
            // of the bottom colour.
            float t = y1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0) : 0;
            Rgb c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t)};
            for (int x = 0; x < w_; ++x) Blend(x, y, c, 1);
        }
    }
    // An ellipse of centre (cx, cy) and radii (rx, ry); y grows downwards.
    void Ellipse(float cx, float cy, float rx, float ry, Rgb c, float alpha = 1)
    {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // The added half samples the pixel at its centre.
                float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                float d = std::sqrt(dx * dx + dy * dy);
                // 1 - d is the normalised distance inside the outline; the smaller radius turns it
                // into roughly pixels, giving a soft rim. For radii 34 and 22, d = 0.98 gives 0.02
                // * 22 = 0.44 coverage. Zero radii must not be passed, as both are divisors.
                float edge = std::clamp((1 - d) * std::min(rx, ry), 0.0f, 1.0f);
                if (edge > 0) Blend(x, y, c, edge * alpha);
            }
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgb c)
    {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                float d1 = Side(px, py, ax, ay, bx, by), d2 = Side(px, py, bx, by, cx, cy), d3 = Side(px, py, cx, cy, ax, ay);
                // A point is outside only when the signs differ, so corners may be given in either
                // winding; the mirrored ears in CatBodyPng rely on this. A zero lies on an edge
                // and counts as inside.
                bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
                if (!(neg && pos)) Blend(x, y, c, 1);
            }
    }
    void Box(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1)
    {
        // x1 and y1 are exclusive, and clipping here matters because Blend does no bounds check.
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) Blend(x, y, c, alpha);
    }
    std::string Png() const { return EncodePng(w_, h_, px_.data()); }

private:
    static std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t)
    {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    }
    static float Side(float px, float py, float ax, float ay, float bx, float by)
    {
        // The sign tells on which side of the line from a to b the point lies; zero is on the
        // line.
        return (px - bx) * (ay - by) - (ax - bx) * (py - by);
    }
    // Source-over with straight alpha.
    void Blend(int x, int y, Rgb c, float a)
    {
        std::uint8_t* p = &px_[static_cast<size_t>((y * w_ + x) * 4)];
        float da = p[3] / 255.0f;
        // At 0.6 over an empty pixel, oa is 0.6 and the colour stays undiluted, with alpha 153.
        // Over an opaque pixel oa is 1 and the colours mix 60 to 40.
        float oa = a + da * (1 - a);
        // Avoids dividing by zero when both source and destination are transparent.
        if (oa <= 0) return;
        auto mix = [&](std::uint8_t src, std::uint8_t dst) {
            return static_cast<std::uint8_t>(std::lround((src * a + dst * da * (1 - a)) / oa));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }

    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// Shared by the body and the face; moving the head in only one of them would pull the layers
// apart.
constexpr float kHeadX = kCatWidth / 2.0f;
constexpr float kHeadY = 150;

}  // namespace

std::string EncodePng(int width, int height, const std::uint8_t* rgba)
{
    std::string out;
    // The lambda captures nothing so that it can serve as a C callback; the string travels through
    // ctx. If no bytes arrive the result is empty, which MakeStoryContent reports as an error.
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    }, &out, width, height, 4, rgba, width * 4);
    return out;
}

std::string CatBodyPng(Rgb fur, Rgb accent)
{
    Canvas c(kCatWidth, kCatHeight);
    // The tail goes first so that the body hides its inner side; likewise the head is painted
    // after the ears and covers their lower corners.
    c.Ellipse(300, 390, 26, 70, fur);                     // tail
    c.Ellipse(kHeadX, 350, 120, 125, fur);               // body
    c.Ellipse(kHeadX, 370, 70, 80, accent, 0.8f);        // belly
    c.Triangle(80, 120, 110, 20, 170, 80, fur);          // ears
    c.Triangle(280, 120, 250, 20, 190, 80, fur);
    c.Triangle(102, 96, 114, 46, 148, 82, accent);
    c.Triangle(258, 96, 246, 46, 212, 82, accent);
    c.Ellipse(kHeadX, kHeadY, 110, 95, fur);              // head
    c.Ellipse(130, 455, 34, 22, accent);                  // paws
    c.Ellipse(230, 455, 34, 22, accent);
    return c.Png();
}

std::string CatFacePng(Rgb eyes)
{
    Canvas c(kCatWidth, kCatHeight);
    for (float x : {kHeadX - 40, kHeadX + 40}) {
        c.Ellipse(x, kHeadY - 5, 17, 22, {255, 255, 255});
        c.Ellipse(x, kHeadY - 2, 11, 16, eyes);
        c.Ellipse(x + 4, kHeadY - 9, 4, 4, {255, 255, 255});
    }
    c.Triangle(kHeadX - 9, kHeadY + 25, kHeadX + 9, kHeadY + 25, kHeadX, kHeadY + 35, {230, 120, 140});
    // Centres 11 to each side with radius 12 overlap slightly in the middle, joining into one
    // mouth.
    c.Ellipse(kHeadX - 11, kHeadY + 44, 12, 6, {90, 60, 60});
    c.Ellipse(kHeadX + 11, kHeadY + 44, 12, 6, {90, 60, 60});
    c.Ellipse(kHeadX - 70, kHeadY + 28, 16, 9, {250, 150, 170}, 0.6f);  // cheeks
    c.Ellipse(kHeadX + 70, kHeadY + 28, 16, 9, {250, 150, 170}, 0.6f);
    return c.Png();
}

std::string BackgroundPng(Rgb top, Rgb bottom, Rgb floor)
{
    Canvas c(kBgWidth, kBgHeight);
    // 1920 * 11 / 16 = 1320. The floor starts on the row where the wall ends, so no transparent
    // row is left between them.
    const int wall = kBgHeight * 11 / 16;
    c.VerticalGradient(top, bottom, 0, wall);
    c.VerticalGradient(floor, {static_cast<std::uint8_t>(floor.r * 3 / 4), static_cast<std::uint8_t>(floor.g * 3 / 4),
                               static_cast<std::uint8_t>(floor.b * 3 / 4)},
                       wall, kBgHeight);
    const int x0 = kBgWidth / 4, y0 = kBgHeight / 7, size = kBgWidth / 2;
    c.Box(x0, y0, x0 + size, y0 + size, {250, 250, 255});                         // window frame
    c.Box(x0 + 24, y0 + 24, x0 + size - 24, y0 + size - 24, {170, 210, 245});     // sky
    // The bars follow the sky, which would otherwise cover them. The sun then sits in the middle
    // of the upper left pane, at (405, 409).
    c.Box(x0 + size / 2 - 10, y0, x0 + size / 2 + 10, y0 + size, {250, 250, 255});
    c.Box(x0, y0 + size / 2 - 10, x0 + size, y0 + size / 2 + 10, {250, 250, 255});
    c.Ellipse(static_cast<float>(x0 + size / 4), static_cast<float>(y0 + size / 4), 50, 50, {255, 240, 180});  // sun
    return c.Png();
}

std::string TailPng()
{
    Canvas c(72, 56);
    c.Triangle(2, 0, 70, 0, 36, 56, {255, 255, 255});
    return c.Png();
}

std::string ExclamationPng()
{
    Canvas c(64, 96);
    c.Ellipse(32, 48, 30, 46, {255, 210, 60});
    c.Box(26, 14, 38, 60, {200, 60, 40});
    c.Ellipse(32, 76, 7, 7, {200, 60, 40});
    return c.Png();
}

std::string HeartPng()
{
    Canvas c(80, 72);
    c.Ellipse(24, 24, 20, 20, {240, 80, 120});
    c.Ellipse(56, 24, 20, 20, {240, 80, 120});
    // The upper corners at x = 6 and 74 nearly meet the circles' outlines at y = 32, so the sides
    // run on without a step.
    c.Triangle(6, 32, 74, 32, 40, 70, {240, 80, 120});
    return c.Png();
}

}  // namespace tn_tools
