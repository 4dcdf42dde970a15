/*
 * Builds the object trees of the dance scene, the shared mini-game HUD with its score meter, and
 * the debug panels, and registers them under template keys and scene paths. Registration and
 * building are separate steps: RegisterTrainingScenes hands over builder functions, and the
 * objects come into being when a builder is called. A builder creates objects through the shared
 * layout kit, adds components and joins them by filling their Ref fields. The MiniGameManager is
 * the meeting point: the session helper creates it, the HUD builder stores the HUD in it, and the
 * scene controller then takes the HUD from it, so those steps must keep that order.
 */
#include "training/TrainingScenes.h"
#include "training/TrainingAnimations.h"
#include "training/TrainingLook.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/CommonWindowAnimation.h"
#include "live/GameTime.h"
#include "training/GameBpm.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/ScoreMeter.h"
#include "training/SimpleAnimationPlayer.h"
#include "training/TrainingScreens.h"
#include "training/dance/DanceGame.h"
#include "training/dance/DanceScene.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TouchGestureRecognizer.h"
#include "training/MiniGameAutoInput.h"
#if TN_DEBUG_TOOLS
#include "training/debug/CreateLevelData.h"
#include "training/debug/MiniGameDebug.h"
#include "training/debug/PercentageAdjustment.h"
#endif

namespace Training {
namespace {

using engine::SceneObject;
using engine::Vec2;
namespace ui = engine::ui;

// Keys under which RegisterTrainingTemplates stores its builders. The score meter is handed
// kScoreLine as its line object, so the same constant must serve both the registration and the
// use.
constexpr const char* kScoreLine = "Training/ScoreLine";
constexpr const char* kDanceTrainer = "Training/Dance/Trainer";
constexpr const char* kDanceCats = "Training/Dance/Cats";

// Gives a window its animator, with a controller in place, before the CommonWindowAnimation that
// refers to it. Both components sit on the window itself, so the returned pointer is valid only as
// long as the window is.
CommonWindowAnimation* WindowAnimation(SceneObject& window)
{
    auto* animator = window.AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.2, 0.2));
    auto* animation = window.AddComponent<CommonWindowAnimation>();
    animation->windowAnimator = engine::Ref<engine::Animator>(animator);
    return animation;
}

}  // namespace

