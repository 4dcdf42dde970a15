/*
 * Builds the story scene in code: its animations, the templates for cats and effects, the world
 * camera with its fade, the scenario engine and the screen. RegisterAdvScene registers the
 * templates and then the scene's builder. BuildAdvScene creates the parts in order of need and
 * joins them by references, so AdvSceneController comes after what it controls. Animations find
 * their targets by child name, which ties the names in the controllers to those in the templates
 * and in BuildViewers. Pictures and the page sound arrive later through callbacks that first check
 * that their receiver still exists.
 */
#include "story/AdvScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/EnterLoopExit.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/pipeline/Volume.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/vn/AdvEngine.h"
#include "frame/UniversalStackToMainCamera.h"
#include "master/DownloadScreen.h"
#include "story/AdvCustomCommands.h"
#include "story/AdvCustomFileManager.h"
#include "story/AdvPresentation.h"
#include "story/AdvSceneController.h"
#include "story/StoryEngineStarter.h"
#include "story/ViewersCountController.h"
#include "ui/LookKit.h"
#include "ui/assets/InteriorAssetLoader.h"


namespace Story {
namespace {

using engine::SceneObject;
using engine::Vec2;

// As the orthographic size is half the visible height, 960 shows 1920 units from top to bottom,
// and one unit equals one design pixel.
constexpr float kHalfHeight = 960;  // world units of half the story camera's height: the 1920 design pixels
constexpr int kCanvasOrder = 10;
constexpr engine::Color kBubbleFrame{0.98f, 0.55f, 0.65f, 1};  // the bubble's border, tail and name plate

// Loads a picture into a sprite renderer once the store has it.
void LoadSprite(engine::render::SpriteRenderer* renderer, std::string key)
{
    // The load can finish after the renderer is gone; the Ref then yields null and the picture is
    // dropped.
    engine::Ref<engine::render::SpriteRenderer> ref(renderer);
    InteriorAssetLoader::Load<engine::ui::Sprite>(
        std::move(key), [ref](std::shared_ptr<const engine::ui::Sprite> sprite) {
            if (auto* r = ref.Get()) r->sprite = std::move(sprite);
        },
        nullptr);
}

// A cat of the story: its body and face move together.
std::shared_ptr<const engine::AnimatorController> CatController()
{
    using engine::AnimatedProperty;
    auto c = std::make_shared<engine::AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    // Gives Body and Face the same keys, so the face stays in place on the body. The part names
    // must match the children made in RegisterTemplates.
    auto both = [](engine::AnimatorState& s, AnimatedProperty property, std::vector<engine::Keyframe> keys) {
        for (const char* part : {"Body", "Face"}) s.Curve(property, keys, part);
    };
    // Key times are fractions of the state's length: the 4-unit rise of Idle peaks at 0.5 of 2
    // seconds, after 1 second. Looping states begin and end on the same value, so the repeat shows
    // no jump.
    both(base.AddState("Idle", 2.0, true), AnimatedProperty::PositionY, {{0, 0}, {0.5f, 4}, {1, 0}});
    both(base.AddState("Happy", 1.0, true), AnimatedProperty::PositionY, {{0, 0}, {0.25f, 24}, {0.5f, 0}, {0.75f, 24}, {1, 0}});
    auto& surprised = base.AddState("Surprised", 0.6, false);
    both(surprised, AnimatedProperty::PositionY, {{0, 0}, {0.2f, 40}, {0.5f, 0}, {1, 0}});
    // The cat stretches to 1.08 at the top of its jump and squashes to 0.94 at 0.5, just as
    // PositionY is back at 0.
    both(surprised, AnimatedProperty::ScaleY, {{0, 1}, {0.2f, 1.08f}, {0.5f, 0.94f}, {1, 1}});
    auto& nod = base.AddState("Nod", 0.8, false);
    // The parts move separately here: the face dips 16 units against the body's 5, then dips again
    // by 8 while the body rests.
    nod.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.3f, -16}, {0.6f, 0}, {0.8f, -8}, {1, 0}}, "Face");
    nod.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.3f, -5}, {0.6f, 0}, {1, 0}}, "Body");
    // Surprised and Nod play once and fall back to Idle. Happy loops and has no transition of its
    // own, so it goes on until another state is played.
    base.AddTransition("Surprised", "Idle").AtExitTime();
    base.AddTransition("Nod", "Idle").AtExitTime();
    return c;
}
const engine::ShippedController kCatController{"Story/Cat", CatController};

