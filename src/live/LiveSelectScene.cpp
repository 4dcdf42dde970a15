// The song select scene as an editor would lay it out: the list of past
// songs in a scroll view inside the safe area, the next song's top view over
// it, the play button, and the templates of a song panel, of the list's
// margins and of the lyrics window.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/TutorialWindow.h"
#include "live/Live.h"
#include "live/LiveSceneParts.h"
#include "live/LiveScenes.h"
#include "live/LiveSelect.h"
#include "live/LiveSelectPreview.h"
#include "live/LiveSounds.h"
#include "live/Lyrics.h"
#include "live/MusicPanel.h"
#include "ui/MenuRoot.h"
#include "ui/SafeAreaRect.h"
#include "ui/TextListScroller.h"
#include "ui/audio/AudioABLoop.h"

namespace LiveScenes {
namespace {

using namespace parts;
using engine::AnimatedProperty;
using engine::AnimatorController;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::RectTransform;

// RegisterTemplates files the builders under these keys and BuildScene hands the same keys to the
// controllers, so both places must use one constant.
constexpr const char* kMusicPanel = "LiveSelect/MusicPanel";
constexpr const char* kMarginPanel = "LiveSelect/MarginPanel";
constexpr const char* kTutorialPages = "LiveSelect/TutorialPages";

constexpr Vec2 kSmallPanel{960, 200};
constexpr Vec2 kBigPanel{960, 460};
// A big panel is 460 high and centred on a root 200 high, so it reaches 130 past each end of its
// place in the list; a gap of 140 leaves 10 before the neighbour.
constexpr float kPanelSpacing = 140;  // room for the big presentation over its neighbours' gaps
constexpr Vec2 kMiddle{0.5f, 0.5f};

const engine::Color kPink{0.95f, 0.55f, 0.75f, 1};
const engine::Color kHardRed{0.9f, 0.35f, 0.4f, 1};
const engine::Color kGold{1, 0.82f, 0.3f, 1};
const engine::Color kInk{0.25f, 0.18f, 0.3f, 1};
const engine::Color kSoftInk{0.45f, 0.35f, 0.5f, 1};
const engine::Color kScreen{0.93f, 0.87f, 0.96f, 1};

/* ANIMATION DATA */

// A panel: small, growing, big, shrinking; "InvisbleSelected" jumps to big.
// A second layer keeps the panel transparent until "Start".
std::shared_ptr<const AnimatorController> PanelController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Selected");
    c->AddTrigger("Start");
    c->AddTrigger("InvisbleSelected");
    // These are the names of the two children that MusicPanelTemplate makes; the states and scale
    // curves refer to them by name, so a rename has to be made in both places.
    const std::vector<std::string> parts = {"Small", "Big"};
    auto& base = c->AddLayer("Base Layer");
    ShowOnly(base.AddState("Small", 0.05), parts, {"Small"});
    auto& grow = base.AddState("ToBig", 0.18);
    ShowOnly(grow, parts, {"Big"});
    grow.Curve(AnimatedProperty::Scale, {{0, 0.55f}, {0.7f, 1.04f}, {1, 1}}, "Big");
    auto& big = base.AddState("Big", 0.05);
    ShowOnly(big, parts, {"Big"});
    big.Curve(AnimatedProperty::Scale, {{0, 1}, {1, 1}}, "Big");
    auto& shrink = base.AddState("ToSmall", 0.12);
    ShowOnly(shrink, parts, {"Small"});
    shrink.Curve(AnimatedProperty::Scale, {{0, 1.1f}, {1, 1}}, "Small");
    // Selected is read only in the two resting states. A panel deselected halfway through ToBig
    // finishes growing, reaches Big and shrinks from there, and one selected again during ToSmall
    // grows once it is back in Small.
    base.AddTransition("Small", "ToBig").When("Selected");
    base.AddTransition("ToBig", "Big").AtExitTime();
    base.AddTransition("Big", "ToSmall").When("Selected", engine::AnimatorCondition::Mode::IfNot);
    base.AddTransition("ToSmall", "Small").AtExitTime();
    // The empty source name lets this transition start from whatever state the layer is in.
    // Selected must be true as well, or Big hands on to ToSmall.
    base.AddTransition("", "Big").When("InvisbleSelected");

