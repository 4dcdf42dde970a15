#include "support/game/Screenshots.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Renderer.h"

namespace tn_test {

Screenshots::Screenshots(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

Screenshots::~Screenshots() = default;

std::optional<std::filesystem::path> Screenshots::FolderFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

void Screenshots::Shot(const std::string& name)
{
    if (!folder_) return;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    std::string error;
    if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    ASSERT_TRUE(renderer_) << error;
    renderer_->Draw();
    EXPECT_TRUE(renderer_->SavePng(*folder_ / (name + ".png"), &error)) << error;
}

}  // namespace tn_test
