// The waterfall training's scene and its obstacle templates.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "live/GameTime.h"
#include "training/MiniGameAutoInput.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/TrainingLook.h"
#include "training/TrainingScenes.h"
#include "training/waterfall/WaterfallGame.h"
#include "training/waterfall/WaterfallScene.h"
#include "ui/TouchGestureRecognizer.h"
#if TN_DEBUG_TOOLS
#include "training/debug/CreateLevelData.h"
#include "training/debug/MiniGameDebug.h"
#endif

namespace Training {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorController;
using engine::SceneObject;
using engine::Vec2;
namespace ui = engine::ui;

constexpr float kTopY = 640, kHeadY = -330, kBottomY = -620, kCatY = -470;
constexpr float kLaneX[] = {-432, -216, 0, 216, 432};
const char* const kObstacles[] = {"Training/Waterfall/ObstacleLarge", "Training/Waterfall/ObstacleMedium",
                                  "Training/Waterfall/ObstacleSmall"};
const float kObstacleSizes[] = {190, 140, 100};

// "Reset" waits at the top; "Fall" runs one second at speed 1 from the top to
// the bottom; then the success fade-out, which switches the obstacle off.
std::shared_ptr<const AnimatorController> ObstacleController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Reset");
    c->AddTrigger("Fall");
    c->AddTrigger("Miss");
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    // Waiting at the top, the obstacle rocks on the edge.
    base.AddState("Wait", 1.0, true)
        .Curve(AnimatedProperty::PositionY, {{0, kTopY}})
        .Curve(AnimatedProperty::ColorA, {{0, 1}})
        .Curve(AnimatedProperty::RotationZ, {{0, -6}, {0.5f, 6}, {1, -6}});
    base.AddState("Falling", 1.0)
        .SetSpeedParameter("Speed")
        .Curve(AnimatedProperty::PositionY, {{0, kTopY}, {1, kBottomY}})
        .Curve(AnimatedProperty::RotationZ, {{0, 0}});
    base.AddState("SuccessFadeOut", 0.3)
        .Curve(AnimatedProperty::ColorA, {{0, 1}, {1, 0}})
        .Curve(AnimatedProperty::Active, {{0, 1}, {0.99, 1}, {1, 0}});
    base.AddState("Miss", 0.2).Curve(AnimatedProperty::ColorA, {{0, 1}, {1, 0}}).Curve(AnimatedProperty::Active, {{0, 1}, {0.99, 1}, {1, 0}});
    base.AddTransition("", "Wait").When("Reset");
    base.AddTransition("Wait", "Falling").When("Fall");
    base.AddTransition("Falling", "SuccessFadeOut").AtExitTime();
    base.AddTransition("", "Miss").When("Miss");
    return c;
}
const engine::ShippedController kObstacleController{"Training/Waterfall/Obstacle", ObstacleController};

std::shared_ptr<const AnimatorController> CatController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Avoid");
    c->AddTrigger("Failed");
    c->AddFloat("AvoidSpeed", 2);
    c->AddFloat("FailedSpeed", 3);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::ScaleX, {{0, 1}}).Curve(AnimatedProperty::ColorG, {{0, 1}});
    base.AddState("Avoid", 1.0).SetSpeedParameter("AvoidSpeed").Curve(AnimatedProperty::ScaleX, {{0, 0.5f}, {0.8, 0.5f}, {1, 1}});
    base.AddState("Failed", 1.0).SetSpeedParameter("FailedSpeed").Curve(AnimatedProperty::ColorG, {{0, 0.3f}, {1, 1}});
    base.AddTransition("", "Avoid").When("Avoid");
    base.AddTransition("", "Failed").When("Failed");
    base.AddTransition("Avoid", "Idle").AtExitTime();
    base.AddTransition("Failed", "Idle").AtExitTime();
    return c;
}
const engine::ShippedController kCatController{"Training/Waterfall/Cat", CatController};

// A point of the playfield: an empty part of one pixel.
ui::RectTransform* Mark(SceneObject& parent, const std::string& name, Vec2 at)
{
    return kit.Area(parent, name, {.offset = at, .size = {1, 1}});
}

