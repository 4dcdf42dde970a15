/*
 * Builds the login bonus screen in code: animator controllers, the object tree they move, and the
 * components that run it. A tap goes from a full-screen button to LoginBonusAppearance, which sets
 * animator parameters, and the controllers' layers then slide the cat and scale the panels. Object
 * names, state and parameter names and the order of the layers are shared knowledge between the
 * controllers, the tree and that component, so a rename or a reordering has to be made on every
 * side. Register ties Build to the scene's path, and Group refers to the scene by the same path.
 */
#include "shop/LoginBonusScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "shop/LoginBonus.h"
#include "shop/LoginBonusAppearance.h"
#include "shop/ShopLook.h"
#include "ui/AdjustItemName.h"
#include "ui/audio/CommonSoundFiles.h"

namespace LoginBonusScene {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorCondition;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using namespace Shop::Look;
namespace ui = engine::ui;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kCharacterX = -230;   // where the cat stands once it has entered
constexpr float kOffScreenX = -1150;  // where it waits before
constexpr float kHandX = -250;        // its hand, holding the reward panel's corner
constexpr float kEnterSeconds = 0.5;

// A panel that the animator opens and closes by scaling it: "Off" (closed,
// the layer's first state), "Open", "Idle" (open), "Close"; `open` is the bool
// that keeps it open, `skip` (when given) a trigger that jumps to "Idle".
void PanelLayer(engine::AnimatorController& c, const char* layer, const char* path, const char* open,
                const char* skip = nullptr)
{
    auto& l = c.AddLayer(layer);
    l.AddState("Off", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 0}}, path);
    // Key times are fractions of the state's length: the panel overshoots to 1.06 at 0.7 of 0.25
    // s, about 0.175 s in, and then settles at 1.
    l.AddState("Open", 0.25).Curve(AnimatedProperty::Scale, {{0, 0.2f}, {0.7f, 1.06f}, {1, 1}}, path);
    // The single key holds full size, so a skip that comes here from "Off" or from the middle of
    // "Open" leaves no half-grown panel.
    l.AddState("Idle", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}}, path);
    l.AddState("Close", 0.15).Curve(AnimatedProperty::Scale, {{0, 1}, {1, 0}}, path);
    // With the bool and the trigger both set, this transition and the plain opening below both
    // apply; the narrower one stands first so that the skip wins.
    if (skip) l.AddTransition("Off", "Idle").When(open).When(skip);
    l.AddTransition("Off", "Open").When(open);
    if (skip) l.AddTransition("Open", "Idle").When(skip);
    // Lets a panel whose bool is cleared during the opening close from there, without passing
    // through "Idle".
    l.AddTransition("Open", "Close").When(open, AnimatorCondition::Mode::IfNot);
    l.AddTransition("Open", "Idle").AtExitTime();
    l.AddTransition("Idle", "Close").When(open, AnimatorCondition::Mode::IfNot);
    // Left set, the trigger would make the balloon of the next bonus kind jump open without its
    // animation.
    if (skip) l.AddTransition("Idle", "Idle").When(skip);  // a skip with nothing left to skip is used up
    l.AddTransition("Close", "Off").AtExitTime();
}

SoundInfo Sound(const char* file, SoundInfo::AudioSourceType type = SoundInfo::AudioSourceType::AudioSourceName_SeMenu)
{
    const auto folder = engine::Application::StreamingAssetsPath() / "sounds";
    // A missing file gives a SoundInfo without a clip but with its type, so the screen can still
    // be built.
    if (!std::filesystem::exists(folder / file)) return SoundInfo(nullptr, type);
    return LoadSound(folder, file, type);
}

// A full-screen control that takes taps and shows nothing.
ui::Button* TapArea(SceneObject& parent, std::string name)
{
    auto* button = kit.Press(parent, std::move(name), "", "", LookKit::kFill);
    // The graphic is made clear but stays enabled, so the button keeps a full-screen surface to
    // take taps on.
    if (auto* image = dynamic_cast<ui::Image*>(button->TargetGraphic())) image->SetColor(engine::Color::Clear());
    // Starts inactive, so taps do nothing until the sequence shows the control.
    button->Owner()->SetActive(false);
    return button;
}