    // The entry runs in its own layer so that the fade and the change of size go on independently.
    // Nothing leads back from Shown, so a panel fades in once and stays visible.
    auto& entry = c->AddLayer("Entry");
    entry.AddState("Waiting", 1.0, true).Curve(AnimatedProperty::GroupAlpha, {{0, 0}, {1, 0}});
    entry.AddState("In", 0.3).Curve(AnimatedProperty::GroupAlpha, {{0, 0}, {1, 1}});
    entry.AddState("Shown", 1.0, true).Curve(AnimatedProperty::GroupAlpha, {{0, 1}, {1, 1}});
    entry.AddTransition("Waiting", "In").When("Start");
    entry.AddTransition("In", "Shown").AtExitTime();
    return c;
}
const engine::ShippedController kPanelController{"Live/SelectPanel", PanelController};

// The next-song banner: it drops in on "In".
std::shared_ptr<const AnimatorController> BannerController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("In");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Hidden", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 0}, {1, 0}});
    // The banner grows from nothing to 1.15 and settles at its full size. No transition returns to
    // Hidden, so another In trigger after that doesn't replay the entrance.
    base.AddState("In", 0.35).Curve(AnimatedProperty::Scale, {{0, 0}, {0.7f, 1.15f}, {1, 1}});
    base.AddState("Shown", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}, {1, 1}});
    base.AddTransition("Hidden", "In").When("In");
    base.AddTransition("In", "Shown").AtExitTime();
    return c;
}
const engine::ShippedController kBannerController{"Live/NextSongBanner", BannerController};

/* PIECES */

// A label that scrolls when its text is wider than its mask.
TextListScroller* Marquee(SceneObject& parent, const char* name, const LookKit::Layout& layout, int fontSize)
{
    const Vec2 size = layout.size;
    auto* mask = kit.Area(parent, name, layout);
    mask->Owner()->AddComponent<engine::ui::RectMask2D>();
    // Both labels are as wide as the mask and hang from its left edge, so half the width brings
    // them to its middle: 260 for the 520 units of the big panel's song name.
    auto* text = kit.Label(*mask->Owner(), "Text", "", fontSize, {{0, 0.5f}, {size.x / 2, 0}, size}, engine::ui::Text::Anchor::MiddleLeft);
    auto* copy = kit.Label(*mask->Owner(), "Copy", "", fontSize, {{0, 0.5f}, {size.x / 2, 0}, size}, engine::ui::Text::Anchor::MiddleLeft);
    // Song names and parts are shown as they stand.
    text->SetSupportRichText(false);
    copy->SetSupportRichText(false);
    auto* scroller = text->Owner()->AddComponent<TextListScroller>();
    scroller->text = {RefOf(text)};
    scroller->scrollText = {RefOf(copy)};
    return scroller;
}

engine::ui::Toggle* DifficultyToggle(SceneObject& parent, const char* name, const char* caption, Vec2 position,
                                     engine::Color color)
{
    auto* object = kit.Area(parent, name, {kMiddle, position, {200, 84}});
    auto* background = kit.Picture(*object->Owner(), "Background", "", {kMiddle, {0, 0}, {200, 84}}, {0.62f, 0.56f, 0.68f, 1}, true);
    background->SetSprite(Sprite("Live/Select/Toggle", {200, 84}));
    // The check mark is as large as the background and lies on it, so an unset toggle shows grey
    // and a set one its own colour. The caption is made last to stay above both.
    auto* check = kit.Picture(*object->Owner(), "Checkmark", "", {kMiddle, {0, 0}, {200, 84}}, color);
    check->SetSprite(Sprite("Live/Select/Toggle", {200, 84}));
    kit.Label(*object->Owner(), "Label", caption, 34, {kMiddle, {0, 0}, {200, 84}});
    auto* toggle = object->Owner()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(background);
    toggle->SetCheckGraphic(check);
    return toggle;
}

