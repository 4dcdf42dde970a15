#pragma once
// What every mini-game scene controller shares: where its level comes from
// (the scene argument), and the refusal of a level that cannot be played.
//
//   auto entry = MiniGameScene::ReadArgument(manager->singleStartAddressName);
//   ...
//   if (!ok) co_return co_await MiniGameScene::RefuseLevel(error);

#include <string>

#include "engine/tasks/Task.h"

class MiniGameManager;
class MiniGameUI;
namespace engine::ui {
class Canvas;
}

namespace MiniGameScene {

struct Entry {
    std::string address;     // the level asset
    int numberOfPlays = -1;  // -1 unless a regular start: no how-to-play page
    bool regular = false;    // started from the training select
};

// The regular argument, else the debug argument, else the scene's own address.
Entry ReadArgument(const std::string& singleStartAddressName);

// A level that cannot be played: logged, the screen faded in, a message
// window, the hearts given back and the training select loaded.
engine::Task<void> RefuseLevel(std::string error);

// The steps of the common start that every game runs the same way once its
// level is in: HUD camera, HUD initialisation with the clear line, the
// buttons, the fade-in.
engine::Task<void> PrepareHud(MiniGameManager& manager, engine::ui::Canvas* canvas, bool enableSceneQuitButton);

engine::Task<void> FadeIn();

}  // namespace MiniGameScene
