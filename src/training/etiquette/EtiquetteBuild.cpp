// The etiquette training's scene and its visitor templates.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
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
#include "training/TrainingLook.h"
#include "training/TrainingScenes.h"
#include "training/etiquette/EtiquetteGame.h"
#include "training/etiquette/EtiquetteScene.h"
#include "ui/SwipeGestureRecognizer.h"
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

// Visitors cross from right to left: they enter at x 700, stop at 0 before the cats and leave at
// -700. A figure is 200 wide, so at 700 its near edge is at 600, beyond the floor's edge at 540,
// and it can wait there unseen.
constexpr float kVisitorStartX = 700, kVisitorX = 0, kVisitorEndX = -700, kVisitorY = 120, kCatY = -420;
// The order is that of VisitorsControl::VisitorsType without None, because GetVisitors turns a
// type into an index by taking 1 away: FanGirl is 2 and so uses entry 1. Reordering one side alone
// would bring the wrong visitor for a note.
const char* const kVisitorTemplates[] = {"Training/Etiquette/FanGuy", "Training/Etiquette/FanGirl",
                                         "Training/Etiquette/PersonConcernedGuy",
                                         "Training/Etiquette/PersonConcernedGirl"};
// Index for index the pictures of kVisitorTemplates; both are read with the same kind.
const char* const kVisitorPictures[] = {"Training/Picture/Etiquette/FanGuy", "Training/Picture/Etiquette/FanGirl",
                                        "Training/Picture/Etiquette/PersonConcernedGuy",
                                        "Training/Picture/Etiquette/PersonConcernedGirl"};

// One unit of "VisitorsFirstMove" at speed 1 brings the visitor from the side
// to the cats; a reaction, then the walk off, which switches the figure off.
std::shared_ptr<const AnimatorController> VisitorController()
{
    auto c = std::make_shared<AnimatorController>();
    for (const char* t : {"Move", "Success", "Miss", "UpDown"}) c->AddTrigger(t);
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Stand", 1.0, true);
    // Only this state follows the "Speed" parameter. Speed 0 therefore holds a visitor at its
    // place in the walk, and 1 / 1.2 stretches the walk to 1.2 seconds, while the reactions and
    // the walk off keep their own length.
    base.AddState("VisitorsFirstMove", 1.0).SetSpeedParameter("Speed").Curve(AnimatedProperty::PositionX, {{0, kVisitorStartX}, {1, kVisitorX}});
    base.AddState("Success", 0.5).Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.5, 1.15f}, {1, 1}});
    base.AddState("Miss", 0.5).Curve(AnimatedProperty::ColorG, {{0, 0.4f}, {1, 1}});
    // Active stays 1 until the very end and then drops to 0. That switch-off is what hands the
    // figure back: GetVisitors takes only figures that are off, and the game drops them from its
    // drawing list by the same sign.
    base.AddState("WalkOff", 0.8)
        .Curve(AnimatedProperty::PositionX, {{0, kVisitorX}, {1, kVisitorEndX}})
        .Curve(AnimatedProperty::Active, {{0, 1}, {0.99, 1}, {1, 0}});
    base.AddTransition("VisitorsFirstMove", "Stand").AtExitTime();
    // No source state is named, since a reaction can be due while the visitor is still walking:
    // the judgement window opens before the note's time, which is when the walk ends.
    base.AddTransition("", "Success").When("Success");
    base.AddTransition("", "Miss").When("Miss");
    // Good or bad, a reaction ends in the walk off, so a judged visitor leaves the stage without
    // further calls from the game.
    base.AddTransition("Success", "WalkOff").AtExitTime();
    base.AddTransition("Miss", "WalkOff").AtExitTime();
    return c;
}
const engine::ShippedController kVisitorController{"Training/Etiquette/Visitor", VisitorController};

