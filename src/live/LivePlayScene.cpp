// The play scene as an editor would lay it out: the stage in world space
// (x-y plane, the stage camera looking along +z), the play screen and the
// result panel on a canvas of the screen's pixels.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "live/GameTime.h"
#include "live/Live.h"
#include "live/LiveAppeal.h"
#include "live/LiveGame.h"
#include "live/LiveGameUI.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveNoteJudge.h"
#include "live/LiveNotes.h"
#include "live/LivePerformers.h"
#include "live/LivePlay.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScenes.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "live/NoteSpeed.h"
#include "live/RoundedNonUniformSpline.h"
#include "ui/TextListScroller.h"
#include "ui/TouchGestureRecognizer.h"

namespace LiveScenes {
namespace {

using engine::AnimatorController;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

constexpr const char* kTapNote = "LivePlay/TapNote";
constexpr const char* kHoldNote = "LivePlay/HoldNote";
constexpr const char* kSameTimeLine = "LivePlay/SameTimeLine";
constexpr const char* kSpecialNote = "LivePlay/SpecialNote";
constexpr const char* kPerfectEffect = "LivePlay/PerfectEffect";
constexpr const char* kGoodEffect = "LivePlay/GoodEffect";
constexpr const char* kSpPerfectEffect = "LivePlay/SpPerfectEffect";
constexpr const char* kSpGoodEffect = "LivePlay/SpGoodEffect";
constexpr const char* kAudience = "LivePlay/Audience";

constexpr float kNotePixelsPerUnit = 192;  // a 96-pixel note is half a world unit
constexpr float kTapY = -3.0f;             // the tap area's height on the stage

std::shared_ptr<const engine::ui::Sprite> Sprite(const std::string& name, Vec2 size)
{
    return std::make_shared<engine::ui::Sprite>(name, size);
}

/* ANIMATOR CONTROLLERS (the stage's animation data) */

std::shared_ptr<const AnimatorController> LabelController()
{
    auto c = std::make_shared<AnimatorController>();
    const char* levels[] = {"Perfect", "Good", "Bad"};
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    for (const char* l : levels) {
        c->AddTrigger(l);
        base.AddState(l, 0.4);
        base.AddTransition(l, "Hidden").AtExitTime();
    }
    for (const char* from : {"Hidden", "Perfect", "Good", "Bad"})
        for (const char* l : levels) base.AddTransition(from, l).When(l);
    return c;
}

std::shared_ptr<const AnimatorController> PulseController(const char* trigger, const char* state, double length)
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger(trigger);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true);
    base.AddState(state, length);
    base.AddTransition("Idle", state).When(trigger);
    base.AddTransition(state, state).When(trigger);
    base.AddTransition(state, "Idle").AtExitTime();
    return c;
}

std::shared_ptr<const AnimatorController> StartTelopController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    const char* steps[] = {"FadeInWindow", "FadeOutWindow", "FadeInReady", "FadeOutReady"};
    const double lengths[] = {0.4, 0.3, 0.4, 0.3};
    for (int i = 0; i < 4; ++i) {
        c->AddTrigger(steps[i]);
        base.AddState(steps[i], lengths[i]);
        base.AddTransition("", steps[i]).When(steps[i]);
    }
    return c;
}

std::shared_ptr<const AnimatorController> CountdownController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Enter");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    base.AddState("Countdown", 3.0);
    base.AddTransition("Hidden", "Countdown").When("Enter");
    base.AddTransition("Countdown", "Hidden").AtExitTime();
    return c;
}

std::shared_ptr<const AnimatorController> TapAreaController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("isChangeForm");
    c->AddFloat("Speed");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Normal", 1.0, true);
    base.AddState("Special", 1.0, true);
    base.AddTransition("Normal", "Special").When("isChangeForm");
    base.AddTransition("Special", "Normal").When("isChangeForm", engine::AnimatorCondition::Mode::IfNot);
    return c;
}

std::shared_ptr<const AnimatorController> CatController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    base.AddState("CatStanding", 1.0, true);
    base.AddState("CatIdle", 1.0, true);
    base.AddState("CatBeat", 0.25);
    base.AddTransition("CatBeat", "CatIdle").AtExitTime();
    struct Pose {
        const char* trigger;
        const char* state;
        double length;
        bool loop;
    };
    const Pose poses[] = {{"Standing", "CatStanding", 1.0, true},   {"Success", "CatSuccess", 0.6, false},
                          {"Failed", "CatFailed", 0.8, true},        {"SpecialSuccess", "CatSpecialSuccess", 1.0, true},
                          {"SpecialFailed", "CatSpecialFailed", 1.0, true}, {"StartHold", "CatStartHold", 1.0, true},
                          {"EndHold", "CatEndHold", 0.5, false},    {"DancePose", "DancePose", 0.6, false},
                          {"LiveSuccess", "CatLiveSuccess", 1.0, true}, {"LiveFailed", "CatLiveFailed", 1.0, true}};
    c->AddTrigger("Idle");
    base.AddTransition("CatIdle", "CatBeat").When("Idle");
    for (const Pose& p : poses) {
        c->AddTrigger(p.trigger);
        base.AddState(p.state, p.length, p.loop);
        base.AddTransition("", p.state).When(p.trigger);
    }
    return c;
}