// Enter → Loop; the trigger Exit → Exit → Reset. The mark pops up, bobs,
// shrinks away and stays hidden until the next Enter.
const engine::ShippedController kEffectController{"Story/Effect", [] {
    using engine::AnimatedProperty;
    engine::EnterLoopExit shape;
    shape.startInEnter = true;
    shape.enterSeconds = 0.25;
    shape.loopSeconds = 0.5;
    shape.exitSeconds = 0.25;
    shape.enterLook = [](engine::AnimatorState& s) {
        // Enter has to switch the mark on, because the rest look below leaves it inactive and at
        // scale 0.
        s.Curve(AnimatedProperty::Active, {{0, 1}}, "Mark");
        // The mark overshoots to 1.2 at 0.7 of the 0.25 seconds, after about 0.175 seconds, and
        // settles at 1.
        s.Curve(AnimatedProperty::Scale, {{0, 0}, {0.7f, 1.2f}, {1, 1}}, "Mark");
    };
    shape.loopLook = [](engine::AnimatorState& s) {
        // The offset lies under the root's scale: with the command's default of 100, 0.06 becomes
        // a bob of 6 world units.
        s.Curve(AnimatedProperty::PositionY, {{0, 0}, {0.5f, 0.06f}, {1, 0}}, "Mark");
    };
    shape.exitLook = [](engine::AnimatorState& s) { s.Curve(AnimatedProperty::Scale, {{0, 1}, {1, 0}}, "Mark"); };
    shape.restLook = [](engine::AnimatorState& s) {
        s.Curve(AnimatedProperty::Active, {{0, 0}}, "Mark");
        s.Curve(AnimatedProperty::Scale, {{0, 0}}, "Mark");
    };
    return engine::MakeEnterLoopExit(shape);
}};

// The change of the viewers: it pops up and floats off, up for more, down for fewer.
std::shared_ptr<const engine::AnimatorController> FluctController()
{
    using engine::AnimatedProperty;
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("Increase");
    c->AddTrigger("Decrease");
    auto& base = c->AddLayer("Base Layer");
    // Alpha 0 keeps the label unseen between two changes, whatever text it still holds.
    base.AddState("Off", 1.0, true).Curve(AnimatedProperty::ColorA, {{0, 0}}, "Value");
    // The two states differ just in direction. Over 0.8 seconds the text moves 24 units up or
    // down; it stays opaque until 0.75 of that, 0.6 seconds, and fades out in the last 0.2.
    for (const auto& [state, rise] : {std::pair{"Increase", 24.0f}, std::pair{"Decrease", -24.0f}})
        base.AddState(state, 0.8)
            .Curve(AnimatedProperty::Scale, {{0, 0.6f}, {0.15f, 1.15f}, {0.3f, 1}}, "Value")
            .Curve(AnimatedProperty::PositionY, {{0, 0}, {1, rise}}, "Value")
            .Curve(AnimatedProperty::ColorA, {{0, 1}, {0.75f, 1}, {1, 0}}, "Value");
    base.AddTransition("", "Increase").When("Increase");
    base.AddTransition("", "Decrease").When("Decrease");
    base.AddTransition("Increase", "Off").AtExitTime();
    base.AddTransition("Decrease", "Off").AtExitTime();
    return c;
}
const engine::ShippedController kFluctController{"Story/ViewersFluct", FluctController};