MusicPanel::LiveDifficultySprite DifficultySprites(const char* difficulty)
{
    // A std::string is needed here because a literal and a character pointer can't be joined with
    // +. For "Normal" the names become Live/Select/BalloonNormal, Live/Select/CrownNormal and so
    // on; the order below must follow the members of LiveDifficultySprite, since they are filled
    // by position.
    const std::string d = difficulty;
    return {Sprite("Live/Select/Balloon" + d, {220, 80}), Sprite("Live/Select/Crown" + d, {64, 64}),
            Sprite("Live/Select/FullCombo" + d, {240, 60}), Sprite("Live/Select/FullPerfect" + d, {240, 60})};
}

// The large presentation under `root` (a panel's "Big" child or the top view's panel).
void BuildBigPanel(SceneObject& root, MusicPanel& panel)
{
    // The children are stored straight in the component's big part. The next song's panel gets
    // nothing else, so its small part stays unset.
    auto& big = panel.bigMusicPanel;
    auto* frame = kit.Picture(root, "Frame", "", {kMiddle, {0, 0}, kBigPanel}, {1, 0.97f, 0.99f, 1}, true);
    frame->SetSprite(Sprite("Live/Select/PanelBig", kBigPanel));
    // The jacket covers x from -450 to -170 and the names begin at -110, which keeps 60 units
    // between picture and text.
    big.jacketImage = RefOf(kit.Picture(root, "Jacket", "", {kMiddle, {-310, 45}, {280, 280}}));
    big.musicNameScroller = RefOf(Marquee(root, "MusicName", {kMiddle, {150, 160}, {520, 64}}, 44));
    big.partNameScroller = RefOf(Marquee(root, "PartName", {kMiddle, {150, 102}, {520, 44}}, 28));
    for (auto* scroller : {big.musicNameScroller.Get(), big.partNameScroller.Get()})
        for (auto& t : scroller->text) t->SetColor(kInk);
    big.speechBalloon = RefOf(kit.Picture(root, "SpeechBalloon", "", {kMiddle, {20, 25}, {220, 80}}));
    // The two captions share the balloon's place, so one of them has to be off; Normal is the
    // state the panel starts in, matching the toggle and the balloon's picture set below.
    big.normalText = RefOf(kit.Label(root, "NormalText", "NORMAL", 34, {kMiddle, {20, 25}, {220, 80}})->Owner());
    big.hardText = RefOf(kit.Label(root, "HardText", "HARD", 34, {kMiddle, {20, 25}, {220, 80}})->Owner());
    big.hardText->SetActive(false);
    kit.Label(root, "MaxComboCaption", "MAX COMBO", 26, {kMiddle, {300, 45}, {240, 36}})->SetColor(kSoftInk);
    big.maxCombo = RefOf(kit.Label(root, "MaxCombo", MusicPanel::unPlayedComboStr, 44, {kMiddle, {300, 5}, {240, 56}}));
    big.maxCombo->SetColor(kInk);
    big.crown = RefOf(kit.Picture(root, "Crown", "", {kMiddle, {440, 190}, {56, 56}}));
    big.fullCombo = RefOf(kit.Picture(root, "FullCombo", "", {kMiddle, {150, -72}, {240, 56}}));
    // Both marks sit on the same spot, so at most one of them should be enabled at a time.
    big.fullPerfect = RefOf(kit.Picture(root, "FullPerfect", "", {kMiddle, {150, -72}, {240, 56}}));
    // The marks' words on their pictures (each difficulty's colour).
    for (auto [mark, words] : {std::pair{big.fullCombo.Get(), "FULL COMBO"}, {big.fullPerfect.Get(), "FULL PERFECT"}}) {
        auto* caption = kit.Label(*mark->Owner(), "Caption", words, 30, {kMiddle, {0, 0}, {240, 56}});
        caption->SetSupportRichText(false);
        // Disabling a picture doesn't hide its children, so the caption has its own switch and
        // must be turned on and off together with the mark.
        caption->SetEnabled(false);
    }
    for (auto* mark : {big.crown.Get(), big.fullCombo.Get(), big.fullPerfect.Get()}) mark->SetEnabled(false);
    big.normalToggle = RefOf(DifficultyToggle(root, "NormalToggle", "NORMAL", {40, -165}, kPink));
    big.hardToggle = RefOf(DifficultyToggle(root, "HardToggle", "HARD", {270, -165}, kHardRed));
    // Sets the starting choice without raising the change event, so building a panel doesn't count
    // as the player's choice.
    big.normalToggle->SetIsOnWithoutNotify(true);
    auto* lyrics = Button(root, "LyricsButton", "歌詞", {kMiddle, {-310, -165}, {200, 76}});
    if (auto* image = dynamic_cast<engine::ui::Image*>(lyrics->TargetGraphic())) {
        image->SetSprite(Sprite("Live/Select/LyricsButton", {200, 84}));
        image->SetColor({0.55f, 0.45f, 0.75f, 1});
    }
    big.lyricsButton = RefOf(lyrics);
    big.normal = DifficultySprites("Normal");
    big.hard = DifficultySprites("Hard");
    big.speechBalloon->SetSprite(big.normal.speechBalloon);
}