std::shared_ptr<const AnimatorController> PsylliumController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Still", 1.0, true);
    for (const char* t : {"ShakeRight", "ShakeLeft", "LiveFailedShake", "LiveSuccessShake"}) {
        c->AddTrigger(t);
        base.AddState(t, 0.5);
        base.AddTransition("", t).When(t);
    }
    return c;
}

std::shared_ptr<const AnimatorController> LightController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true);
    for (const char* t : {"Normal", "Appeal", "Clear", "Idle"}) {
        c->AddTrigger(t);
        if (std::string(t) != "Idle") base.AddState(t, 1.0, true);
        base.AddTransition("", t).When(t);
    }
    return c;
}

std::shared_ptr<const AnimatorController> CutinController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    base.AddState("In", 0.5);
    base.AddState("Shown", 1.0, true);
    base.AddState("Out", 1.0);
    base.AddTransition("In", "Shown").AtExitTime();
    base.AddTransition("Out", "Hidden").AtExitTime();
    for (const char* t : {"In", "Out"}) {
        c->AddTrigger(t);
        base.AddTransition("", t).When(t);
    }
    c->AddTrigger("Reset");
    base.AddTransition("", "Hidden").When("Reset");
    return c;
}

// The result panel: the Success and False branches reveal the three counts,
// the full mark when one was fired, the combo count-up, then rest.
std::shared_ptr<const AnimatorController> ResultController()
{
    auto c = std::make_shared<AnimatorController>();
    for (const char* t : {"Success", "False", "FullCombo", "FullPerfect", "NewRecord", "SuccessSkip", "FalseSkip"})
        c->AddTrigger(t);
    c->AddBool("Hard");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true);
    for (const std::string branch : {"Success", "False"}) {
        const std::string good = branch == "Success" ? "Success _goodvalue" : "False_goodvalue";
        const std::string chain[] = {branch + "_in", branch + "_perfectvalue", good, branch + "_badvalue"};
        const double lengths[] = {0.6, 0.45, 0.45, 0.45};
        for (int i = 0; i < 4; ++i) base.AddState(chain[i], lengths[i]);
        base.AddState(branch + "_full", 0.6);
        base.AddState(branch + "_comboup", 0.5);
        base.AddState(branch + "Idle", 1.0, true);
        base.AddTransition("Hidden", chain[0]).When(branch);
        for (int i = 0; i + 1 < 4; ++i) base.AddTransition(chain[i], chain[i + 1]).AtExitTime();
        base.AddTransition(chain[3], branch + "_full").AtExitTime().When("FullCombo");
        base.AddTransition(chain[3], branch + "_full").AtExitTime().When("FullPerfect");
        base.AddTransition(chain[3], branch + "_comboup").AtExitTime();
        base.AddTransition(branch + "_full", branch + "_comboup").AtExitTime();
        base.AddTransition(branch + "_comboup", branch + "Idle").AtExitTime();
        base.AddTransition("", branch + "Idle").When(branch + "Skip");
    }
    return c;
}

/* UI HELPERS */

RectTransform* Place(RectTransform* rect, Vec2 anchor, Vec2 position, Vec2 size)
{
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::ui::Text* Label(SceneObject& parent, const char* name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                        int fontSize, engine::ui::Text::Anchor align = engine::ui::Text::Anchor::MiddleCenter)
{
    auto* t = engine::ui::CreateText(parent, name, std::move(text));
    Place(t->GetRectTransform(), anchor, position, size);
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    return t;
}

engine::ui::Image* Picture(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                           engine::Color color = engine::Color::White(), bool raycast = false)
{
    auto* i = engine::ui::CreateImage(parent, name);
    Place(i->GetRectTransform(), anchor, position, size);
    i->SetColor(color);
    i->SetRaycastTarget(raycast);
    return i;
}

engine::ui::Button* Button(SceneObject& parent, const char* name, const char* text, Vec2 anchor, Vec2 position,
                           Vec2 size)
{
    auto* b = engine::ui::CreateButton(parent, name);
    Place(b->GetComponent<RectTransform>(), anchor, position, size);
    if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic())) image->SetColor({0.95f, 0.45f, 0.65f, 1});
    auto* t = engine::ui::CreateText(*b->Owner(), "Text", text);
    t->GetRectTransform()->Stretch();
    t->SetFontSize(static_cast<int>(size.y * 0.45f));
    t->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    return b;
}