// An image whose picture comes at run time: drawn once it has one.
ui::Image* Slot(SceneObject& parent, std::string name, const LookKit::Layout& layout)
{
    auto* image = kit.Picture(parent, std::move(name), "", layout);
    image->SetEnabled(false);
    return image;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> PresentationController()
{
    // Built on the first call and shared by all later ones; the const return type keeps callers
    // from changing it for each other.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        for (const char* trigger : {"Enter", "BaseSkip", "BalloonSkip"}) c->AddTrigger(trigger);
        for (const char* flag : {"Speak", "Bonus", "NextBonus"}) c->AddBool(flag);

        auto& base = c->AddLayer("Base Layer");
        // Equal ends give a curve that stands still, which is how "Hidden" and "Idle" pin the cat
        // and its hand in place.
        auto slide = [](float from, float to) { return std::vector<engine::Keyframe>{{0, from}, {1, to}}; };
        // The hand waits at -1150 - 250 + 230 = -1170, 20 units left of the cat, the same distance
        // as between their final places.
        base.AddState("Hidden", 1.0, true)
            .Curve(AnimatedProperty::PositionX, slide(kOffScreenX, kOffScreenX), "Character")
            .Curve(AnimatedProperty::PositionX, slide(kOffScreenX + kHandX - kCharacterX, kOffScreenX + kHandX - kCharacterX),
                   "CharacterHand");
        // Cat and hand both travel 920 units in the same time (-1150 to -230 and -1170 to -250),
        // so they move as one although they are separate objects.
        base.AddState("Enter", kEnterSeconds)
            .Curve(AnimatedProperty::PositionX, slide(kOffScreenX, kCharacterX), "Character")
            .Curve(AnimatedProperty::PositionX, slide(kOffScreenX + kHandX - kCharacterX, kHandX), "CharacterHand");
        base.AddState("Idle", 1.0, true)
            .Curve(AnimatedProperty::PositionX, slide(kCharacterX, kCharacterX), "Character")
            .Curve(AnimatedProperty::PositionX, slide(kHandX, kHandX), "CharacterHand");
        // A skip before the entrance has begun puts the cat in place at once; an "Enter" that is
        // still set is then used up in "Idle".
        base.AddTransition("Hidden", "Idle").When("BaseSkip");
        base.AddTransition("Hidden", "Enter").When("Enter");
        base.AddTransition("Enter", "Idle").When("BaseSkip");
        base.AddTransition("Enter", "Idle").AtExitTime();
        // Once in, the cat stays for every later kind; what would bring it in again is used up.
        base.AddTransition("Idle", "Idle").When("Enter");
        base.AddTransition("Idle", "Idle").When("BaseSkip");

        auto& character = c->AddLayer("Character Layer");
        // Scales the child image while the base layer moves its parent, so the two layers never
        // write to the same object. The peak of 1.015 adds about 12 units to a height of 820.
        character.AddState("Breath", 2.4, true)
            .Curve(AnimatedProperty::ScaleY, {{0, 1}, {0.5f, 1.015f}, {1, 1}}, "Character/CharacterImage");

        // Layers are numbered in the order they are added: base 0, character 1, balloon 2, bonus
        // 3, next bonus 4. LoginBonusAppearance waits on them by number, so a new layer belongs at
        // the end. Of the three panels only the balloon has a skip trigger.
        PanelLayer(*c, "Balloon Layer", "Balloon", "Speak", "BalloonSkip");
        PanelLayer(*c, "Bonus Layer", "RewardPanel", "Bonus");
        PanelLayer(*c, "NextBonus Layer", "NextRewardPanel", "NextBonus");
        return c;
    }();
    return controller;
}
const engine::ShippedController kPresentationController{"LoginBonus/Presentation", PresentationController};

std::shared_ptr<const engine::AnimatorController> TouchIconController()
{
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddBool("Entry");
        auto& base = c->AddLayer("Base Layer");
        // Without a path the curve acts on the animator's own object, whose CanvasGroup fades the
        // prompt together with its caption.
        base.AddState("Hidden", 1.0, true).Curve(AnimatedProperty::GroupAlpha, {{0, 0}});
        // Starts at full alpha, so the prompt is readable at once, and dips to 0.35 halfway, 0.6 s
        // in.
        base.AddState("Blink", 1.2, true).Curve(AnimatedProperty::GroupAlpha, {{0, 1}, {0.5f, 0.35f}, {1, 1}});
        base.AddTransition("Hidden", "Blink").When("Entry");
        base.AddTransition("Blink", "Hidden").When("Entry", AnimatorCondition::Mode::IfNot);
        return c;
    }();
    return controller;
}
const engine::ShippedController kTouchIconController{"LoginBonus/TouchIcon", TouchIconController};