void BuildSmallPanel(SceneObject& root, MusicPanel& panel)
{
    auto& small = panel.smallMusicPanel;
    auto* frame = kit.Picture(root, "Frame", "", {kMiddle, {0, 0}, kSmallPanel}, {0.96f, 0.92f, 0.97f, 1}, true);
    frame->SetSprite(Sprite("Live/Select/PanelSmall", kSmallPanel));
    small.jacketImage = RefOf(kit.Picture(root, "Jacket", "", {kMiddle, {-385, 0}, {160, 160}}));
    small.musicNameScroller = RefOf(Marquee(root, "MusicName", {kMiddle, {-60, 35}, {480, 60}}, 40));
    small.partNameScroller = RefOf(Marquee(root, "PartName", {kMiddle, {-60, -28}, {480, 44}}, 28));
    for (auto* scroller : {small.musicNameScroller.Get(), small.partNameScroller.Get()})
        for (auto& t : scroller->text) t->SetColor(kInk);
    // Builds one difficulty's column and returns its count and crown through the reference
    // parameters, so both difficulties share one layout.
    auto column = [&](const char* name, const char* caption, float x, engine::Color color, engine::Ref<engine::ui::Text>& combo,
                      engine::Ref<engine::ui::Image>& crown, const char* crownSprite) {
        auto* object = kit.Area(root, name, {kMiddle, {x, 0}, {120, 170}});
        kit.Label(*object->Owner(), "Caption", caption, 24, {kMiddle, {0, 40}, {120, 40}})->SetColor(color);
        combo = RefOf(kit.Label(*object->Owner(), "MaxCombo", MusicPanel::unPlayedComboStr, 38, {kMiddle, {0, -12}, {120, 56}}));
        combo->SetColor(kInk);
        crown = RefOf(kit.Picture(*object->Owner(), "Crown", "", {kMiddle, {0, -62}, {40, 40}}));
        crown->SetSprite(Sprite(crownSprite, {64, 64}));
        crown->SetEnabled(false);
    };
    // Columns 120 wide at 285 and 405 cover 225 to 345 and 345 to 465: they touch without
    // overlapping, end inside the panel's edge at 480 and stay clear of the names, which end at
    // 180.
    column("Normal", "NORMAL", 285, kPink, small.normalMaxCombo, small.normalCrown, "Live/Select/CrownNormal");
    column("Hard", "HARD", 405, kHardRed, small.hardMaxCombo, small.hardCrown, "Live/Select/CrownHard");
}