template <typename T>
engine::Ref<T> RefOf(T* t)
{
    return engine::Ref<T>(t);
}

/* TEMPLATES */

void BuildNote(SceneObject& root, const char* spriteName, engine::Color color)
{
    auto* note = root.AddComponent<LiveTapNote>();
    auto* visual = root.CreateChild("Visual");
    // Turns the sprite's plane back into the stage plane under the note's look rotation.
    visual->GetTransform().localRotation = engine::Quat::AngleAxis(-90, {0, 1, 0});
    auto* sprite = visual->AddComponent<engine::render::SpriteRenderer>();
    sprite->sprite = Sprite(spriteName, {96, 96});
    sprite->pixelsPerUnit = kNotePixelsPerUnit;
    sprite->color = color;
    note->noteTransform = RefOf(visual);
    note->noteSpriteRenderer = RefOf(sprite);
}

void BuildEffect(SceneObject& root, const char* name, engine::Color color, float lifetime)
{
    auto* effect = root.AddComponent<LiveTapEffect>();
    effect->lifetime = lifetime;
    auto* sprite = root.AddComponent<engine::render::SpriteRenderer>();
    sprite->sprite = Sprite(name, {160, 160});
    sprite->pixelsPerUnit = kNotePixelsPerUnit;
    sprite->color = color;
    sprite->sortingOrder = 20000;
}

void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kTapNote, [](SceneObject& root) { BuildNote(root, "Live/Note/Tap", engine::Color::White()); });
    templates.Register(kSpecialNote, [](SceneObject& root) {
        BuildNote(root, "Live/Note/Special", {1, 0.85f, 0.3f, 1});
    });
    templates.Register(kHoldNote, [](SceneObject& root) {
        auto* hold = root.AddComponent<LiveHoldNote>();
        auto* lineObject = root.CreateChild("HoldLine");
        auto* line = lineObject->AddComponent<engine::render::LineRenderer>();
        line->SetPositionCount(24);
        line->startWidth = line->endWidth = 0.32f;
        auto* holdLine = lineObject->AddComponent<LiveHoldLine>();
        holdLine->lineRenderer = RefOf(line);
        hold->holdLine = RefOf(holdLine);
        hold->lineRenderer = RefOf(line);
        auto* start = root.CreateChild("StartNote");
        BuildNote(*start, "Live/Note/HoldStart", {0.6f, 1, 0.7f, 1});
        auto* end = root.CreateChild("EndNote");
        BuildNote(*end, "Live/Note/HoldEnd", {0.6f, 1, 0.7f, 1});
        hold->startHoldNote = RefOf(start->GetComponent<LiveTapNote>());
        hold->endHoldNote = RefOf(end->GetComponent<LiveTapNote>());
    });
    templates.Register(kSameTimeLine, [](SceneObject& root) {
        auto* line = root.AddComponent<engine::render::LineRenderer>();
        line->SetPositionCount(2);
        line->startWidth = line->endWidth = 0.06f;
        line->startColor = line->endColor = {1, 1, 1, 1};
    });
    templates.Register(kPerfectEffect, [](SceneObject& root) { BuildEffect(root, "Live/Effect/Perfect", {1, 0.9f, 0.4f, 1}, 0.4f); });
    templates.Register(kGoodEffect, [](SceneObject& root) { BuildEffect(root, "Live/Effect/Good", {0.5f, 0.8f, 1, 1}, 0.4f); });
    templates.Register(kSpPerfectEffect, [](SceneObject& root) {
        BuildEffect(root, "Live/Effect/SpPerfect", {1, 0.6f, 1, 1}, 0.8f);
    });
    templates.Register(kSpGoodEffect, [](SceneObject& root) { BuildEffect(root, "Live/Effect/SpGood", {0.7f, 0.7f, 1, 1}, 0.8f); });
    templates.Register(kAudience, [](SceneObject& root) {
        auto* audience = root.AddComponent<LiveAudience>();
        auto controller = PsylliumController();
        for (int row = 0; row < 2; ++row) {
            auto* rowObject = root.CreateChild("Row" + std::to_string(row));
            rowObject->GetTransform().localPosition = {0, -0.35f * static_cast<float>(row), 0};
            audience->sortingGroups.emplace_back(rowObject->AddComponent<engine::render::SortingGroup>());
            for (int i = 0; i < 4; ++i) {
                auto* fan = rowObject->CreateChild("Fan" + std::to_string(i));
                fan->GetTransform().localPosition = {-0.6f + 0.4f * static_cast<float>(i), 0, 0};
                auto* body = fan->AddComponent<engine::render::SpriteRenderer>();
                body->sprite = Sprite("Live/Audience/Fan", {64, 64});
                body->pixelsPerUnit = kNotePixelsPerUnit;
                body->color = {0.3f, 0.25f, 0.4f, 1};
                auto* stick = fan->CreateChild("Psyllium");
                stick->GetTransform().localPosition = {0.1f, 0.25f, 0};
                auto* stickSprite = stick->AddComponent<engine::render::SpriteRenderer>();
                stickSprite->sprite = Sprite("Live/Audience/Psyllium", {16, 64});
                stickSprite->pixelsPerUnit = kNotePixelsPerUnit;
                stickSprite->color = i % 2 ? engine::Color{1, 0.5f, 0.8f, 1} : engine::Color{0.5f, 0.9f, 1, 1};
                auto* animator = stick->AddComponent<engine::Animator>();
                animator->SetController(controller);
                auto* psyllium = stick->AddComponent<LivePsyllium>();
                psyllium->animator = RefOf(animator);
                audience->psylliums.emplace_back(psyllium);
                audience->psylliumSpriteRenderers.emplace_back(stickSprite);
            }
        }
    });
}