void BuildWaterfallScene(engine::Scene& scene)
{
    auto* canvas = CreatePlayCanvas(scene, "Canvas");
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "", LookKit::kFill, {0.75f, 0.88f, 0.98f, 1});
    kit.Picture(*root, "Waterfall", "", {.offset = {0, 150}, .size = {1080, 1500}}, {0.55f, 0.78f, 0.97f, 1});

    auto* managerObject = scene.CreateObject("MiniGameManager");
    auto* manager = AddMiniGameSession(*managerObject, "TrainingWaterfall", false);

    auto* laneObject = scene.CreateObject("LaneRange");
    auto* lanes = laneObject->AddComponent<WaterfallLaneRange>();
    lanes->min = engine::Ref<SceneObject>(Mark(*root, "LaneMin", {-540, kCatY})->Owner());
    lanes->max = engine::Ref<SceneObject>(Mark(*root, "LaneMax", {540, kCatY})->Owner());

    auto* gameObject = scene.CreateObject("WaterfallTraniningManager");
    auto* game = gameObject->AddComponent<WaterfallTrainingGame>();
    auto* cats = gameObject->AddComponent<WaterfallCharacter>();
    game->miniGameManager = engine::Ref<MiniGameManager>(manager);
    game->character = engine::Ref<WaterfallCharacter>(cats);
    cats->miniGameManager = engine::Ref<MiniGameManager>(manager);
    cats->waterfallLaneRange = engine::Ref<WaterfallLaneRange>(lanes);
    cats->inputManager = engine::Ref<TouchGestureRecognizer>(gameObject->AddComponent<TouchGestureRecognizer>());
    game->startPoint = engine::Ref<SceneObject>(Mark(*root, "StartPoint", {0, kTopY})->Owner());
    game->headPoint = engine::Ref<SceneObject>(Mark(*root, "HeadPoint", {0, kHeadY})->Owner());
    game->endPoint = engine::Ref<SceneObject>(Mark(*root, "EndPoint", {0, kBottomY})->Owner());

    auto* basins = ui::CreateUiObject(*root, "Basins")->Owner();
    for (int i = 0; i < 2; ++i) {
        auto* basin = basins->CreateChild("Basin" + std::to_string(i))->AddComponent<engine::media::ParticleSystem>();
        basin->loop = true;
        basin->duration = 1.0f;
        basin->rate = 10;
        basin->playOnAwake = true;
        game->waterfallBasins.emplace_back(basin);
    }

    auto* obstacles = kit.Area(*root, "Obstacles", LookKit::kFill)->Owner();
    auto& templates = engine::assets::ObjectTemplates::Shared();
    for (int size = 0; size < 3; ++size) {
        game->fallingTemplates[static_cast<size_t>(size)] = kObstacles[size];
        for (int k = 0; k < 3; ++k)
            if (auto* made = templates.Instantiate(kObstacles[size], *obstacles))
                game->fallingObjects[static_cast<size_t>(size)].emplace_back(made->GetComponent<FallingObject>());
    }
    const char* names[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
    for (int lane = 0; lane < 5; ++lane) {
        game->lanePositions[static_cast<size_t>(lane)] = engine::Ref<SceneObject>(Mark(*obstacles, std::string("Lane") + std::to_string(lane), {kLaneX[lane], kTopY})->Owner());
        auto* cat = kit.Picture(*root, names[lane], std::string("Training/Picture/Dance/") + names[lane], {.offset = {kLaneX[lane], kCatY}, .size = {170, 220}});
        auto* animator = cat->Owner()->AddComponent<engine::Animator>();
        animator->SetController(kCatController.Get());
        cats->catsAnimator[static_cast<size_t>(lane)] = engine::Ref<engine::Animator>(animator);
        auto* warning = kit.Picture(*root, std::string("Warning") + std::to_string(lane), "", {.offset = {kLaneX[lane], 150}, .size = {120, 120}},
                                    {1, 0.85f, 0.2f, 1});
        kit.Label(*warning->Owner(), "Mark", "!", 80, LookKit::kFill);
        warning->Owner()->SetActive(false);
        cats->warningImages[static_cast<size_t>(lane)] = engine::Ref<SceneObject>(warning->Owner());
    }
    obstacles->SetAsLastSibling();  // the falling rocks in front of the cats
    auto* clear = kit.Area(*root, "ClearEffect", {.offset = {0, 600}, .size = {400, 120}})->Owner();
    kit.Label(*clear, "Text", "CLEAR!", 72, LookKit::kFill);
    game->clearEffect = engine::Ref<SceneObject>(clear);

    auto* hudCanvas = ui::CreateRootCanvas(scene, "HudCanvas", 10);
    BuildMiniGameHud(*hudCanvas->Owner(), *manager);

    auto* controller = scene.CreateObject("WaterfallScene")->AddComponent<WaterfallTrainingScene>();
    controller->waterfallGame = engine::Ref<WaterfallTrainingGame>(game);
    controller->waterfallCharacter = engine::Ref<WaterfallCharacter>(cats);
    controller->Attach(*manager);
    game->waterfallTrainingScene = engine::Ref<WaterfallTrainingScene>(controller);

#if TN_DEBUG_TOOLS
    auto* waterfallDebug = AddDebugOverlay<WaterfallDebug>(*hudCanvas->Owner(), "WaterfallDebug");
    AddAutoInput(*waterfallDebug, -0.2f);  // a tap shortly before the obstacle arrives
    auto* generator = AddLevelGenerator(*waterfallDebug, *manager);  // the lanes drawn afresh
    generator->useLane = true;
    generator->lane.random = {0, 1, 2, 3, 4};
#endif
}

}  // namespace

void RegisterWaterfallTemplates(engine::assets::ObjectTemplates& templates)
{
#if TN_DEBUG_TOOLS
    // The debug overlay's lane outlines: a frame of four thin edges per lane.
    templates.Register(WaterfallDebug::kInputRangeImages, [](SceneObject& root) {
        kit.Place(root.AddComponent<ui::RectTransform>(), LookKit::kFill);
        for (int lane = 0; lane < 5; ++lane) {
            auto* frame = ui::CreateUiObject(root, "InputRange" + std::to_string(lane))->Owner();  // placed by the overlay
            const Vec2 anchors[4][2] = {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};
            for (const auto& a : anchors)
                kit.Picture(*frame, "Edge", "",
                            {.anchor = a[0], .size = a[0].x == a[1].x ? Vec2{6, 0} : Vec2{0, 6}, .stretchTo = a[1], .pivot = a[0]},
                            {1, 0.3f, 0.2f, 0.8f}, false);
        }
    });
#endif
    for (int size = 0; size < 3; ++size)
        templates.Register(kObstacles[size], [size](SceneObject& root) {
            kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {kObstacleSizes[size], kObstacleSizes[size]}});
            auto* image = root.AddComponent<ui::Image>();
            image->SetColor({0.45f, 0.4f, 0.38f, 1});
            auto* animator = root.AddComponent<engine::Animator>();
            animator->SetController(kObstacleController.Get());
            root.AddComponent<FallingObject>()->fallingAnimator = engine::Ref<engine::Animator>(animator);
            root.SetActive(false);
        });
}

void RegisterWaterfallScene(engine::SceneManager& scenes) { scenes.Register(kWaterfallScenePath, BuildWaterfallScene); }

}  // namespace Training