void MusicPanelTemplate(SceneObject& root)
{
    kit.Place(root.AddComponent<RectTransform>(), {kMiddle, {0, 0}, kSmallPanel});
    // The Entry layer fades the whole panel through this group's alpha; without it the GroupAlpha
    // curve would have nothing to act on.
    root.AddComponent<engine::ui::CanvasGroup>();
    auto* panel = root.AddComponent<MusicPanel>();
    auto* small = engine::ui::CreateStretchedUiObject(root, "Small")->Owner();
    BuildSmallPanel(*small, *panel);
    auto* big = kit.Area(root, "Big", {kMiddle, {0, 0}, kBigPanel});
    BuildBigPanel(*big->Owner(), *panel);
    // Small and Big overlap, so the template starts in the small form and leaves the switch to the
    // animator.
    big->Owner()->SetActive(false);
    // The whole panel selects its song when tapped.
    auto* toggle = root.AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(small->GetComponentInChildren<engine::ui::Image>());
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(kPanelController.Get());
    panel->panelChangedAnimator = RefOf(animator);
}

void MarginTemplate(SceneObject& root)
{
    // No graphic is added: the object is an empty block 960 by 605 that takes up room in the
    // list's layout, as wide as a panel so the column keeps its width.
    kit.Place(root.AddComponent<RectTransform>(), {kMiddle, {0, 0}, {960, 605}});
}

void LyricsWindowTemplate(SceneObject& root)
{
    // The root covers the dialog layer (the stack stretches it); the panel carries the animation.
    kit.Place(root.AddComponent<RectTransform>(), LookKit::kFill);
    auto* window = root.AddComponent<LyricsWindow>();
    auto* panel = kit.Picture(root, "Window", "", {kMiddle, {0, 0}, {960, 1500}}, {1, 0.97f, 0.98f, 1}, true);
    panel->SetSprite(Sprite("Live/Select/LyricsWindow", {960, 1500}));
    auto* p = panel->Owner();
    auto* animator = p->AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.2, 0.2));
    auto* animation = p->AddComponent<CommonWindowAnimation>();
    animation->windowAnimator = RefOf(animator);
    window->windowAnimation = RefOf(animation);
    kit.Label(*p, "Title", "歌詞", 48, {{0.5f, 1}, {0, -70}, {600, 80}})->SetColor({0.3f, 0.2f, 0.35f, 1});
    window->jacketImage = RefOf(kit.Picture(*p, "Jacket", "", {{0.5f, 1}, {0, -260}, {240, 240}}));
    // The lyrics in a scroll view of their own.
    auto* view = kit.Area(*p, "LyricsView", {kMiddle, {0, -170}, {840, 860}});
    view->Owner()->AddComponent<engine::ui::RectMask2D>();
    // Both hang from the view's top: the text grows down with the lyrics.
    constexpr LookKit::Layout kFromTheTop{.anchor = {0.5f, 1}, .size = {800, 860}, .pivot = Vec2{0.5f, 1}};
    auto* content = kit.Area(*view->Owner(), "Content", kFromTheTop);
    auto* text = kit.Label(*content->Owner(), "Lyrics", "", 34, kFromTheTop, {0.25f, 0.18f, 0.3f, 1},
                           engine::ui::Text::Anchor::UpperCenter);
    text->SetRaycastTarget(false);  // drags on the lyrics scroll them
    text->SetSupportRichText(false);  // the lyrics as the song's text holds them
    window->lyrics = RefOf(text);
    auto* scroll = view->Owner()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // A vertical position of 1 is the top and 0 the bottom, so the lyrics open at their first
    // line.
    scroll->SetVerticalNormalizedPosition(1);
    // The text's height drives the content's.
    content->Owner()->AddComponent<engine::ui::VerticalLayoutGroup>()->SetFitsChildren(true);
    window->cancelButton = RefOf(Button(*p, "CancelButton", "とじる", {{0.5f, 0}, {0, 110}, {360, 110}}));
}

