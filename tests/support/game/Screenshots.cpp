/*
 * Draws the screen through an off-screen renderer, made at the first picture and kept for later
 * ones, and measures the pictures it reads back. Shot goes through Take, but only when there is a
 * folder, so an object used only for Shot without one never makes a renderer. The measuring
 * functions are static and take rectangles from the lower-left corner, which they turn into the
 * picture's rows counted from the top.
 */
#include "support/game/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tn_test {

Screenshots::Screenshots(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

Screenshots::~Screenshots() = default;

std::optional<std::filesystem::path> Screenshots::FolderFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as not set.
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

engine::render::Renderer& Screenshots::Renderer()
{
    std::string error;
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    if (!renderer_) throw std::runtime_error("no off-screen renderer: " + error);
    return *renderer_;
}

void Screenshots::Shot(const std::string& name)
{
    if (!folder_) return;
    Take(name);
}

engine::render::Picture Screenshots::Take(const std::string& name)
{
    auto& renderer = Renderer();
    renderer.Draw();
    if (folder_) {
        // The error code keeps a failure here from throwing; the check on SavePng is what fails
        // the test, and the picture is still returned.
        std::error_code ec;
        std::filesystem::create_directories(*folder_, ec);
        std::string error;
        EXPECT_TRUE(renderer.SavePng(*folder_ / (name + ".png"), &error)) << error;
    }
    return renderer.ReadPixels();
}

namespace {

// Calls `pixel` with each pixel (0xRRGGBBAA) inside `rect` (screen pixels, lower-left origin).
template <typename F>
void ForEachPixel(const engine::render::Picture& picture, engine::Rect rect, F pixel)
{
    // Edges are cut to whole pixels and clamped to the picture: x from 10.6 to 20.6 covers columns
    // 10 to 19. A rectangle wholly outside gives no calls.
    const int x0 = std::max(0, static_cast<int>(rect.x)), x1 = std::min(picture.width, static_cast<int>(rect.XMax()));
    const int y0 = std::max(0, static_cast<int>(rect.y)), y1 = std::min(picture.height, static_cast<int>(rect.YMax()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixel(picture.At(x, picture.height - 1 - y));
}

// Channel 0 is red, 1 green, 2 blue: for 0xFF800000, channel 1 shifts by 16 and gives 0x80, about
// 0.502.
double Channel(uint32_t p, int c) { return static_cast<double>((p >> (24 - 8 * c)) & 0xff) / 255.0; }

}  // namespace

engine::Color Screenshots::Mean(const engine::render::Picture& picture, engine::Rect rect)
{
    double sum[3] = {0, 0, 0};
    long long n = 0;
    ForEachPixel(picture, rect, [&](uint32_t p) {
        for (int c = 0; c < 3; ++c) sum[c] += Channel(p, c);
        ++n;
    });
    // No pixels would mean a division by zero; opaque black is given instead.
    if (n == 0) return {0, 0, 0, 1};
    auto mean = [&](int c) { return static_cast<float>(sum[c] / static_cast<double>(n)); };
    return {mean(0), mean(1), mean(2), 1};
}

int Screenshots::CountOf(const engine::render::Picture& picture, uint32_t rgb)
{
    int n = 0;
    // The shift drops alpha, so a pixel matches on its colour alone.
    ForEachPixel(picture, {0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)},
                 [&](uint32_t p) { n += (p >> 8) == rgb; });
    return n;
}

float Screenshots::Spread(const engine::render::Picture& picture, engine::Rect rect)
{
    double sum = 0, squares = 0;
    long long n = 0;
    ForEachPixel(picture, rect, [&](uint32_t p) {
        const double y = 0.299 * Channel(p, 0) + 0.587 * Channel(p, 1) + 0.114 * Channel(p, 2);
        sum += y;
        squares += y * y;
        ++n;
    });
    if (n == 0) return 0;
    const double mean = sum / static_cast<double>(n);
    // Mean of squares less square of mean: half black and half white gives 0.5 - 0.25, a spread of
    // 0.5. Rounding can bring an even area just below zero, which the max keeps from the square
    // root.
    return static_cast<float>(std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean)));
}

int Screenshots::Differing(const engine::render::Picture& a, const engine::render::Picture& b, engine::Rect area)
{
    int n = 0;
    // Each picture is flipped by its own height, so unequal ones line up at the bottom: with
    // heights 100 and 80, y 0 compares rows 99 and 79.
    const int height = std::min(a.height, b.height);
    for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(height, static_cast<int>(area.YMax())); ++y)
        for (int x = std::max(0, static_cast<int>(area.x)); x < static_cast<int>(area.XMax()); ++x)
            n += a.At(x, a.height - 1 - y) != b.At(x, b.height - 1 - y);
    return n;
}

}  // namespace tn_test