void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    for (const char* name : kCatNames) {
        // The name is copied into a string that the lambda captures by value, as the template is
        // built after this loop has ended.
        const std::string cat = name;
        templates.Register(std::string(kRootResourceDir) + "/Cat/" + cat, [cat](SceneObject& root) {
            auto* controller = root.AddComponent<AdvCatController>();
            root.AddComponent<engine::Animator>()->SetController(kCatController.Get());
            for (const char* part : {"body", "face"}) {
                // The child's name is capitalised for the animation curves, while the picture's
                // key below uses the lower-case part, as in "A_body" for a cat named A.
                auto* object = root.CreateChild(part == std::string("body") ? "Body" : "Face");
                // The camera stands at z -1000, so the face at -0.1 is nearer to it than the body
                // and appears in front.
                object->GetTransform().localPosition = {0, 0, part == std::string("body") ? 0.0f : -0.1f};
                auto* sprite = object->AddComponent<engine::render::SpriteRenderer>();
                // One picture pixel per unit matches the camera, whose units are design pixels.
                sprite->pixelsPerUnit = 1;
                LoadSprite(sprite, std::string(kRootResourceDir) + "/Chara/" + cat + "_" + part);
                // Each part is listed with the controller, so that a colour effect reaches body
                // and face alike.
                controller->sprites.emplace_back(sprite);
            }
        });
    }
    for (const char* effect : kEffectNames) {
        // One key serves twice: it names the template and, with "_mark" added, the picture.
        const std::string key = std::string(kRootResourceDir) + "/" + effect;
        templates.Register(key, [key](SceneObject& root) {
            root.AddComponent<engine::Animator>()->SetController(kEffectController.Get());
            auto* mark = root.CreateChild("Mark");
            auto* sprite = mark->AddComponent<engine::render::SpriteRenderer>();
            sprite->pixelsPerUnit = 100;  // the command scales it by 100: one picture pixel a unit
            LoadSprite(sprite, key + "_mark");
        });
    }
}

// The story's screen: white captions, plain colour panels; neither takes
// touches (a tap anywhere turns the page) unless it is a control's own ground.
constexpr LookKit::Kit kit{{.ink = engine::Color::White(), .sprite = LookKit::ShippedPicture, .textRaycast = false}};
using LookKit::kFill;