void TutorialPagesTemplate(SceneObject& root)
{
    root.AddComponent<RectTransform>()->Stretch();
    auto* info = root.AddComponent<TutorialInfo>();
    info->tutorialName = "ライブ";
    const char* texts[] = {"ここはライブ選択。\n次のライブと、これまでのライブから\n曲を選べます。",
                           "パネルをタップするか、リストを\nスクロールして曲を選びましょう。\nNORMAL と HARD も選べます。",
                           "「ライブスタート」で\nライブが始まります！"};
    int i = 0;
    for (const char* text : texts) {
        auto* page = engine::ui::CreateStretchedUiObject(root, "Page" + std::to_string(i++))->Owner();
        kit.Label(*page, "Text", text, 34, {kMiddle, {0, 0}, {760, 400}})->SetColor({0.3f, 0.2f, 0.35f, 1});
        // The pages are stored in the order of the texts, Page0 to Page2; a text added to the
        // array above becomes a further page without other changes.
        info->pages.emplace_back(page);
    }
}

void RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kTutorialPages, TutorialPagesTemplate);
    templates.Register(kMusicPanel, MusicPanelTemplate);
    templates.Register(kMarginPanel, MarginTemplate);
    templates.Register(kLyricsWindowTemplate, LyricsWindowTemplate);
}

/* THE SCENE */

