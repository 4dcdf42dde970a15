#include "support/game/Screenshots.h"

#include <gtest/gtest.h>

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

}  // namespace tn_test