std::shared_ptr<const AnimatorController> EtiquetteCatController()
{
    // The three reactions share the "Speed" parameter, which EtiquetteCat::SetAnimationSpeed sets
    // from the wanted play time. Each state is 1.0 long, and this has to agree with clipLength
    // there.
    auto c = std::make_shared<AnimatorController>();
    for (const char* t : {"Bow", "Service", "Miss"}) c->AddTrigger(t);
    c->AddFloat("Speed", 1);
    auto& base = c->AddLayer("Base Layer");
    // Idle holds both properties that the reactions change at 1. A bow cut short by a miss would
    // otherwise have nothing to bring the cat back to full height, as "Miss" only touches the
    // colour.
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::ScaleY, {{0, 1}}).Curve(AnimatedProperty::ColorB, {{0, 1}});
    base.AddState("Bow", 1.0).SetSpeedParameter("Speed").Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.5, 0.75f}, {1, 1}});
    base.AddState("Service", 1.0).SetSpeedParameter("Speed").Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.5, 1.2f}, {1, 1}});
    base.AddState("Miss", 1.0).SetSpeedParameter("Speed").Curve(AnimatedProperty::ColorB, {{0, 0.4f}, {1, 1}});
    // Each name is both the trigger and the state, and must match the strings EtiquetteCat passes
    // to Fire. A reaction can start from any state, even during another one, and falls back to
    // Idle at its end.
    for (const char* s : {"Bow", "Service", "Miss"}) {
        base.AddTransition("", s).When(s);
        base.AddTransition(s, "Idle").AtExitTime();
    }
    return c;
}
const engine::ShippedController kEtiquetteCatController{"Training/Etiquette/Cat", EtiquetteCatController};