void BuildScene(engine::Scene& scene)
{
    // Under the menu frame (its header, footer and dialogs draw over the screen).
    auto* canvas = engine::ui::CreateRootCanvas(scene, "LiveSelectCanvas", MenuRoot::kMenuLayerSortingOrder - 10);
    auto* ui = canvas->Owner();
    // The background is a child of the canvas and not of the safe area, so it also fills the
    // strips that the safe area leaves out.
    kit.Picture(*ui, "Background", "", LookKit::kFill, kScreen, true);
    // The reference for the safe area's size: the canvas's lower-left corner.
    auto* leftDown = kit.Area(*ui, "LeftDownAnchor", {.anchor = {0, 0}, .pivot = Vec2{0, 0}});
    auto* safe = engine::ui::CreateStretchedUiObject(*ui, "SafeArea");
    safe->Owner()->AddComponent<SafeAreaRect>();

    // The past songs: a scroll view 180 units clear of the safe area's top and bottom.
    constexpr LookKit::Layout kClearOfTheBars{.anchor = {0, 0}, .size = {0, -360}, .stretchTo = Vec2{1, 1}};
    auto* pastView = kit.Area(*safe->Owner(), "Past", kClearOfTheBars);
    pastView->Owner()->AddComponent<engine::ui::RectMask2D>();
    auto* hit = pastView->Owner()->AddComponent<engine::ui::Image>();  // drags anywhere in the view
    // The picture is invisible but takes touches; without it a drag that begins in the 140-unit
    // gap between two panels would find nothing to hit.
    hit->SetColor({0, 0, 0, 0});
    hit->SetRaycastTarget(true);
    // The content starts with no height and the layout group grows it with its panels. Its pivot
    // at the top makes it grow downwards, so the first song stays in place.
    auto* content = kit.Area(*pastView->Owner(), "Content", {.anchor = {0.5f, 1}, .size = {960, 0}, .pivot = Vec2{0.5f, 1}});
    auto* layout = content->Owner()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->SetSpacing(kPanelSpacing);
    layout->SetFitsChildren(true);
    auto* scroll = pastView->Owner()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetInertia(true);  // a flick glides on
    // The selected panel's sparkle for a full combo or a full perfect (the
    // panel's own mark says which).
    auto* normalParticle = kit.Label(*pastView->Owner(), "NormalFullComboParticle", "★　★　★", 38, {kMiddle, {0, 265}, {600, 60}});
    // The sparkle hangs from the view and not from the scrolling content, so it stays put while
    // the list moves. It covers 235 to 295 above the middle, just over the top edge, at 230, of a
    // big panel centred there.
    normalParticle->SetColor(kGold);
    normalParticle->Owner()->SetActive(false);
    auto* hardParticle = kit.Label(*pastView->Owner(), "HardFullComboParticle", "★　★　★", 38, {kMiddle, {0, 265}, {600, 60}});
    hardParticle->SetColor({1, 0.5f, 0.45f, 1});
    hardParticle->Owner()->SetActive(false);
    // The list without a song yet.
    auto* noPast = engine::ui::CreateStretchedUiObject(*pastView->Owner(), "NoPastLives")->Owner();
    kit.Label(*noPast, "Message", "これまでのライブはまだありません", 44, {kMiddle, {0, 120}, {900, 80}})->SetColor(kInk);
    kit.Label(*noPast, "Hint", "ライブをクリアすると\nここに曲がならびます", 34, {kMiddle, {0, 10}, {900, 120}})->SetColor(kSoftInk);
    auto* backToTop = Button(*noPast, "BackToTopButton", "NEXT LIVE にもどる", {kMiddle, {0, -150}, {520, 110}});
    // The way back to the next song sits inside this object, so the message and its button come
    // and go together.
    noPast->SetActive(false);

    // The next song, over the list until the past button is pressed.
    auto* topView = kit.Area(*safe->Owner(), "Top", kClearOfTheBars);
    auto* cover = topView->Owner()->AddComponent<engine::ui::Image>();
    cover->SetColor(kScreen);
    // The cover has the list's exact area and takes the touches, so the list beneath is neither
    // seen nor scrolled while this view is up.
    cover->SetRaycastTarget(true);
    auto* banner = kit.Picture(*topView->Owner(), "NextLive", "", {kMiddle, {0, 360}, {600, 110}}, kPink);
    banner->SetSprite(Sprite("Live/Select/NextBanner", {600, 110}));
    kit.Label(*banner->Owner(), "Text", "NEXT LIVE", 56, {kMiddle, {0, 0}, {600, 110}});
    auto* bannerAnimator = banner->Owner()->AddComponent<engine::Animator>();
    bannerAnimator->SetController(kBannerController.Get());
    // From the top the banner covers 415 to 305, the panel 270 to -190 and the button -245 to
    // -355, which leaves gaps of 35 and 55.
    auto* topPanelRoot = kit.Area(*topView->Owner(), "TopMusicPanel", {kMiddle, {0, 40}, kBigPanel});
    auto* topPanel = topPanelRoot->Owner()->AddComponent<MusicPanel>();
    BuildBigPanel(*topPanelRoot->Owner(), *topPanel);
    // The next song is played on Normal: its Hard toggle is only shown.
    topPanel->bigMusicPanel.hardToggle->SetInteractable(false);
    auto* pastButton = Button(*topView->Owner(), "PastButton", "これまでのライブ", {kMiddle, {0, -300}, {520, 110}});

    // The button belongs to the safe area and not to either view, so it stays when the two are
    // switched. It covers 220 to 360 above the bottom edge and so lies over the lower end of the
    // list, which starts at 180; being made last, it is drawn on top.
    auto* play = Button(*safe->Owner(), "PlayButton", "ライブスタート", {{0.5f, 0}, {0, 290}, {480, 140}});

    // The controllers.
    auto* object = scene.CreateObject("LiveSelect");
    // The components refer to each other, LiveSelect to MusicPanelControl and back among them, so
    // they are created first and wired together afterwards.
    auto* live = object->AddComponent<Live>();
    auto* select = object->AddComponent<LiveSelect>();
    auto* data = object->AddComponent<LiveSelectData>();
    auto* control = object->AddComponent<MusicPanelControl>();
    auto* tapSelect = object->AddComponent<MusicSelectToggle>();
    auto* group = object->AddComponent<engine::ui::ToggleGroup>();
    auto* preview = object->AddComponent<LiveSelectPreview>();
    auto* lyrics = object->AddComponent<Lyrics>();
    auto* playerObject = scene.CreateObject("PreviewPlayer");
    // LiveSelectPreviewPlayer looks for the loop on its own object in Start, so the two must share
    // this one; no reference is set for it below.
    playerObject->AddComponent<AudioABLoop>();
    auto* player = playerObject->AddComponent<LiveSelectPreviewPlayer>();

    const auto sounds = engine::Application::StreamingAssetsPath() / "sounds";
    select->live = RefOf(live);
    select->playButton = RefOf(play);
    select->canvas = RefOf(canvas);
    select->drawLiveSelect = RefOf(control);
    select->musicSelectToggle = RefOf(tapSelect);
    select->nextLive = RefOf(bannerAnimator);
    select->liveSelectPreview = RefOf(preview);
    select->liveSelectData = RefOf(data);
    select->lyrics = RefOf(lyrics);
    select->liveSelectCommonSound = LiveSounds::LoadSelectCommonSound(sounds);
    select->enterVoiceClips = LiveSounds::LoadSelectVoices(sounds);
    select->tutorialTemplate.key = kTutorialPages;
    data->live = RefOf(live);
    control->leftDownAnchorRectTransform = RefOf(leftDown);
    control->past = RefOf(pastView->Owner());
    control->top = RefOf(topView->Owner());
    // The control gets a key and a parent for the panels; the scene itself holds no list panel,
    // since the songs come from the server's reply.
    control->musicPanel.key = kMusicPanel;
    control->parent = RefOf(content->Owner());
    control->topMusicPanel = RefOf(topPanel);
    control->pastButton = RefOf(pastButton);
    control->liveSelect = RefOf(select);
    control->liveSelectData = RefOf(data);
    control->marginPanel.key = kMarginPanel;
    control->content = RefOf(content);
    control->scrollRect = RefOf(scroll);
    control->verticalLayoutGroup = RefOf(layout);
    control->normalFullComboParticle = RefOf(normalParticle->Owner());
    control->hardFullComboParticle = RefOf(hardParticle->Owner());
    control->noPastLives = RefOf(noPast);
    control->backToTopButton = RefOf(backToTop);
    // The control gets the same two constants as the panel template, so its sums agree with the
    // real panels; change the sizes at the constants and not here.
    control->smallMusicPanelSize = kSmallPanel;
    control->largeMusicPanelSize = kBigPanel;
    tapSelect->content = RefOf(content->Owner());
    tapSelect->toggleGroup = RefOf(group);
    tapSelect->musicPanelControl = RefOf(control);
    tapSelect->liveSelectData = RefOf(data);
    preview->live = RefOf(live);
    preview->previewPlayer = RefOf(player);
    // The preview's Start subscribes to the control's SelectPanelChanged through this reference
    // and skips that step when it is unset, so without this line browsing would start no preview.
    preview->musicPanelControl = RefOf(control);
    lyrics->live = RefOf(live);
    lyrics->liveSelectData = RefOf(data);
    lyrics->musicPanelControl = RefOf(control);
    lyrics->lryiceWindow = kLyricsWindowTemplate;
}

}  // namespace

void RegisterSelect(engine::SceneManager& scenes)
{
    // The templates go in before the scene, so the keys that BuildScene hands out can be resolved
    // by the time the scene is opened.
    RegisterTemplates(engine::assets::ObjectTemplates::Shared());
    scenes.Register(kLiveSelectScenePath, BuildScene);
}

}  // namespace LiveScenes
