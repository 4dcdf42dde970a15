#pragma once
// The engine of an app started as tn-client starts it, before its boot: a
// fresh data folder, the build's content and key material, and the game's
// scenes registered.
//
//   auto engine = tn_bench::MakeAppEngine(data, TN_BINARY_DIR "/content");
//   Frame::Boot(*engine);

#include <filesystem>
#include <memory>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "frame/FrameScenes.h"

namespace tn_bench {

inline std::unique_ptr<engine::Engine> MakeAppEngine(const std::filesystem::path& data, const std::filesystem::path& content)
{
    std::filesystem::remove_all(data);
    engine::ui::Screen::Reset();
    engine::assets::AssetStore::Shared().Reset();
    engine::Application::Reset();
    engine::Application::SetDataPath(data);
    engine::Application::SetContentPath(content);
    auto engine = std::make_unique<engine::Engine>();
    Frame::FrameSceneOptions options;
    options.contentDir = content;
    Frame::LoadKeyMaterial(content / "keys");
    Frame::RegisterGameScenes(engine->GetSceneManager(), options);
    return engine;
}

}  // namespace tn_bench
