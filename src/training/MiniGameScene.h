#pragma once
// What every mini-game scene controller shares: where its level comes from
// (the scene argument), and the refusal of a level that cannot be played.
//
//   auto entry = MiniGameScene::ReadArgument(manager->singleStartAddressName);
//   ...
//   if (!ok) co_return co_await MiniGameScene::RefuseLevel(error);

#include <functional>
#include <string>

#include "engine/tasks/Task.h"

namespace engine {
class Component;
namespace ui {
class Canvas;
}
}  // namespace engine
class MiniGameManager;
class MiniGameUI;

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

// What a game's scene controller hands the common start sequence.
struct StartSteps {
    // Loads the level asset, hands its common data to the manager and its own
    // parts to the game; false, with the reason, when it cannot.
    std::function<engine::Task<bool>(std::string address, std::string* error)> registerLevel;
    // After the level file is read: why the game cannot play it (empty: it can).
    std::function<std::string()> checkLevel;
    // The game's initialisation, before the HUD.
    std::function<void()> initialize;
    // After the how-to-play pages, before the start banner (may be empty).
    std::function<void()> beforeBanner;
    // The game's start routine with the scene's wait.
    std::function<engine::Task<void>()> startGame;
};

// The common start of a game scene: touch block, ready, level, checks (a bad
// level is refused), HUD, fade-in, how-to-play, banner and the game's start.
// numberOfPlays receives the argument's count (-1 unless a regular start).
// The owner's lifetime bounds the routine: run it with the owner's Spawn.
engine::Task<void> RunStart(engine::Component& owner, MiniGameManager& manager, bool gameStartOnLoaded,
                            bool enableSceneQuitButton, StartSteps steps, int* numberOfPlays);

}  // namespace MiniGameScene