/* THE SCENE */

RNSplineBehaviour* BuildPath(SceneObject& parent, const char* name, std::initializer_list<Vec3> points)
{
    auto* path = parent.CreateChild(name);
    int i = 0;
    for (Vec3 p : points) path->CreateChild("Point" + std::to_string(i++))->GetTransform().localPosition = p;
    auto* behaviour = path->AddComponent<RNSplineBehaviour>();
    auto* builder = path->AddComponent<RNSplineBuilder>();
    builder->behaviour = RefOf(behaviour);
    return behaviour;
}

void BuildScene(engine::Scene& scene)
{
    auto* cameraObject = scene.CreateObject("StageCamera");
    cameraObject->GetTransform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->depth = -1;

    // The stage.
    auto* stage = scene.CreateObject("Stage");
    auto* background = stage->AddComponent<engine::render::SpriteRenderer>();
    background->sprite = Sprite("Live/Stage/Background", {1080, 1920});
    background->pixelsPerUnit = 192;
    background->color = {0.16f, 0.12f, 0.24f, 1};
    background->sortingOrder = -1000;
    auto* paths = stage->CreateChild("Paths");
    auto* left = BuildPath(*paths, "LeftPath", {{-0.3f, 2.1f, 0}, {-0.55f, 0.6f, 0}, {-0.95f, -1.2f, 0}, {-1.35f, kTapY, 0}});
    auto* right = BuildPath(*paths, "RightPath", {{0.3f, 2.1f, 0}, {0.55f, 0.6f, 0}, {0.95f, -1.2f, 0}, {1.35f, kTapY, 0}});
    auto* center = BuildPath(*paths, "CenterPath", {{0, 2.1f, 0}, {0, 0.5f, 0}, {0, -1.3f, 0}, {0, kTapY, 0}});
    auto* notes = stage->CreateChild("Notes");

    auto* tapAreaObject = stage->CreateChild("TapArea");
    for (auto [name, x, sprite] : {std::tuple{"LeftLane", -1.35f, "Live/TapArea/Left"}, {"RightLane", 1.35f, "Live/TapArea/Right"},
                                   {"CenterLane", 0.0f, "Live/TapArea/Center"}}) {
        auto* marker = tapAreaObject->CreateChild(name);
        marker->GetTransform().localPosition = {x, kTapY, 0.1f};
        auto* r = marker->AddComponent<engine::render::SpriteRenderer>();
        r->sprite = Sprite(sprite, {128, 128});
        r->pixelsPerUnit = kNotePixelsPerUnit;
        r->color = {1, 1, 1, 0.5f};
        r->sortingOrder = -10;
    }
    auto* tapAnimator = tapAreaObject->AddComponent<engine::Animator>();
    tapAnimator->SetController(TapAreaController());
    auto* tapArea = tapAreaObject->AddComponent<LiveTapArea>();
    tapArea->changeFormAnimator = RefOf(tapAnimator);
    tapArea->perfectEffect.key = kPerfectEffect;
    tapArea->goodEffect.key = kGoodEffect;
    tapArea->spPerfectEffect.key = kSpPerfectEffect;
    tapArea->spGoodEffect.key = kSpGoodEffect;
    tapArea->leftEffectPos = {-1.35f, kTapY, 0};
    tapArea->rightEffectPos = {1.35f, kTapY, 0};
    tapArea->centerEffectPos = {0, kTapY, 0};

    auto* catsObject = stage->CreateChild("Cats");
    auto* cats = catsObject->AddComponent<LiveCatControl>();
    auto catController = CatController();
    const char* catNames[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
    const engine::Color catColors[] = {{1, 0.8f, 0.6f, 1}, {0.7f, 0.7f, 0.7f, 1}, {1, 1, 1, 1}, {0.4f, 0.35f, 0.3f, 1},
                                       {0.9f, 0.6f, 0.3f, 1}};
    for (int i = 0; i < 5; ++i) {
        auto* catObject = catsObject->CreateChild(catNames[i]);
        catObject->GetTransform().localPosition = {-2.0f + static_cast<float>(i), 3.0f, 0.5f};
        auto* r = catObject->AddComponent<engine::render::SpriteRenderer>();
        r->sprite = Sprite(std::string("Live/Cat/") + catNames[i], {160, 200});
        r->pixelsPerUnit = kNotePixelsPerUnit;
        r->color = catColors[i];
        auto* animator = catObject->AddComponent<engine::Animator>();
        animator->SetController(catController);
        auto* cat = catObject->AddComponent<LiveCats>();
        cat->animator = RefOf(animator);
        cats->liveCats[static_cast<size_t>(i)] = RefOf(cat);
    }
    auto* lightObject = stage->CreateChild("Light");
    auto* lightAnimator = lightObject->AddComponent<engine::Animator>();
    lightAnimator->SetController(LightController());
    auto* light = lightObject->AddComponent<PerformanceLight>();
    light->animator = RefOf(lightAnimator);

    auto* audienceObject = stage->CreateChild("Audience");
    auto* audience = audienceObject->AddComponent<LiveAudienceControl>();
    audience->AudienceObjectParent = RefOf(audienceObject);
    audience->audienceObject.key = kAudience;
    audience->positions = {{0, -4.1f, -0.5f}, {-1.9f, -4.2f, -0.5f}, {1.9f, -4.2f, -0.5f}};

    // The session's parts, each on an object named as the debug tools find it.
    auto* system = scene.CreateObject("LiveSystem");
    auto* controlObject = system->CreateChild("LiveLevelDataControl");
    auto* levelControl = controlObject->AddComponent<LiveLevelDataControl>();
    auto* managerObject = system->CreateChild("LiveManager");
    auto* manager = managerObject->AddComponent<LiveManager>();
    auto* score = managerObject->AddComponent<LiveScore>();
    auto* clock = managerObject->AddComponent<GameTime>();
    auto* speed = managerObject->AddComponent<NoteSpeed>();
    speed->noteSpeedConfingPropertis = {{12.5f, 1, 50}, {25, 5, 100}};
    auto* buttons = managerObject->AddComponent<LiveButtonControl>();
    auto* judgeObject = system->CreateChild("NoteJudge");
    auto* recognizer = judgeObject->AddComponent<TouchGestureRecognizer>();
    auto* judge = judgeObject->AddComponent<LiveNoteJudge>();
    auto* playObject = system->CreateChild("LivePlay");
    auto* play = playObject->AddComponent<LivePlay>();
    auto* live = playObject->AddComponent<Live>();
    auto* loads = playObject->AddComponent<LivePlayLoadAssets>();
    auto* settings = playObject->AddComponent<LivePlayDataSettings>();
    auto* gameObject = system->CreateChild("LiveGame");
    auto* game = gameObject->AddComponent<LiveGame>();
    auto* noteControl = gameObject->AddComponent<LiveNoteControl>();
    auto* appeal = gameObject->AddComponent<AppealTime>();
    auto* calls = gameObject->AddComponent<LiveCallPlayer>();

    manager->livePlayCommonSound = LiveSounds::LoadPlayCommonSound(engine::Application::StreamingAssetsPath() / "sounds");
    manager->liveResultCommonSound =
        LiveSounds::LoadResultCommonSound(engine::Application::StreamingAssetsPath() / "sounds");

    // The play screen.
    auto* canvas = engine::ui::CreateRootCanvas(scene, "LivePlayCanvas", 10);
    auto* ui = canvas->Owner();
    const Vec2 top{0.5f, 1}, bottom{0.5f, 0}, topLeft{0, 1}, topRight{1, 1}, middle{0.5f, 0.5f};
    auto* header = Picture(*ui, "Header", top, {0, -110}, {1080, 220}, {0, 0, 0, 0.45f});
    (void)header;
    auto* jacket = Picture(*ui, "Jacket", topLeft, {100, -110}, {160, 160});
    auto* musicName = Label(*ui, "MusicName", "", topLeft, {560, -80}, {760, 70}, 44, engine::ui::Text::Anchor::MiddleLeft);
    auto* partName = Label(*ui, "PartName", "", topLeft, {560, -145}, {760, 50}, 30, engine::ui::Text::Anchor::MiddleLeft);
    auto* difficulty = Label(*ui, "Difficulty", "", topRight, {-250, -145}, {200, 50}, 32);
    auto* pause = Button(*ui, "PauseButton", "II", topRight, {-80, -80}, {110, 110});
    pause->SetInteractable(false);

    auto* gaugeObject = engine::ui::CreateUiObject(*ui, "ScoreGauge")->Owner();
    Place(gaugeObject->GetComponent<RectTransform>(), top, {0, -265}, {900, 40});
    auto* gauge = gaugeObject->AddComponent<LiveScoreGauge>();
    gauge->lightOff = Sprite("Live/Gauge/Off", {140, 32});
    gauge->lightOn = Sprite("Live/Gauge/On", {140, 32});
    for (int i = 0; i < LiveScore::maxGaugeCount; ++i) {
        auto* segment = Picture(*gaugeObject, ("Segment" + std::to_string(i)).c_str(), {0, 0.5f},
                                {75.0f + 150.0f * static_cast<float>(i), 0}, {140, 32});
        segment->SetSprite(gauge->lightOff);
        gauge->gauges.emplace_back(segment);
        gauge->rainbows.push_back(Sprite("Live/Gauge/Rainbow" + std::to_string(i), {140, 32}));
    }

    auto* comboRoot = engine::ui::CreateUiObject(*ui, "ComboRoot")->Owner();
    Place(comboRoot->GetComponent<RectTransform>(), middle, {0, 380}, {400, 200});
    auto* comboAnchor = comboRoot->CreateChild("Anchor");
    auto* comboDigits = comboRoot->CreateChild("Digits");
    auto* combo = comboDigits->AddComponent<DrawNumberSprite>();
    combo->draw = RefOf(comboAnchor);
    combo->startingPointType = 0;
    for (int d = 0; d < 10; ++d) combo->numberSprites[static_cast<size_t>(d)] = Sprite("Live/Digit/" + std::to_string(d), {72, 100});
    comboDigits->AddComponent<RectTransform>()->Stretch();
    comboAnchor->AddComponent<RectTransform>()->Stretch();
    for (int s = 0; s < 4; ++s) {
        // Slot 0 holds the units, at the right.
        auto* image = Picture(*comboDigits, ("Slot" + std::to_string(s)).c_str(), middle,
                              {90.0f - 60.0f * static_cast<float>(s), 0}, {72, 100});
        combo->sprites.emplace_back(image);
        combo->numberSpriteTransform.emplace_back(image->Owner());
    }
    auto* comboAnimator = comboRoot->AddComponent<engine::Animator>();
    comboAnimator->SetController(PulseController("ComboUp", "ComboUp", 0.15));
    Label(*comboRoot, "ComboLabel", "COMBO", middle, {0, -75}, {300, 50}, 34);

    // A judgement label over each lane (0 left, 1 right, 4 centre).
    std::vector<engine::Ref<LiveDrawJudgement>> labels(5);
    auto labelController = LabelController();
    for (auto [lane, x] : {std::pair{0, -300.0f}, {1, 300.0f}, {4, 0.0f}}) {
        auto* text = Label(*ui, ("JudgementLane" + std::to_string(lane)).c_str(), "", bottom, {x, 520}, {320, 80}, 48);
        auto* animator = text->Owner()->AddComponent<engine::Animator>();
        animator->SetController(labelController);
        auto* label = text->Owner()->AddComponent<LiveDrawJudgement>();
        label->animator = RefOf(animator);
        labels[static_cast<size_t>(lane)] = RefOf(label);
    }

    auto* clearEffect = Label(*ui, "ClearEffect", "CLEAR!", middle, {0, 150}, {600, 120}, 80)->Owner();
    clearEffect->SetActive(false);

    auto* telopObject = Label(*ui, "StartTelop", "LIVE START", middle, {0, 0}, {900, 160}, 96)->Owner();
    auto* telopAnimator = telopObject->AddComponent<engine::Animator>();
    telopAnimator->SetController(StartTelopController());
    auto* countdownObject = Label(*ui, "Countdown", "3", middle, {0, 0}, {300, 300}, 160)->Owner();
    auto* countdownAnimator = countdownObject->AddComponent<engine::Animator>();
    countdownAnimator->SetController(CountdownController());
    auto* telop = telopObject->AddComponent<LiveUITelop>();
    telop->startGameAniamtor = RefOf(telopAnimator);
    telop->countdownAnimation = RefOf(countdownAnimator);
    telop->startGameWaitTimes = {200, 100, 200, 0};

    auto* cutinObject = engine::ui::CreateUiObject(*ui, "Cutin")->Owner();
    Place(cutinObject->GetComponent<RectTransform>(), middle, {0, 250}, {960, 540});
    auto* cutinAnimator = cutinObject->AddComponent<engine::Animator>();
    cutinAnimator->SetController(CutinController());
    auto* video = cutinObject->AddComponent<engine::media::VideoPlayer>();
    auto* still = Picture(*cutinObject, "DefaultImage", middle, {0, 0}, {960, 540})->Owner();
    still->GetComponent<engine::ui::Image>()->SetSprite(Sprite("Live/Cutin/Default", {960, 540}));
    auto* cutin = cutinObject->AddComponent<Cutin>();
    cutin->liveManager = RefOf(manager);
    cutin->animator = RefOf(cutinAnimator);
    cutin->videoPlayer = RefOf(video);
    cutin->videlPanelDefaultImageObj = RefOf(still);

    // The pause window.
    auto* pauseGround = Picture(*ui, "PauseGround", middle, {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f}, true)->Owner();
    pauseGround->GetComponent<RectTransform>()->Stretch();
    pauseGround->SetActive(false);
    auto* pauseWindow = Picture(*ui, "PauseWindow", middle, {0, 0}, {760, 560}, {1, 1, 1, 0.95f}, true)->Owner();
    Label(*pauseWindow, "Title", "ポーズ", top, {0, -80}, {600, 80}, 52);
    auto* restart = Button(*pauseWindow, "RestartButton", "再開", middle, {0, 20}, {480, 120});
    auto* quit = Button(*pauseWindow, "BreakButton", "ライブ選択へ", middle, {0, -160}, {480, 120});
    pauseWindow->SetActive(false);

    // The result panel.
    auto* resultObject = engine::ui::CreateStretchedUiObject(*ui, "LiveResult")->Owner();
    auto* resultAnimator = resultObject->AddComponent<engine::Animator>();
    resultAnimator->SetController(ResultController());
    auto* result = resultObject->AddComponent<DrawLiveResult>();
    auto* panel = Picture(*resultObject, "ResultPanel", middle, {0, 0}, {960, 1400}, {0.1f, 0.08f, 0.18f, 0.92f}, true)->Owner();
    auto* resultJacket = Picture(*panel, "Jacket", top, {0, -210}, {300, 300});
    auto* resultMusic = Label(*panel, "MusicName", "", top, {0, -410}, {860, 70}, 46);
    auto* resultPart = Label(*panel, "PartName", "", top, {0, -470}, {860, 50}, 32);
    auto* scroller = resultMusic->Owner()->AddComponent<TextListScroller>();
    auto* partScroller = resultPart->Owner()->AddComponent<TextListScroller>();
    auto* normalBadge = Label(*panel, "Normal", "NORMAL", top, {-330, -60}, {240, 60}, 36)->Owner();
    auto* hardBadge = Label(*panel, "Hard", "HARD", top, {-330, -60}, {240, 60}, 36)->Owner();
    hardBadge->SetActive(false);
    auto row = [&](const char* name, const char* caption, float y) {
        Label(*panel, (std::string(name) + "Caption").c_str(), caption, middle, {-180, y}, {360, 70}, 44,
              engine::ui::Text::Anchor::MiddleLeft);
        return Label(*panel, name, "0", middle, {220, y}, {300, 70}, 48, engine::ui::Text::Anchor::MiddleRight);
    };
    auto* perfectText = row("Perfect", "PERFECT", 80);
    auto* goodText = row("Good", "GOOD", -10);
    auto* badText = row("Bad", "BAD", -100);
    auto* comboText = row("Combo", "MAX COMBO", -210);
    auto* comboUp = comboText->Owner()->AddComponent<LiveComboUp>();
    comboUp->drawLiveResult = RefOf(result);
    comboUp->comboText = RefOf(comboText);
    auto* fullNormal = Label(*panel, "FullComboNormal", "FULL COMBO", middle, {0, -320}, {600, 70}, 48)->Owner();
    fullNormal->SetActive(false);
    auto* fullHard = Label(*panel, "FullComboHard", "FULL COMBO", middle, {0, -320}, {600, 70}, 48)->Owner();
    fullHard->SetActive(false);
    auto* skip = Button(*panel, "SkipButton", "スキップ", bottom, {300, 110}, {260, 100});
    auto* ok = Button(*panel, "OkButton", "OK", bottom, {0, 110}, {300, 110});
    result->animator = RefOf(resultAnimator);
    result->perfect = RefOf(perfectText);
    result->good = RefOf(goodText);
    result->bad = RefOf(badText);
    result->combo = RefOf(comboText);
    result->musicName = RefOf(resultMusic);
    result->partName = RefOf(resultPart);
    result->musicNameScroller = RefOf(scroller);
    result->partNameScroller = RefOf(partScroller);
    result->normalFullComboParticle = RefOf(fullNormal);
    result->hardFullComboParticle = RefOf(fullHard);
    result->comboUp = RefOf(comboUp);
    result->comboUpObject = RefOf(comboText->Owner());
    result->liveResultCommonSound = manager->liveResultCommonSound;
    result->panelRoot = RefOf(panel);
    panel->SetActive(false);
    auto* skipFunction = resultObject->AddComponent<LiveDirectingSkipFunction>();
    skipFunction->drawLiveResult = RefOf(result);
    skipFunction->resultAnimator = RefOf(resultAnimator);
    skipFunction->skipButton = RefOf(skip);

    auto* gameUI = ui->AddComponent<LiveGameUI>();
    gameUI->liveUITelop = RefOf(telop);
    gameUI->pauseButton = RefOf(pause);
    gameUI->restartButton = RefOf(restart);
    gameUI->breakButton = RefOf(quit);
    gameUI->okButton = RefOf(ok);
    gameUI->scoreGauge = RefOf(gauge);
    gameUI->pauseWindow = RefOf(pauseWindow);
    gameUI->pauseGround = RefOf(pauseGround);

    // The wiring an editor would have set.
    manager->liveLevelDataControl = RefOf(levelControl);
    manager->liveScore = RefOf(score);
    manager->liveGameUI = RefOf(gameUI);
    manager->liveButtonControl = RefOf(buttons);
    manager->noteJudge = RefOf(judge);
    manager->scoreGauge = RefOf(gauge);
    manager->liveCombo = RefOf(combo);
    manager->noteSpeed = RefOf(speed);
    manager->gameTime = RefOf(clock);
    buttons->liveGameUI = RefOf(gameUI);
    buttons->liveManager = RefOf(manager);
    judge->inputManager = RefOf(recognizer);
    judge->liveManager = RefOf(manager);
    judge->liveLevelDataControl = RefOf(levelControl);
    judge->tapArea = RefOf(tapArea);
    tapArea->liveManager = RefOf(manager);
    noteControl->originalTapNote.key = kTapNote;
    noteControl->originalHoldNote.key = kHoldNote;
    noteControl->originalLineRenderer.key = kSameTimeLine;
    noteControl->originalSpecialNote.key = kSpecialNote;
    noteControl->noteObjectParent = RefOf(notes);
    noteControl->liveManager = RefOf(manager);
    noteControl->liveNoteJudge = RefOf(judge);
    noteControl->appealTime = RefOf(appeal);
    noteControl->leftSpline = RefOf(left);
    noteControl->rightSpline = RefOf(right);
    noteControl->centerSpline = RefOf(center);
    noteControl->tapArea = RefOf(tapArea);
    noteControl->sizeCurve = engine::AnimationCurve::Linear(0, 0.35f, 1, 1);
    noteControl->noteAlphaCurve = engine::AnimationCurve({{0, 0, 0, 10}, {0.1f, 1, 0, 0}, {1, 1, 0, 0}});
    noteControl->sameTimeLineAlphaCurve = engine::AnimationCurve({{0, 0, 0, 10}, {0.1f, 0.8f, 0, 0}, {1, 0.8f, 0, 0}});
    noteControl->holdLineAlphaCurve = engine::AnimationCurve({{0, 0, 0, 6}, {0.15f, 0.7f, 0, 0}, {1, 0.7f, 0, 0}});
    noteControl->noteLeftSprite = Sprite("Live/Note/Left", {96, 96});
    noteControl->noteRightSprite = Sprite("Live/Note/Right", {96, 96});
    game->liveManager = RefOf(manager);
    game->drawJudgement = labels;
    game->noteControl = RefOf(noteControl);
    game->tapArea = RefOf(tapArea);
    game->specialVideo = RefOf(cutin);
    game->callPlayer = RefOf(calls);
    game->liveCats = RefOf(cats);
    game->audienceControl = RefOf(audience);
    game->performanceLight = RefOf(light);
    game->comboAnimators = {RefOf(comboAnimator)};
    game->clearEffect = RefOf(clearEffect);
    game->drawLiveResult = RefOf(result);
    game->appealTime = RefOf(appeal);
    game->combo = RefOf(comboAnimator);
    settings->gameSettingData.musciName = RefOf(musicName);
    settings->gameSettingData.partName = RefOf(partName);
    settings->gameSettingData.liveDifficulty = RefOf(difficulty);
    settings->gameSettingData.jaket = RefOf(jacket);
    settings->gameSettingData.resultMusicName = RefOf(resultMusic);
    settings->gameSettingData.resultPartName = RefOf(resultPart);
    settings->gameSettingData.resultNormal = RefOf(normalBadge);
    settings->gameSettingData.resultHard = RefOf(hardBadge);
    settings->gameSettingData.resultJaket = RefOf(resultJacket);
    settings->gameSettingData.video = RefOf(video);
    settings->gameSettingData.liveManager = RefOf(manager);
    settings->liveLevelDataControl = RefOf(levelControl);
    play->live = RefOf(live);
    play->liveLevelDataControl = RefOf(levelControl);
    play->liveManager = RefOf(manager);
    play->liveGame = RefOf(game);
    play->canvas = RefOf(canvas);
    play->liveButtonControl = RefOf(buttons);
    play->liveGameDataSettings = RefOf(settings);
    play->liveLoadAsset = RefOf(loads);
    play->liveGameUI = RefOf(gameUI);
    play->skipFunction = RefOf(skipFunction);
}

}  // namespace

void Register(engine::SceneManager& scenes)
{
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    scenes.Register(kLivePlayScenePath, BuildScene);
}

}  // namespace LiveScenes
