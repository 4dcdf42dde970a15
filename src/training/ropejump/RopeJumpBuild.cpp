// The rope jump training's scene.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "live/GameTime.h"
#include "training/GameBpm.h"
#include "training/MiniGameAutoInput.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/SimpleAnimationPlayer.h"
#include "training/TrainingLook.h"
#include "training/TrainingScenes.h"
#include "training/ropejump/RopeJumpGame.h"
#include "training/ropejump/RopeJumpScene.h"
#include "ui/TouchGestureRecognizer.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif

namespace Training {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorController;
using engine::SceneObject;
namespace ui = engine::ui;

// kFeetY is the rope's resting height and also both ends of its turn, so stopping at a pass makes
// no jump in height. kCharacterY is where the jumper is placed and the base of its jump curves.
constexpr float kFeetY = -420, kRopeTopY = 380, kCharacterY = -280;

// One turn: from under the feet, over the top, and under the feet again at its end.
std::shared_ptr<const AnimatorController> RopeController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Start");
    c->AddTrigger("Stop");
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("StopRope", 1.0, true).Curve(AnimatedProperty::PositionY, {{0, kFeetY}});
    // The length of 1 must agree with Rope::ropeAnimationClipLength, from which the speed is
    // worked out: a turn of 0.5 s gives Speed 1 / 0.5 = 2. Rope also uses the state names MoveRope
    // and StopRope directly, in SkipPlayAnimationRope and IsMoveingRope.
    base.AddState("MoveRope", 1.0, true).SetSpeedParameter("Speed").Curve(AnimatedProperty::PositionY, {{0, kFeetY}, {0.5, kRopeTopY}, {1, kFeetY}});
    base.AddTransition("StopRope", "MoveRope").When("Start");
    base.AddTransition("", "StopRope").When("Stop");
    return c;
}
const engine::ShippedController kRopeController{"Training/RopeJump/Rope", RopeController};

std::shared_ptr<const AnimatorController> JumperController()
{
    auto c = std::make_shared<AnimatorController>();
    for (const char* t : {"Jump", "Jump_SP", "Failed"}) c->AddTrigger(t);
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    // Idle holds both the height and the green part that the other states move, at the values
    // where their curves end, so the return to it shows no break.
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::PositionY, {{0, kCharacterY}}).Curve(AnimatedProperty::ColorG, {{0, 1}});
    // The top is at the half, so a pass in the middle of the jump finds the character at its
    // highest. Speed is the clip length over the jump time, which makes the animation last as long
    // as the Jump status.
    base.AddState("Jump", 1.0).SetSpeedParameter("Speed").Curve(AnimatedProperty::PositionY, {{0, kCharacterY}, {0.5, kCharacterY + 260}, {1, kCharacterY}});
    // The special jump goes 40 higher than the plain one and makes one full turn; ending at 360
    // degrees leaves the picture upright for Idle.
    base.AddState("Jump_SP", 1.0).SetSpeedParameter("Speed")
        .Curve(AnimatedProperty::PositionY, {{0, kCharacterY}, {0.5, kCharacterY + 300}, {1, kCharacterY}})
        .Curve(AnimatedProperty::RotationZ, {{0, 0}, {1, 360}});
    base.AddState("Failed", 1.0).SetSpeedParameter("Speed").Curve(AnimatedProperty::ColorG, {{0, 0.3f}, {1, 1}});
    // Each name serves as trigger and state alike, and LargeRopeCharacter passes the same strings.
    // The way back is by exit time, while the character keeps its own status by the game clock;
    // the two agree because the speed is derived from the status's duration.
    for (const char* s : {"Jump", "Jump_SP", "Failed"}) {
        base.AddTransition("", s).When(s);
        base.AddTransition(s, "Idle").AtExitTime();
    }
    return c;
}
const engine::ShippedController kJumperController{"Training/RopeJump/Jumper", JumperController};

std::shared_ptr<const AnimatorController> PulseController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Play");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}});
    base.AddState("Pulse", 0.25).Curve(AnimatedProperty::Scale, {{0, 1.2f}, {1, 1}});
    base.AddTransition("", "Pulse").When("Play");
    base.AddTransition("Pulse", "Idle").AtExitTime();
    return c;
}
const engine::ShippedController kPulseController{"Training/RopeJump/Pulse", PulseController};