// The speech bubble: its tail, frame, name plate and message, the speakers'
// pictures under `graphicRoot`.
AdvCustomMessageWindow* BuildMessageWindow(SceneObject& ui, SceneObject* graphicRoot)
{
    // The bubble hangs from its top edge, so the tail's rules read from there.
    // The tail's art points down from its top middle: on the bottom edge it
    // points at a speaker below; turned about that point on the top edge, at
    // one above.
    auto* windowObject = kit.Area(ui, "MessageWindow",
                                  {.anchor = {0, 0}, .offset = {0, 470}, .size = {-80, 400},
                                   .stretchTo = Vec2{1, 0}, .pivot = Vec2{0.5f, 1}})->Owner();
    // With its pivot on the top edge, an offset of 470 and a height of 400, the window covers 70
    // to 470 units above the screen's bottom, and it is 80 narrower than the canvas. Its height is
    // not stretched, so SizeDelta().y is the true height that UpdateTailPoint relies on.
    auto* window = windowObject->AddComponent<AdvCustomMessageWindow>();
    auto* bubble = kit.Area(*windowObject, "Bubble", kFill)->Owner();
    // The tail's anchor, the top middle, is the same point as the window's pivot. That is why
    // UpdateTailPoint can use a position in the window's space directly as the anchored position;
    // change one and the other has to follow.
    auto* tail = kit.Picture(*bubble, "Tail", std::string(kRootResourceDir) + "/UI/Tail",
                             {.anchor = {0.5f, 1}, .size = {72, 56}}, kBubbleFrame);
    // A border of six pixels round the body.
    kit.Picture(*bubble, "Frame", "", {.anchor = {0, 0}, .size = {12, 12}, .stretchTo = Vec2{1, 1}, .pivot = Vec2{0.5f, 0.5f}},
                kBubbleFrame);
    // Comes after the tail and the frame so that it covers their inner parts and leaves the border
    // and the tail's tip showing.
    kit.Picture(*bubble, "Body", "", kFill, {1, 1, 1, 0.96f});
    auto* namePlate = kit.Picture(*bubble, "NamePlate", "", {.anchor = {0, 1}, .offset = {30, -24}, .size = {360, 76}},
                                  kBubbleFrame)->Owner();
    // A child of the plate, so it disappears with it when a line has no name.
    auto* name = kit.Label(*namePlate, "Name", "", 42, kFill);
    // Leaves 50 units free on either side. Of the bubble's 400 units in height the text gets 250,
    // from 30 to 280 above the bottom, and the 120 above are left for the name plate.
    auto* messageArea = kit.Area(*bubble, "MessageArea",
                                 {.anchor = {0, 0}, .offset = {0, 30}, .size = {-100, -150},
                                  .stretchTo = Vec2{1, 1}, .pivot = Vec2{0.5f, 0}});
    auto* message = kit.Label(*messageArea->Owner(), "Message", "", 48, kFill, {0.25f, 0.2f, 0.3f, 1},
                              engine::ui::Text::Anchor::UpperLeft);
    window->nameText = engine::Ref<engine::ui::Text>(name);
    window->namePlate = engine::Ref<SceneObject>(namePlate);
    window->messageText = engine::Ref<engine::ui::Text>(message);
    // The window component sits on the parent, so switching the bubble off leaves the component's
    // own object active.
    window->windowRoot = engine::Ref<SceneObject>(bubble);
    window->tailImage = engine::Ref<engine::ui::Image>(tail);
    window->characterRoot = engine::Ref<SceneObject>(graphicRoot);
    // Limits of the tail, measured from the window's middle: a speaker at x 600 puts it at 420.
    window->minX = -420;
    window->maxX = 420;
    window->offset = {0, 0};
    return window;
}

// The viewers' count in the header: the "LIVE" mark, the count and how it moves.
ViewersCountController* BuildViewers(SceneObject& header)
{
    auto* panel = kit.Picture(header, "Viewers", "", {.anchor = {0, 0.5f}, .offset = {40, 0}, .size = {440, 110}},
                              {0.1f, 0.1f, 0.15f, 0.6f})->Owner();
    auto* viewers = panel->AddComponent<ViewersCountController>();
    auto* live = kit.Picture(*panel, "Live", "", {.anchor = {0, 0.5f}, .offset = {16, 0}, .size = {110, 70}},
                             {0.9f, 0.2f, 0.3f, 1})->Owner();
    kit.Label(*live, "Caption", "LIVE", 34, kFill);
    // The area is 290 wide with its centre 70 right of the panel's middle: it runs from 145 to 435
    // of the panel's 440 units and leaves the left end to the LIVE mark.
    auto* count = kit.Area(*panel, "Count", {.anchor = {0, 0}, .offset = {70, 0}, .size = {-150, 0},
                                             .stretchTo = Vec2{1, 1}, .pivot = Vec2{0.5f, 0.5f}})->Owner();
    viewers->countText = engine::Ref<engine::ui::Text>(kit.Label(*count, "Value", "", 48, kFill));
    // Its left edge is placed 20 units beyond the panel's right edge, so the change floats beside
    // the count and not over it.
    auto* fluct = kit.Area(*panel, "Fluct", {.anchor = {1, 0.5f}, .offset = {20, 0}, .size = {200, 80},
                                             .pivot = Vec2{0, 0.5f}})->Owner();
    auto* fluctAnimator = fluct->AddComponent<engine::Animator>();
    fluctAnimator->SetController(kFluctController.Get());
    viewers->fluctValueAnimation = engine::Ref<engine::Animator>(fluctAnimator);
    // The label has to be called "Value" and lie directly below the animator's object, because the
    // curves of FluctController address it by that name.
    viewers->fluctValueText = engine::Ref<engine::ui::Text>(
        kit.Label(*fluct, "Value", "", 40, kFill, {1, 0.9f, 0.4f, 1}, engine::ui::Text::Anchor::MiddleLeft));
    return viewers;
}