void BuildEtiquetteScene(engine::Scene& scene)
{
    auto* canvas = CreatePlayCanvas(scene, "Canvas");
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "", LookKit::kFill, {0.97f, 0.93f, 0.85f, 1});
    kit.Picture(*root, "Floor", "", {.offset = {0, -300}, .size = {1080, 700}}, {0.88f, 0.78f, 0.65f, 1});

    auto* gameObject = scene.CreateObject("EtiquetteGame");
    // The session goes on the same object as the game, because EtiquetteGame finds its
    // MiniGameManager with GetComponent on its own object.
    auto* manager = AddMiniGameSession(*gameObject, "TrainingEtiquette", true);
    auto* game = gameObject->AddComponent<EtiquetteGame>();

    auto* input = scene.CreateObject("EtiquetteInput");
    input->AddComponent<TouchGestureRecognizer>();
    game->swipe = engine::Ref<SwipeGestureRecognizer>(input->AddComponent<SwipeGestureRecognizer>());
    auto* sectors = input->AddComponent<SwipeRecognizerHelper>();
    // The order counts: OnSwiped answers sector 0 with fan service and sector 1 with a bow. The 0
    // and 180 are the angles the notes carry, so a recognised swipe can be compared with a note
    // directly.
    sectors->anglePropertys = {{45, 0}, {45, 180}};
    game->swipeSupport = engine::Ref<SwipeRecognizerHelper>(sectors);

    auto* symbol = kit.Picture(*root, "JudgementSymbol", "", {.offset = {0, 520}, .size = {220, 220}});
    game->greetingFanSprite = engine::assets::ShippedSprite("Training/Picture/Etiquette/GreetingFan");
    game->greetingPersonConcernedSprite = engine::assets::ShippedSprite("Training/Picture/Etiquette/GreetingBow");
    game->greetingDefaultSprite = engine::assets::ShippedSprite("Training/Picture/Etiquette/GreetingNone");
    symbol->SetSprite(game->greetingDefaultSprite);
    game->judgementSymbol = engine::Ref<ui::Image>(symbol);

    // The cats and their five places.
    auto* catsObject = kit.Area(*root, "Characters", LookKit::kFill)->Owner();
    auto* cats = catsObject->AddComponent<EtiquetteCat>();
    auto* placement = catsObject->AddComponent<CharacterRandomPlacement>();
    const char* names[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
    for (int i = 0; i < 5; ++i) {
        // The places lie 210 apart at x -420, -210, 0, 210 and 420, so place 2 is the middle,
        // right where the visitors stop. The pictures start in name order at the same spots, until
        // SelectCharacterPos shuffles them.
        placement->charactersPos[static_cast<size_t>(i)] = {-420.0f + 210.0f * static_cast<float>(i), kCatY, 0};
        auto* image = kit.Picture(*catsObject, names[i], std::string("Training/Picture/Dance/") + names[i],
                                  {.offset = {-420.0f + 210.0f * static_cast<float>(i), kCatY}, .size = {170, 220}});
        auto* animator = image->Owner()->AddComponent<engine::Animator>();
        animator->SetController(kEtiquetteCatController.Get());
        cats->animators[static_cast<size_t>(i)] = engine::Ref<engine::Animator>(animator);
        placement->characters[static_cast<size_t>(i)] = engine::Ref<SceneObject>(image->Owner());
    }
    game->cat = engine::Ref<EtiquetteCat>(cats);

    auto* visitors = kit.Area(*root, "Visitors", LookKit::kFill)->Owner();
    auto* control = visitors->AddComponent<VisitorsControl>();
    // Figures that GetVisitors adds later go under the same parent as the ones made here.
    control->storage = engine::Ref<SceneObject>(visitors);
    auto& templates = engine::assets::ObjectTemplates::Shared();
    for (size_t kind = 0; kind < 4; ++kind) {
        control->templates[kind] = kVisitorTemplates[kind];
        // Two figures of each kind are made ahead, eight in all, so the list only grows when a
        // third of one kind is needed at once. They come out of the template switched off, which
        // marks them as free. The templates have to be registered under these names before the
        // scene is built.
        for (int k = 0; k < 2; ++k)
            if (auto* made = templates.Instantiate(kVisitorTemplates[kind], *visitors))
                control->figures[kind].emplace_back(made->GetComponent<Visitors>());
    }
    game->visitorsControl = engine::Ref<VisitorsControl>(control);
    auto* clear = kit.Area(*root, "ClearParticle", {.offset = {0, 760}, .size = {400, 120}})->Owner();
    kit.Label(*clear, "Text", "CLEAR!", 72, LookKit::kFill);
    // Hidden until GameClear shows it; GameFinish hides it again.
    clear->SetActive(false);
    game->ClearParticle = engine::Ref<SceneObject>(clear);

    auto* hudCanvas = ui::CreateRootCanvas(scene, "HudCanvas", 10);
    BuildMiniGameHud(*hudCanvas->Owner(), *manager);

    auto* controller = scene.CreateObject("EtiquetteScene")->AddComponent<EtiquetteScene>();
    controller->etiquetteGame = engine::Ref<EtiquetteGame>(game);
    controller->Attach(*manager);
    controller->characterRandomPlacement = engine::Ref<CharacterRandomPlacement>(placement);

#if TN_DEBUG_TOOLS
    auto* etiquetteDebug = AddDebugOverlay<EtiquetteDebug>(*hudCanvas->Owner(), "EtiquetteDebug");
    AddAutoInput(*etiquetteDebug, 0.0f);
    auto* generator = AddLevelGenerator(*etiquetteDebug, *manager);  // fans and persons concerned drawn afresh
    generator->useAngle = true;
    // Drawn levels stay within the two angles that CheckLevel accepts.
    generator->angle.random = {0, 180};
#endif
}

}  // namespace

void RegisterEtiquetteTemplates(engine::assets::ObjectTemplates& templates)
{
    // The builder captures kind by value, since it runs long after this loop has ended. The scene
    // uses these templates for its first figures and GetVisitors for extra ones, so both get the
    // same setup.
    for (size_t kind = 0; kind < 4; ++kind)
        templates.Register(kVisitorTemplates[kind], [kind](SceneObject& root) {
            kit.Place(root.AddComponent<ui::RectTransform>(), {.offset = {kVisitorStartX, kVisitorY}, .size = {200, 320}});
            auto* image = root.AddComponent<ui::Image>();
            image->SetSprite(engine::assets::ShippedSprite(kVisitorPictures[kind]));
            auto* animator = root.AddComponent<engine::Animator>();
            animator->SetController(kVisitorController.Get());
            root.AddComponent<Visitors>()->animator = engine::Ref<engine::Animator>(animator);
            // Off is the resting state of a figure: it means free to GetVisitors, which switches a
            // figure on when it hands it out.
            root.SetActive(false);
        });
}

void RegisterEtiquetteScene(engine::SceneManager& scenes) { scenes.Register(kEtiquetteScenePath, BuildEtiquetteScene); }

}  // namespace Training