// Creates the objects and ties their components together with Refs. The one manager made here goes
// to the game, the character, the HUD and the scene controller, so the game and the character read
// the same clock.
void BuildRopeJumpScene(engine::Scene& scene)
{
    auto* canvas = CreatePlayCanvas(scene, "Canvas");
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "", LookKit::kFill, {0.86f, 0.95f, 0.86f, 1});
    kit.Picture(*root, "Ground", "", {.offset = {0, -700}, .size = {1080, 520}}, {0.6f, 0.8f, 0.5f, 1});

    auto* managerObject = scene.CreateObject("MiniGameManager");
    auto* manager = AddMiniGameSession(*managerObject, "TrainingRopeJump", true);

    auto* gameObject = scene.CreateObject("MainGame");
    auto* game = gameObject->AddComponent<LargeRopeJumpGame>();
    game->miniGameManager = engine::Ref<MiniGameManager>(manager);
    // LargeRopeJumpGame::Start reads this Ref once to subscribe to Pressed; if it were still empty
    // then, presses would not reach the game.
    game->inputManager = engine::Ref<TouchGestureRecognizer>(gameObject->AddComponent<TouchGestureRecognizer>());

    // The rope: two turners and the bar between them.
    for (float x : {-470.0f, 470.0f})
        kit.Picture(*root, x < 0 ? "TurnerLeft" : "TurnerRight", x < 0 ? "Training/Picture/Dance/Pell" : "Training/Picture/Dance/Kelda",
                    {.offset = {x, -300}, .size = {120, 240}});
    // The width fills the gap between the turners: at 470 from the middle and 120 wide, their
    // inner edges lie at 470 - 60 = 410 on each side, 820 in all.
    auto* ropeImage = kit.Picture(*root, "Rope", "", {.offset = {0, kFeetY}, .size = {820, 18}});
    auto* ropeAnimator = ropeImage->Owner()->AddComponent<engine::Animator>();
    ropeAnimator->SetController(kRopeController.Get());
    auto* rope = ropeImage->Owner()->AddComponent<Rope>();
    rope->ropeAnimator = engine::Ref<engine::Animator>(ropeAnimator);
    rope->ropeRenderer = engine::Ref<ui::Image>(ropeImage);
    rope->SetMaterialNormal();
    game->rope = engine::Ref<Rope>(rope);

    auto* jumper = kit.Picture(*root, "Character", "Training/Picture/Dance/Tove", {.offset = {0, kCharacterY}, .size = {170, 220}});
    auto* jumperAnimator = jumper->Owner()->AddComponent<engine::Animator>();
    jumperAnimator->SetController(kJumperController.Get());
    auto* character = jumper->Owner()->AddComponent<LargeRopeCharacter>();
    character->miniGameManager = engine::Ref<MiniGameManager>(manager);
    character->characterAnimator = engine::Ref<engine::Animator>(jumperAnimator);
    character->specialParticle = engine::Ref<engine::media::ParticleSystem>(jumper->Owner()->AddComponent<engine::media::ParticleSystem>());
    game->character = engine::Ref<LargeRopeCharacter>(character);

    auto* pulse = kit.Picture(*root, "BigNoteEffect", "Training/Picture/Dance/Beat", {.offset = {0, 620}, .size = {160, 160}});
    auto* pulseAnimator = pulse->Owner()->AddComponent<engine::Animator>();
    pulseAnimator->SetController(kPulseController.Get());
    auto* player = pulse->Owner()->AddComponent<SimpleAnimationPlayer>();
    player->SetAnimator(pulseAnimator);
    player->playParameter = "Play";
    game->bigNoteEffect = engine::Ref<SimpleAnimationPlayer>(player);
    auto* success = kit.Picture(*root, "SuccessEffect", "", {.offset = {0, 40}, .size = {260, 60}}, {1, 0.9f, 0.3f, 0.8f});
    auto* successAnimator = success->Owner()->AddComponent<engine::Animator>();
    successAnimator->SetController(kPulseController.Get());
    game->successEffects.emplace_back(successAnimator);
    game->clearEffect = engine::Ref<engine::media::ParticleSystem>(gameObject->AddComponent<engine::media::ParticleSystem>());

    auto* hudCanvas = ui::CreateRootCanvas(scene, "HudCanvas", 10);
    BuildMiniGameHud(*hudCanvas->Owner(), *manager);

    auto* controller = scene.CreateObject("LargeRopeScene")->AddComponent<LargeRopeScene>();
    // The scene's InitializeGame and StartGame use this Ref without a check, so it has to be set
    // before the start sequence runs.
    controller->largeRopeJumpGame = engine::Ref<LargeRopeJumpGame>(game);
    controller->Attach(*manager);

#if TN_DEBUG_TOOLS
    auto* ropeDebug = AddDebugOverlay<LargeRopeDebug>(*hudCanvas->Owner(), "LargeRopeDebug");
    // A press 0.3 s before the note counts as good, at the default 20 percent margins, for jump
    // times from 0.375 s (0.8 x 0.375 = 0.3) to 1.5 s (0.2 x 1.5 = 0.3).
    AddAutoInput(*ropeDebug, -0.3f);  // the middle of the jump over the pass
#endif
}

}  // namespace

void RegisterRopeJumpScene(engine::SceneManager& scenes) { scenes.Register(kRopeJumpScenePath, BuildRopeJumpScene); }

}  // namespace Training
