#include "support/game/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tn_test {

Screenshots::Screenshots(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

Screenshots::~Screenshots() = default;

std::optional<std::filesystem::path> Screenshots::FolderFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

engine::render::Renderer& Screenshots::Renderer()
{
    std::string error;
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
        std::error_code ec;
        std::filesystem::create_directories(*folder_, ec);
        std::string error;
        EXPECT_TRUE(renderer.SavePng(*folder_ / (name + ".png"), &error)) << error;
    }
    return renderer.ReadPixels();
}

int Screenshots::Differing(const engine::render::Picture& a, const engine::render::Picture& b, engine::Rect area)
{
    int n = 0;
    const int height = std::min(a.height, b.height);
    for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(height, static_cast<int>(area.YMax())); ++y)
        for (int x = std::max(0, static_cast<int>(area.x)); x < static_cast<int>(area.XMax()); ++x)
            n += a.At(x, a.height - 1 - y) != b.At(x, b.height - 1 - y);
    return n;
}

}  // namespace tn_test