// The position moves just the outer 900 x 60 area; the bar, end points and clear mark are its
// children and keep their places relative to it. The returned meter belongs to the new object, not
// to the caller.
ScoreMeter* BuildScoreMeter(SceneObject& parent, engine::Vec2 position)
{
    auto* object = kit.Area(parent, "ScoreMeter", {.offset = position, .size = {900, 60}})->Owner();
    auto* meter = object->AddComponent<ScoreMeter>();
    auto* sliderObject = kit.Picture(*object, "ScoreSlider", "", LookKit::kFill, {0.15f, 0.15f, 0.2f, 1})->Owner();
    auto* slider = sliderObject->AddComponent<ui::Slider>();
    // The slider serves as a display here, so the player must not be able to drag the score.
    slider->SetInteractable(false);
    auto* gauge = kit.Picture(*sliderObject, "Fill", "", LookKit::kFill);
    slider->SetFillRect(gauge->GetRectTransform());
    meter->scoreSlider = engine::Ref<ui::Slider>(slider);
    meter->scoreGauge = engine::Ref<ui::Image>(gauge);
    // The two 1 x 1 areas mark the ends of the bar: half of the 900 width is 450, hence -450 and
    // 450. The clear mark also starts at the left end. A change of the meter's width has to be
    // carried into these three offsets.
    meter->fillStartPoint = engine::Ref<ui::RectTransform>(kit.Area(*object, "FillStart", {.offset = {-450, 0}, .size = {1, 1}}));
    meter->fillEndPoint = engine::Ref<ui::RectTransform>(kit.Area(*object, "FillEnd", {.offset = {450, 0}, .size = {1, 1}}));
    auto* clear = kit.Picture(*object, "ClearMark", "", {.offset = {-450, 40}, .size = {12, 40}}, {1, 0.85f, 0.2f, 1});
    meter->clearRectTransform = engine::Ref<ui::RectTransform>(clear->GetRectTransform());
    meter->lineObject = kScoreLine;
    meter->startGaugeMaterial = {0.55f, 0.55f, 0.6f, 1};
    meter->gaugeMaterials = {{0.4f, 0.7f, 1, 1}, {0.4f, 0.9f, 0.5f, 1}, {1, 0.6f, 0.3f, 1}, {1, 0.4f, 0.7f, 1}};
    meter->lineMaterials = {{1, 1, 1, 1}, {1, 0.85f, 0.2f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    // The last two numbers of each row run from 0 to 3, matching the positions in the four-entry
    // gauge and line colour lists above. A row with a 4 would need a fifth colour in both. The 60
    // and 90 equal the bounds of success and great success on the result screen, so they should
    // change together.
    meter->lineProperties = {{30, 0, 0}, {60, 1, 1}, {90, 2, 2}, {100, 3, 3}};
    return meter;
}

namespace {

// Creates the session before the HUD and the HUD before the scene controller, because each later
// part takes references to the earlier ones.
void BuildDanceScene(engine::Scene& scene)
{
    auto* canvas = CreatePlayCanvas(scene, "GameCanvas");
    auto* root = canvas->Owner();
    // A picture that takes no touches: the swipes over it are the game's.
    kit.Picture(*root, "Background", "", LookKit::kFill, {0.98f, 0.86f, 0.9f, 1}, false);

    auto* gameObject = scene.CreateObject("DanceGame");
    // Passing true adds the beat clock. The manager, score manager, clocks and DanceGame all end
    // up on this one object.
    auto* manager = AddMiniGameSession(*gameObject, "TrainingDance", true);
    auto* game = gameObject->AddComponent<DanceGame>();

    // The recognizers live on an object of their own, outside the canvas, whose raycaster is off.
    auto* input = scene.CreateObject("DanceInput");
    game->inputManager = engine::Ref<TouchGestureRecognizer>(input->AddComponent<TouchGestureRecognizer>());
    game->swipe = engine::Ref<SwipeGestureRecognizer>(input->AddComponent<SwipeGestureRecognizer>());
    auto* sectors = input->AddComponent<SwipeRecognizerHelper>();
    // One entry for each swipe direction, a quarter turn apart. The debug generator below draws
    // its moves from the same four angles, so the two lists must stay in step.
    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) sectors->anglePropertys.emplace_back(45.0f, angle);
    game->swipeSupport = engine::Ref<SwipeRecognizerHelper>(sectors);

    game->trainerStorage = engine::Ref<SceneObject>(kit.Area(*root, "TrainerStorage", {.offset = {0, 420}, .size = {400, 500}})->Owner());
    game->characterStorage = engine::Ref<SceneObject>(kit.Area(*root, "CharacterStorage", {.offset = {0, -80}, .size = {1000, 300}})->Owner());

    // Eight beat marks: the odd bar above, the even bar below.
    auto* marks = kit.Area(*root, "BeatMarks", {.offset = {0, -420}, .size = {1000, 260}})->Owner();
    auto* draw = marks->AddComponent<DanceDrawBeat>();
    // Four marks to a row, 220 apart. For n = 5, 5 % 4 = 1 gives x = -330 + 220 = -110, and since
    // 5 is not below 4, y = -80. There are just two rows: an n of 8 would land on the place of n =
    // 4, so more marks need a new layout.
    for (int n = 0; n < DanceDrawBeat::kMarks; ++n) {
        Vec2 at{-330.0f + 220.0f * static_cast<float>(n % 4), n < 4 ? 60.0f : -80.0f};
        auto* slot = kit.Area(*marks, "Beat" + std::to_string(n), {.offset = at, .size = {120, 120}})->Owner();
        auto* circle = kit.Picture(*slot, "Circle", "Training/Picture/Dance/Beat", {.size = {70, 70}});
        auto* arrow = kit.Picture(*slot, "Arrow", "", {.size = {100, 100}});

        auto* judge = kit.Picture(*slot, "Judge", "", {.offset = {40, 40}, .size = {50, 50}});
        // The circle, arrow and judgement of one beat share the index n in the three arrays, so a
        // single beat number finds all its pictures.
        draw->circleBeatImages[static_cast<size_t>(n)] = engine::Ref<ui::Image>(circle);
        draw->arrowBeatImages[static_cast<size_t>(n)] = engine::Ref<ui::Image>(arrow);
        draw->judgementImages[static_cast<size_t>(n)] = engine::Ref<ui::Image>(judge);
    }
    // The order is clockwise from up, and the array position is what DanceDrawBeat gets to tell
    // the arrows apart. Reordering the names would show a different arrow for the same index.
    const char* arrows[] = {"Training/Picture/Dance/ArrowUp", "Training/Picture/Dance/ArrowRight", "Training/Picture/Dance/ArrowDown",
                            "Training/Picture/Dance/ArrowLeft"};
    for (size_t i = 0; i < 4; ++i) draw->arrowsSprite[i] = engine::assets::ShippedSprite(arrows[i]);
    // Position 0 is the good mark and position 1 the bad one.
    draw->judgesSprite = {engine::assets::ShippedSprite("Training/Picture/Dance/Good"),
                          engine::assets::ShippedSprite("Training/Picture/Dance/Bad")};
    game->drawBeat = engine::Ref<DanceDrawBeat>(draw);

    auto* area = kit.Picture(*root, "SlideArea", "", {.offset = {0, -720}, .size = {1000, 200}}, {1, 1, 1, 0.6f})->Owner();
    auto* slide = area->AddComponent<SlideArea>();
    // Both labels fill the same area and both start active. SlideArea receives their objects
    // rather than the text components, so each word can be switched on or off as a whole.
    slide->lessonText = engine::Ref<SceneObject>(kit.Label(*area, "LessonText", "レッスン", 64, LookKit::kFill)->Owner());
    slide->danceText = engine::Ref<SceneObject>(kit.Label(*area, "DanceText", "ダンス！", 64, LookKit::kFill)->Owner());
    slide->colorChanger = engine::Ref<DanceSpriteColorChanger>(area->AddComponent<DanceSpriteColorChanger>());
    game->swipeArea = engine::Ref<SlideArea>(slide);

    auto* seek = kit.Picture(*root, "SeekBar", "", {.offset = {0, 180}, .size = {900, 16}}, {0.9f, 0.5f, 0.7f, 1})->Owner();
    AddSeekBarMarker(*seek);
    auto* seekAnimator = seek->AddComponent<engine::Animator>();
    seekAnimator->SetController(SeekBarAnimation());
    // The player works through the Animator on the same object. "Play" and "Stop" are the
    // parameter names it is to use, so they have to match those in the controller from
    // SeekBarAnimation.
    auto* seekPlayer = seek->AddComponent<SimpleAnimationPlayer>();
    seekPlayer->SetAnimator(seekAnimator);
    seekPlayer->playParameter = "Play";
    seekPlayer->stopParameter = "Stop";
    seekPlayer->useSpeed = true;
    seekPlayer->SetClip(std::make_shared<SimpleAnimationPlayer::AnimationClip>(SimpleAnimationPlayer::AnimationClip{"SeekBar", 1.0f}));
    game->seekbarPlayer = engine::Ref<SimpleAnimationPlayer>(seekPlayer);

    auto* clear = kit.Area(*root, "ClearParticle", {.offset = {0, 600}, .size = {300, 100}})->Owner();
    kit.Label(*clear, "Text", "CLEAR!", 64, LookKit::kFill);
    // Hidden from the start; the game keeps a reference so that the object can still be reached
    // and switched on while inactive.
    clear->SetActive(false);
    game->clearParticle = engine::Ref<SceneObject>(clear);

    // The HUD gets a canvas of its own because the play canvas has its raycaster switched off, and
    // the HUD's buttons need touches.
    auto* hudCanvas = ui::CreateRootCanvas(scene, "HudCanvas", 10);
    BuildMiniGameHud(*hudCanvas->Owner(), *manager);

#if TN_DEBUG_TOOLS
    // The debug overlay: a start, finish and auto-play panel (auto off until switched on).
    auto* danceDebug = AddDebugOverlay<DanceDebug>(*hudCanvas->Owner(), "DanceDebug");
    AddAutoInput(*danceDebug, 0.02f);
    // The angles set below keep generated moves to the directions for which the swipe helper has
    // entries.
    auto* generator = AddLevelGenerator(*danceDebug, *manager);  // the moves drawn afresh
    generator->useAngle = true;
    generator->angle.random = {0, 90, 180, 270};
#endif

    // Comes last on purpose: miniGameUI is copied from the manager, and that field is filled by
    // BuildMiniGameHud. Moved above that call, the controller would receive an empty reference.
    auto* controller = scene.CreateObject("DanceScene")->AddComponent<DanceScene>();
    controller->danceGame = engine::Ref<DanceGame>(game);
    controller->Attach(*manager);
    controller->miniGameUI = manager->miniGameUI;
    controller->gameCanvas = engine::Ref<ui::Canvas>(canvas);
}

// Serves both the trainer and the cats: the trainer flag picks the larger size and selects the
// parts and the controller. The new animator is handed back through the last parameter, which is
// written without a check and so must not be null.
void BuildDancer(SceneObject& parent, const char* name, Vec2 at, engine::Color color, bool trainer,
                 engine::Animator** animator)
{
    auto* dancer = kit.Area(parent, name, {.offset = at, .size = trainer ? Vec2{260, 360} : Vec2{170, 220}})->Owner();
    BuildDancerParts(*dancer, name, color, trainer);
    *animator = dancer->AddComponent<engine::Animator>();
    (*animator)->SetController(DancerAnimation(trainer));
}

}  // namespace

// Links the HUD and the manager in both directions: the buttons refer to the manager, and the
// manager to the HUD. A second call for the same manager would replace the HUD it refers to. The
// pause and how-to windows are built and wired first, then switched off until needed.
void BuildMiniGameHud(SceneObject& canvasRoot, MiniGameManager& manager)
{
    auto* hudObject = kit.Area(canvasRoot, "MiniGameUI", LookKit::kFill)->Owner();
    auto* hud = hudObject->AddComponent<MiniGameUI>();
    auto* buttons = hudObject->AddComponent<MiniGameUIButton>();
    auto* telop = hudObject->AddComponent<MiniGameUITelop>();
    buttons->miniGameUI = engine::Ref<MiniGameUI>(hud);
    buttons->miniGameManger = engine::Ref<MiniGameManager>(&manager);
    hud->miniGameUITelop = engine::Ref<MiniGameUITelop>(telop);
    manager.miniGameUI = engine::Ref<MiniGameUI>(hud);

    hud->scoreMeter = engine::Ref<ScoreMeter>(BuildScoreMeter(*hudObject, {-60, 860}));
    hud->pauseButton = engine::Ref<ui::Button>(kit.Press(*hudObject, "PauseButton", kButtonPicture, "II", {.offset = {460, 860}, .size = {110, 110}}));
    // Pausing starts out locked, while the description button is left as it was created. Whoever
    // starts the play has to unlock the pause button.
    hud->pauseButton->SetInteractable(false);
    hud->descriptionButton = engine::Ref<ui::Button>(kit.Press(*hudObject, "DescriptionButton", kButtonPicture, "?", {.offset = {460, 730}, .size = {110, 110}}));

    // The banner, tempo word and countdown follow one pattern: the visible parts go in as
    // children, then the parent gets the animator that moves them. Unlike the windows below, these
    // objects stay active, so what shows is up to their animations.
    auto* banner = kit.Area(*hudObject, "EventPopUp", {.offset = {0, 200}, .size = {900, 240}})->Owner();
    AddBannerWords(*banner);
    auto* bannerAnimator = banner->AddComponent<engine::Animator>();
    bannerAnimator->SetController(BannerAnimation());
    telop->eventPopUp = engine::Ref<engine::Animator>(bannerAnimator);
    auto* speed = kit.Area(*hudObject, "SpeedUp", {.offset = {0, 500}, .size = {600, 120}})->Owner();
    AddTempoUpWord(*speed);
    auto* speedAnimator = speed->AddComponent<engine::Animator>();
    speedAnimator->SetController(TempoUpAnimation());
    telop->speedUp = engine::Ref<engine::Animator>(speedAnimator);
    auto* count = kit.Area(*hudObject, "Countdown", {.size = {300, 300}})->Owner();
    AddCountdownDigits(*count);
    auto* countAnimator = count->AddComponent<engine::Animator>();
    countAnimator->SetController(CountdownAnimation());
    telop->countdownAnimation = engine::Ref<engine::Animator>(countAnimator);

    // The dimming layer is a separate object beside the pause window, so the window's open and
    // close animation does not act on it. It therefore has to be switched on and off in its own
    // right.
    auto* ground = kit.Picture(*hudObject, "PauseGround", "", LookKit::kFill, {0, 0, 0, 0.55f})->Owner();
    ground->SetActive(false);
    hud->pauseGround = engine::Ref<SceneObject>(ground);
    auto* pause = kit.Picture(*hudObject, "PauseWindow", "", {.size = {800, 600}})->Owner();
    kit.Label(*pause, "Title", "ポーズ", 40, {.offset = {0, 200}, .size = {600, 100}});
    hud->restartButton = engine::Ref<ui::Button>(kit.Press(*pause, "RestartButton", kButtonPicture, "再開", {.offset = {0, 20}, .size = {500, 120}}));
    hud->breakButton = engine::Ref<ui::Button>(kit.Press(*pause, "BreakButton", kButtonPicture, "やめる", {.offset = {0, -160}, .size = {500, 120}}));
    hud->pauseWindowAnimation = engine::Ref<CommonWindowAnimation>(WindowAnimation(*pause));
    pause->SetActive(false);
    hud->pauseWindow = engine::Ref<SceneObject>(pause);

    auto* howTo = kit.Picture(*hudObject, "HowToPlay", "", {.size = {900, 1200}})->Owner();
    hud->explanatoryImage = engine::Ref<ui::Image>(kit.Picture(*howTo, "ExplanatoryImage", "", {.offset = {0, 200}, .size = {700, 500}}));
    hud->explanatoryText = engine::Ref<ui::Text>(kit.Label(*howTo, "ExplanatoryText", "", 40, {.offset = {0, -230}, .size = {800, 300}}));
    // The close button is a child of the window it closes, whereas the button that opens it sits
    // directly on the HUD and stays reachable while the window is inactive.
    hud->descriptionCloseButton = engine::Ref<ui::Button>(kit.Press(*howTo, "CloseButton", kButtonPicture, "とじる", {.offset = {0, -500}, .size = {400, 120}}));
    hud->howToPlayWindowAnimation = engine::Ref<CommonWindowAnimation>(WindowAnimation(*howTo));
    howTo->SetActive(false);
    hud->howToPlay = engine::Ref<SceneObject>(howTo);
}

// Makes a canvas for pictures that must not catch touches, leaving swipes to the gesture
// recognizers. It relies on CreateRootCanvas having added a GraphicRaycaster, as the result is
// used unchecked. Buttons placed on this canvas would not react.
ui::Canvas* CreatePlayCanvas(engine::Scene& scene, std::string name)
{
    auto* canvas = ui::CreateRootCanvas(scene, std::move(name), 0);
    canvas->GetComponent<ui::GraphicRaycaster>()->SetEnabled(false);
    return canvas;
}

// Puts the manager and its helpers on the given object. Without a beat clock, manager->gameBpm
// stays unset, so a game that needs the beat must pass true. The manager's miniGameUI is not set
// here either; that is left to BuildMiniGameHud.
MiniGameManager* AddMiniGameSession(SceneObject& object, const std::string& address, bool withBeatClock)
{
    auto* manager = object.AddComponent<MiniGameManager>();
    manager->scoreManager = engine::Ref<MiniGameScoreManager>(object.AddComponent<MiniGameScoreManager>());
    manager->gameTime = engine::Ref<GameTime>(object.AddComponent<GameTime>());
    if (withBeatClock) manager->gameBpm = engine::Ref<GameBpm>(object.AddComponent<GameBpm>());
    manager->singleStartAddressName = address;
    manager->leaveWaitTime = 1;
    return manager;
}

#if TN_DEBUG_TOOLS
namespace {

// Slightly transparent, so the game stays visible behind the debug controls.
constexpr engine::Color kDebugButtonColor{0.9f, 0.9f, 0.9f, 0.75f};

// A toggle with a label and a mark shown while it is on.
ui::Toggle* DebugToggle(SceneObject& parent, const char* name, const char* label, const LookKit::Layout& layout)
{
    auto* object = kit.Picture(parent, name, "", layout, kDebugButtonColor)->Owner();
    auto* toggle = object->AddComponent<ui::Toggle>();
    // The mark covers the whole toggle, so it is created with touches off; a tap then reaches the
    // toggle's own picture beneath it.
    toggle->SetCheckGraphic(kit.Picture(*object, "On", "", LookKit::kFill, {1, 0.55f, 0.7f, 1}, false));
    kit.Label(*object, "Label", label, 28, LookKit::kFill);
    return toggle;
}

ui::Button* DebugButton(SceneObject& parent, const char* name, const char* label, const LookKit::Layout& layout)
{
    auto* button = kit.Press(parent, name, kButtonPicture, label, layout, 28);
    // The tint is applied only if the button carries an image on its own object; otherwise the
    // button keeps its look.
    if (auto* image = button->GetComponent<ui::Image>()) image->SetColor(kDebugButtonColor);
    return button;
}

}  // namespace

// Builds a toggle and, beside it, a stepper for the percentage. The change handler is added last,
// when every reference it may need is in place.
DesignatingTrainingResults* BuildDesignatingTrainingResults(SceneObject& parent, Vec2 position)
{
    auto* root = kit.Area(parent, "DesignatingTrainingResults", {.offset = position, .size = {600, 80}})->Owner();
    auto* results = root->AddComponent<DesignatingTrainingResults>();
    results->toggle = engine::Ref<ui::Toggle>(DebugToggle(*root, "Toggle", "結果指定", {.offset = {-230, 0}, .size = {140, 80}}));
    auto* stepperObject = kit.Area(*root, "PercentageAdjustment", {.offset = {80, 0}, .size = {460, 80}})->Owner();
    auto* stepper = stepperObject->AddComponent<PercentageAdjustment>();
    // In both button arrays index 0 is the step of 1 and index 1 the step of 10, while on screen
    // the order is -10, -1, value, +1, +10. The 85-wide buttons fit closely: the one at -185 ends
    // at -142.5 and the one at -95 begins at -137.5.
    stepper->minusButton[1] = engine::Ref<ui::Button>(DebugButton(*stepperObject, "Minus10", "-10", {.offset = {-185, 0}, .size = {85, 70}}));
    stepper->minusButton[0] = engine::Ref<ui::Button>(DebugButton(*stepperObject, "Minus1", "-1", {.offset = {-95, 0}, .size = {85, 70}}));
    stepper->valueText = engine::Ref<ui::Text>(kit.Label(*stepperObject, "Value", "", 30, {.size = {100, 70}}));
    stepper->plusButton[0] = engine::Ref<ui::Button>(DebugButton(*stepperObject, "Plus1", "+1", {.offset = {95, 0}, .size = {85, 70}}));
    stepper->plusButton[1] = engine::Ref<ui::Button>(DebugButton(*stepperObject, "Plus10", "+10", {.offset = {185, 0}, .size = {85, 70}}));
    results->percentageAdjustmentObj = engine::Ref<SceneObject>(stepperObject);
    results->percentageAdjustment = engine::Ref<PercentageAdjustment>(stepper);
    // The handler holds a Ref instead of the raw pointer, so if the component is gone when the
    // toggle fires, Get returns null and nothing happens. The new toggle value is ignored, since
    // OnToggleChanged takes no argument.
    engine::Ref<DesignatingTrainingResults> ref(results);
    results->Toggle()->OnValueChanged().Add([ref](bool) {
        if (auto* r = ref.Get()) r->OnToggleChanged();
    });
    return results;
}

// Adds the panel straight to the given object, without an area of its own. The run buttons and the
// designated-result row share the same strip: the row spans -140 to 460 and the buttons lie
// between -205 and 455. They are alternatives for two kinds of start, not meant to be seen
// together.
MiniGameDebug* BuildMiniGameDebugPanel(SceneObject& object)
{
    auto* panel = object.AddComponent<MiniGameDebug>();
    panel->autoToggle = engine::Ref<ui::Toggle>(DebugToggle(object, "AutoToggle", "AUTO", {.offset = {-460, 0}, .size = {120, 80}}));
    panel->goodText = engine::Ref<ui::Text>(kit.Label(object, "Good", "", 28, {.offset = {-310, 20}, .size = {160, 40}}));
    panel->badText = engine::Ref<ui::Text>(kit.Label(object, "Bad", "", 28, {.offset = {-310, -20}, .size = {160, 40}}));
    // A start from the debug menu: the run's buttons.
    panel->startButton = engine::Ref<ui::Button>(DebugButton(object, "StartButton", "開始", {.offset = {-130, 0}, .size = {150, 80}}));
    panel->finishButton = engine::Ref<ui::Button>(DebugButton(object, "FinishButton", "終了", {.offset = {30, 0}, .size = {150, 80}}));
    panel->randomButton = engine::Ref<ui::Button>(DebugButton(object, "RandomButton", "ランダム", {.offset = {190, 0}, .size = {150, 80}}));
    panel->exitButton = engine::Ref<ui::Button>(DebugButton(object, "ExitButton", "戻る", {.offset = {380, 0}, .size = {150, 80}}));
    // A regular start: the designated result.
    auto* results = BuildDesignatingTrainingResults(object, {160, 0});
    panel->designatingTrainingResults = engine::Ref<DesignatingTrainingResults>(results);
    // The row's object is kept besides its component, so the whole row can be shown or hidden at
    // once.
    panel->DesignatingTrainingResultsObj = engine::Ref<SceneObject>(results->Owner());
    return panel;
}

MiniGameDebug* BuildDebugOverlay(SceneObject& hudRoot, const char* name)
{
    // The strip sits right below the dance's slide area: that one ends at -720 - 100 = -820, and
    // this one begins at -880 + 60 = -820. A taller strip would cover part of the swipe area.
    return BuildMiniGameDebugPanel(*kit.Area(hudRoot, name, {.offset = {0, -880}, .size = {1080, 120}})->Owner());
}

// The generator goes on the debug part's own object. A missing panel is allowed: the generator is
// still created and returned, but no panel refers to it. The caller sets the game's own ranges on
// the result, as the dance does with its angles.
CreateLevelData* AddLevelGenerator(MiniGameDebugPart& debug, MiniGameManager& manager)
{
    auto* generator = debug.Owner()->AddComponent<CreateLevelData>();
    generator->miniGameManager = engine::Ref<MiniGameManager>(&manager);
    if (auto* panel = debug.miniGameDebug.Get()) panel->createLevelData = engine::Ref<CreateLevelData>(generator);
    return generator;
}
#endif

// Each builder receives a root object and adds its RectTransform first, so that it has a place and
// size before children are hung under it. The lambdas capture nothing, so they can be called long
// after this function has returned.
void RegisterTrainingTemplates()
{
    auto& templates = engine::assets::ObjectTemplates::Shared();
    templates.Register(kScoreLine, [](SceneObject& root) {
        kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {6, 60}});
        root.AddComponent<ui::Image>();
    });
    templates.Register(kDanceTrainer, [](SceneObject& root) {
        // The same 400 x 500 as the dance scene's TrainerStorage area.
        kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {400, 500}});
        auto* trainer = root.AddComponent<DanceTrainer>();
        // Filled in by BuildDancer. The dancer and the effect have separate animators, so the
        // effect can play without disturbing the trainer's movement.
        engine::Animator* animator = nullptr;
        BuildDancer(root, "Trainer", {0, 0}, {0.95f, 0.75f, 0.5f, 1}, true, &animator);
        trainer->trainerAnimator = engine::Ref<engine::Animator>(animator);
        auto* effect = kit.Area(root, "Effect", {.offset = {0, 220}, .size = {200, 80}})->Owner();
        AddDanceEffectMarks(*effect);
        auto* effectAnimator = effect->AddComponent<engine::Animator>();
        effectAnimator->SetController(DanceEffectAnimation());
        trainer->teacherDireEffect = engine::Ref<engine::Animator>(effectAnimator);
    });
    templates.Register(kDanceCats, [](SceneObject& root) {
        kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {1000, 300}});
        auto* cats = root.AddComponent<DanceCharacter>();
        const char* names[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
        const engine::Color colors[] = {{1, 0.7f, 0.3f, 1}, {0.6f, 0.6f, 0.65f, 1}, {0.95f, 0.95f, 0.95f, 1},
                                        {0.35f, 0.3f, 0.3f, 1}, {0.9f, 0.55f, 0.65f, 1}};
        // Places the cats 200 apart, from x = -400 to 400. Each is 170 wide, so the outer edges
        // reach 485 on either side, inside the root's half width of 500. A sixth cat would need
        // entries in both arrays above and a slot in catsAnimator, and at x = 600 it would fall
        // outside.
        for (size_t i = 0; i < 5; ++i) {
            engine::Animator* animator = nullptr;
            BuildDancer(root, names[i], {-400.0f + 200.0f * static_cast<float>(i), 0}, colors[i], false, &animator);
            cats->catsAnimator[i] = engine::Ref<engine::Animator>(animator);
        }
        // One colour changer on the root stands for the whole group, rather than one on each cat.
        cats->spriteColorChanger.emplace_back(root.AddComponent<DanceSpriteColorChanger>());
    });
    RegisterTrainingScreenTemplates(templates);
    RegisterWaterfallTemplates(templates);
    RegisterEtiquetteTemplates(templates);
    RegisterMusicalScaleTemplates(templates);
}

// Registers the templates ahead of the scenes, so that a scene which creates objects from a
// template key finds it, however early it is opened. BuildDanceScene is passed as a function and
// not called here.
void RegisterTrainingScenes(engine::SceneManager& scenes)
{
    RegisterTrainingTemplates();
    scenes.Register(kDanceScenePath, BuildDanceScene);
    RegisterWaterfallScene(scenes);
    RegisterEtiquetteScene(scenes);
    RegisterRopeJumpScene(scenes);
    RegisterMusicalScaleScene(scenes);
    RegisterTrainingScreenScenes(scenes);
}

}  // namespace Training
