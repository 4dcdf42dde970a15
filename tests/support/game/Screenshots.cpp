#include "support/game/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace tn_test {

Screenshots::Screenshots(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

Screenshots::~Screenshots() = default;

std::optional<std::filesystem::path> Screenshots::FolderFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

bool Screenshots::Prepare()
{
    std::string error;
    if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    EXPECT_TRUE(renderer_) << error;
    return renderer_ != nullptr;
}

void Screenshots::Shot(const std::string& name)
{
    if (!folder_) return;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    if (!Prepare()) return;
    renderer_->Draw();
    std::string error;
    EXPECT_TRUE(renderer_->SavePng(*folder_ / (name + ".png"), &error)) << error;
}

engine::render::Picture Screenshots::Draw()
{
    if (!Prepare()) return {};
    renderer_->Draw();
    return renderer_->ReadPixels();
}

namespace {

// Calls `pixel` with each pixel (0xRRGGBBAA) inside `rect` (screen pixels, lower-left origin).
template <typename F>
void ForEachPixel(const engine::render::Picture& picture, engine::Rect rect, F pixel)
{
    const int x0 = std::max(0, static_cast<int>(rect.x)), x1 = std::min(picture.width, static_cast<int>(rect.XMax()));
    const int y0 = std::max(0, static_cast<int>(rect.y)), y1 = std::min(picture.height, static_cast<int>(rect.YMax()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixel(picture.At(x, picture.height - 1 - y));
}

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
    if (n == 0) return {0, 0, 0, 1};
    auto mean = [&](int c) { return static_cast<float>(sum[c] / static_cast<double>(n)); };
    return {mean(0), mean(1), mean(2), 1};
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
    return static_cast<float>(std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean)));
}

}  // namespace tn_test