void Build(engine::Scene& scene)
{
    auto* canvas = ui::CreateRootCanvas(scene, "LoginBonusCanvas", 0);
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "LoginBonus/Background", LookKit::kFill);

    // The title telop: its picture is set as each kind begins.
    auto* telop = Slot(*root, "TitleTelop", {kCentre, {0, 0}, {900, 200}});
    // Anchors the title to the top edge in place of the centred layout given to Slot, so it keeps
    // its distance from that edge whatever the canvas height.
    kit.Place(telop->GetRectTransform(), {{0.5f, 1}, {0, -90}, {900, 200}});
    // Slot disables only the image component, not its object, so this child caption shows even
    // when the title has no picture.
    kit.Label(*telop->Owner(), "Caption", "ログインボーナス", 76, {kCentre, {0, 0}, {860, 160}}, engine::Color::White());

    // What the animator moves, in drawing order: the cat, its balloon, the
    // reward panel, the hand that holds it, the next login's panel.
    auto* stage = ui::CreateStretchedUiObject(*root, "Presentation")->Owner();
    // The curves' paths start at this object: "Character/CharacterImage" is found below it by
    // name, so the animator and those names must stay where they are.
    auto* animator = stage->AddComponent<engine::Animator>();
    animator->SetController(kPresentationController.Get());

    auto* character = kit.Area(*stage, "Character", {kCentre, {kOffScreenX, 180}, {620, 820}});
    auto* characterImage = Slot(*character->Owner(), "CharacterImage", {kCentre, {0, 0}, {620, 820}});

    auto* balloon = kit.Area(*stage, "Balloon", {kCentre, {250, 470}, {560, 300}});
    // Closed from the start, as in the layer's "Off" state, so the balloon cannot flash up before
    // the animator first runs. The two panels below do the same.
    balloon->Owner()->GetTransform().localScale = {0, 0, 1};
    kit.Picture(*balloon->Owner(), "Frame", "LoginBonus/Balloon", {kCentre, {0, 0}, {560, 300}});
    auto* message = kit.Label(*balloon->Owner(), "MessageText", "", 42, {kCentre, {0, 0}, {480, 220}}, kInk);
    message->SetAlignment(ui::Text::Anchor::MiddleLeft);

    auto* reward = kit.Area(*stage, "RewardPanel", {kCentre, {120, -330}, {780, 440}});
    reward->Owner()->GetTransform().localScale = {0, 0, 1};
    kit.Picture(*reward->Owner(), "Frame", "LoginBonus/RewardPanel", {kCentre, {0, 0}, {780, 440}});
    kit.Label(*reward->Owner(), "Heading", "今日のごほうび", 40, {{0.5f, 1}, {0, -24}, {700, 70}}, kAccent);
    auto* rewardImage = Slot(*reward->Owner(), "RewardImage", {kCentre, {-200, -30}, {240, 240}});
    auto* rewardNum = kit.Label(*reward->Owner(), "RewardNumText", "", 80, {kCentre, {150, 30}, {420, 120}}, kInk);
    auto* rewardName = kit.Label(*reward->Owner(), "RewardNameText", "", 44, {kCentre, {150, -90}, {420, 90}}, kInk);
    auto* fit = reward->Owner()->AddComponent<AdjustItemName>();

    // A child of the stage rather than of the cat, because it must be drawn over the reward panel
    // while the cat is drawn under it. That is why it needs its own slide curves. At its final
    // place it spans x -350 to -150 and y -205 to -75, across the panel's top left corner at
    // (-270, -110).
    auto* hand = Slot(*stage, "CharacterHand", {kCentre, {kOffScreenX + kHandX - kCharacterX, -140}, {200, 130}});

    // Its top edge at -585 leaves 35 units below the reward panel, which ends at -550, so both can
    // be open together.
    auto* next = kit.Area(*stage, "NextRewardPanel", {kCentre, {120, -700}, {780, 230}});
    next->Owner()->GetTransform().localScale = {0, 0, 1};
    kit.Picture(*next->Owner(), "Frame", "LoginBonus/NextRewardPanel", {kCentre, {0, 0}, {780, 230}});
    kit.Label(*next->Owner(), "Heading", "次回のログインボーナス", 34, {{0.5f, 1}, {0, -16}, {700, 56}}, kAccent);
    auto* nextImage = Slot(*next->Owner(), "NextRewardImage", {kCentre, {-120, -28}, {140, 140}});
    auto* nextNum = kit.Label(*next->Owner(), "NextRewardNumText", "", 60, {kCentre, {110, -28}, {280, 100}}, kInk);
    auto* plus = kit.Picture(*next->Owner(), "PlusIcon", "LoginBonus/PlusIcon", {kCentre, {300, -28}, {80, 80}});
    kit.Label(*plus->Owner(), "Mark", "＋", 56, {kCentre, {0, 0}, {80, 80}}, engine::Color::White());
    // The whole object is switched off, not just the image, so the mark on it goes as well.
    plus->Owner()->SetActive(false);

    // The tap prompt, shown while the screen waits for the last tap of a kind.
    auto* prompt = kit.Area(*root, "TouchIcon", {{0.5f, 0}, {0, 60}, {760, 96}});
    // Matches the "Hidden" state, so the prompt is invisible before its animator first runs.
    prompt->Owner()->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
    kit.Label(*prompt->Owner(), "Caption", "画面をタップしてね", 46, {kCentre, {0, 0}, {760, 96}}, kInk);
    auto* touchAnimator = prompt->Owner()->AddComponent<engine::Animator>();
    touchAnimator->SetController(kTouchIconController.Get());

    // The controls: each covers the screen, and only one shows at a time.
    auto* messageSkip = TapArea(*root, "MessageSkipButton");
    // The controls are the last children of the root, so no picture or label made earlier lies
    // over them.
    auto* directingSkip = TapArea(*root, "DirectingSkipButton");

    auto* object = scene.CreateObject("LoginBonus");
    auto* appearance = object->AddComponent<LoginBonusAppearance>();
    appearance->adjustItemName = Ref<AdjustItemName>(fit);
    appearance->directingSkipButton = Ref<ui::Button>(directingSkip);
    appearance->messageSkipButton = Ref<ui::Button>(messageSkip);
    appearance->messageText = Ref<ui::Text>(message);
    appearance->characterImage = Ref<ui::Image>(characterImage);
    appearance->characterHandImage = Ref<ui::Image>(hand);
    appearance->rewardImage = Ref<ui::Image>(rewardImage);
    appearance->rewardNumText = Ref<ui::Text>(rewardNum);
    appearance->rewardNameText = Ref<ui::Text>(rewardName);
    appearance->nextRewardImage = Ref<ui::Image>(nextImage);
    appearance->nextRewardNumText = Ref<ui::Text>(nextNum);
    appearance->plusIconImage = Ref<ui::Image>(plus);
    appearance->titleTelopImage = Ref<ui::Image>(telop);
    appearance->loginbonusTitleTelop = engine::assets::ShippedSprite("LoginBonus/TitleTelop");
    appearance->loginBonusAnimator = Ref<engine::Animator>(animator);
    appearance->touchIconAnimator = Ref<engine::Animator>(touchAnimator);
    // Replaces the component's default of 0.5: a message of 20 characters takes about 1.2 s
    // instead of 10.
    appearance->textPlaybackSpeed = 0.06f;  // a brisk typing pace
    // The count must not exceed the five elements messageSounds is created with, since operator[]
    // does not check; a sixth cat needs a longer vector first.
    for (int cat = 0; cat < 5; ++cat) {
        const std::string file = "se_login_message_" + std::to_string(cat) + ".wav";
        appearance->messageSounds[static_cast<size_t>(cat)] = Sound(file.c_str());
    }
    appearance->textChangeSE = Sound("se_login_text_change.wav");
    appearance->rewardChangeSE = Sound("se_login_reward_change.wav");
    Ref<LoginBonusAppearance> ref(appearance);
    // The handlers hold a Ref instead of the raw pointer and ask it at each tap, so a tap after
    // the component is gone does nothing.
    directingSkip->OnClick().Add([ref] {
        if (auto* a = ref.Get()) a->SkipBonusDirecting();
    });
    messageSkip->OnClick().Add([ref] {
        if (auto* a = ref.Get()) a->SkipMessage();
    });

    // Added after the appearance has its references, to the same object, and given the appearance
    // to run.
    auto* screen = object->AddComponent<LoginBonus>();
    screen->loginBonusAppearance = ref;
    screen->canvas = Ref<ui::Canvas>(canvas);
    // Only the clip is kept, which is null when the file is missing; the type passed to Sound does
    // not go with it.
    screen->bgm = Sound("bgm_login_bonus.ogg", SoundInfo::AudioSourceType::AudioSourceName_BgmMenu).clip;
}

Utilities::SceneGroup Group() { return {kGroupName, {Utilities::SceneRef{kLoginBonusScenePath, "", false}}}; }

// Hands over the function without running it; nothing is built until the manager calls Build with
// a scene.
void Register(engine::SceneManager& scenes) { scenes.Register(kLoginBonusScenePath, Build); }

}  // namespace LoginBonusScene