void BuildAdvScene(engine::Scene& scene)
{
    // The story's world: the camera that sees the pictures, with the colour fade.
    auto* cameraObject = scene.CreateObject("AdvCamera");
    // An orthographic view does not shrink with distance, so z just sets what lies in front; 1000
    // units leave room for effects placed before the characters.
    cameraObject->GetTransform().localPosition = {0, 0, -1000};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kHalfHeight;
    camera->depth = 1;
    camera->SetRenderType(engine::CameraRenderType::Overlay);
    // The fade depends on this: its pass returns at once for a camera without post-processing.
    camera->renderPostProcessing = true;
    camera->rendererFeatures.push_back(std::make_shared<AdvImageEffectRendererFeature>());
    cameraObject->AddComponent<UniversalStackToMainCamera>();

    // The fade starts clear; the scenario's ColorFade rows move it.
    auto* volume = scene.CreateObject("AdvColorFadeVolume")->AddComponent<engine::render::Volume>();
    auto* fade = volume->Add<AdvColorFadeVolume>();
    // The volume type's own defaults are strength 1 and white, so both are overridden before the
    // first picture is drawn.
    fade->Strength.Override(0);
    fade->FadeColor.Override(engine::Color::Black());
    fade->renderPassEvent.Override(engine::render::RenderPassEvent::AfterRenderingPostProcessing);

    auto* engineObject = scene.CreateObject("AdvEngine");
    engineObject->AddComponent<engine::vn::AdvAssetFileManager>();
    // Added after the engine's file manager, which its Awake looks for on this same object.
    engineObject->AddComponent<AdvCustomFileManager>();
    auto* graphics = engineObject->AddComponent<engine::vn::AdvGraphicManager>();
    auto* graphicRoot = scene.CreateObject("AdvGraphics");
    // The same root is later given to the message window, which searches it for the speaker; with
    // two different roots the tail would find nobody.
    graphics->root = engine::Ref<SceneObject>(graphicRoot);
    auto* page = engineObject->AddComponent<engine::vn::AdvPage>();
    auto* adv = engineObject->AddComponent<engine::vn::AdvEngine>();
    adv->Config().messageSpeed = 40;
    adv->Config().autoPageDelay = 1.5f;
    engine::Ref<engine::render::Volume> volumeRef(volume);
    // The handler holds a Ref, since the engine may still report a fade after the volume is gone.
    adv->OnColorFade().Add([volumeRef](engine::Color color, float strength) {
        if (auto* v = volumeRef.Get())
            if (auto* f = v->Get<AdvColorFadeVolume>()) {
                f->FadeColor.Override(color);
                f->Strength.Override(strength);
            }
    });
    auto* starter = engineObject->AddComponent<StoryEngineStarter>();
    starter->startScenario = AdvSceneController::tutorialScenarioName;
    starter->rootResourceDir = kRootResourceDir;
    starter->enableDownload = false;  // each story's pack is downloaded when it starts
    starter->engine = engine::Ref<engine::vn::AdvEngine>(adv);
    // The manager needs the starter because the effect command takes one in its constructor.
    engineObject->AddComponent<AdvExclamationEffectCommandManager>()->starter = engine::Ref<StoryEngineStarter>(starter);
    engineObject->AddComponent<AdvAnimationControlCommandManager>();

    // The screen: tap area, speech bubble, header.
    auto* canvas = engine::ui::CreateRootCanvas(scene, "AdvCanvas", kCanvasOrder);
    // Without this the tail would be computed with the main camera, which does not show the
    // story's characters in the same place.
    canvas->SetWorldCamera(camera);
    auto* ui = canvas->Owner();
    // Made before the bubble and the header, so it lies behind them and the SKIP and AUTO controls
    // get their own touches.
    auto* tap = kit.Press(*ui, "TapArea", "", "", kFill);
    // The image is made clear and not switched off, so that it still takes the taps.
    if (auto* image = tap->GetComponent<engine::ui::Image>()) image->SetColor(engine::Color::Clear());
    engine::Ref<engine::vn::AdvPage> pageRef(page);
    tap->OnClick().Add([pageRef] {
        if (auto* p = pageRef.Get()) p->InputSendMessage();
    });

    auto* window = BuildMessageWindow(*ui, graphicRoot);
    adv->messageWindow = engine::Ref<engine::vn::AdvUiMessageWindow>(window);

    // The header stretches over the full width and lies from 60 to 200 units below the top of the
    // screen.
    auto* header = kit.Area(*ui, "Header", {.anchor = {0, 1}, .offset = {0, -60}, .size = {0, 140},
                                            .stretchTo = Vec2{1, 1}, .pivot = Vec2{0.5f, 1}})->Owner();
    auto* viewers = BuildViewers(*header);

    constexpr engine::Color kControlGround{0.2f, 0.2f, 0.3f, 0.8f};
    auto* skipArea = kit.Area(*header, "SkipButton", {.anchor = {1, 0.5f}, .offset = {-40, 0}, .size = {200, 100}});
    auto* skip = kit.Press(*skipArea->Owner(), "Button", "", "SKIP", kFill, 40);
    if (auto* image = skip->GetComponent<engine::ui::Image>()) image->SetColor(kControlGround);
    // The offsets of the two controls differ by 220 and each is 200 wide, which leaves a gap of 20
    // between them.
    auto* toggleImage = kit.Picture(*header, "AutoToggle", "", {.anchor = {1, 0.5f}, .offset = {-260, 0}, .size = {200, 100}},
                                    kControlGround, true);
    auto* autoToggle = toggleImage->Owner();
    auto* toggle = autoToggle->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(toggleImage);
    // Created before the caption, so the word AUTO stays readable on top of the highlight.
    toggle->SetCheckGraphic(kit.Picture(*autoToggle, "On", "", kFill, {0.98f, 0.55f, 0.65f, 1}));
    kit.Label(*autoToggle, "Caption", "AUTO", 40, kFill);

    auto* controller = engineObject->AddComponent<AdvSceneController>();
    controller->advEngine = engine::Ref<engine::vn::AdvEngine>(adv);
    controller->autoToggle = engine::Ref<engine::ui::Toggle>(toggle);
    controller->skipButton = engine::Ref<engine::ui::Button>(skip);
    controller->viewersCountController = engine::Ref<ViewersCountController>(viewers);
    controller->advPage = pageRef;
    // This is the canvas's object, so the tap area, the bubble and the header are all reached
    // through it.
    controller->storyScreen = engine::Ref<engine::SceneObject>(ui);

    engine::Ref<AdvSceneController> controllerRef(controller);
    // The sound is loaded in the background; until it arrives the controller has no clip from
    // here, and if the controller goes first the clip is dropped.
    InteriorAssetLoader::Load<engine::audio::AudioClip>(
        std::string(kRootResourceDir) + "/Se/page",
        [controllerRef](engine::audio::AudioClipPtr clip) {
            if (auto* c = controllerRef.Get()) c->beginPageSe = std::move(clip);
        },
        nullptr);

    BuildDownloadScreen(scene);
}

}  // namespace

// These two give code outside this file the same controllers that the templates use, which are
// otherwise hidden in the unnamed namespace.
std::shared_ptr<const engine::AnimatorController> CatAnimation() { return kCatController.Get(); }
std::shared_ptr<const engine::AnimatorController> EffectAnimation() { return kEffectController.Get(); }

void RegisterAdvScene(engine::SceneManager& scenes)
{
    // The templates are registered first, so the cats and effects are already known when the scene
    // is built and a story asks for them.
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    scenes.Register(kAdvScenePath, BuildAdvScene);
}

}  // namespace Story
