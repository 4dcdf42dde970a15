// The rhythm game's debug screens (debug builds): the play scene's overlay,
// made from its template, and the debug song select scene.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/debug/DebugMenu.h"
#include "frame/debug/DebugWidgets.h"
#include "live/LiveManager.h"
#include "live/LiveSceneParts.h"
#include "live/LiveScenes.h"
#include "live/LiveSelectPreview.h"
#include "live/debug/DebugLiveSelect.h"
#include "live/debug/LiveDebug.h"
#include "ui/audio/AudioABLoop.h"

namespace LiveDebugTools {
namespace {

using namespace LiveScenes::parts;
using engine::SceneObject;
using engine::Vec2;
using engine::ui::RectTransform;

// Over the stage, under the pause window and the result panel.
constexpr int kOverlayCanvasOrder = LiveScenes::kPlayCanvasOrder + 1;
// The overlay takes the single step right above the play canvas, and the build stops if that step
// would reach the front order, because the debug controls could then cover what has to lie over
// them.
static_assert(kOverlayCanvasOrder < LiveScenes::kPlayFrontOrder);
constexpr const char* kDebugSongList = "Live/Debug/LiveLevel";
// Anchor at the middle of the parent's left edge: x offsets count from that edge and y offsets
// from half height, so the panel's top at 290 lies above the middle.
const Vec2 kLeft{0, 0.5f};
const engine::Color kPanel{0, 0, 0, 0.35f};

// A small check box with its caption, the check shown while on.
engine::ui::Toggle* SmallToggle(SceneObject& parent, const char* name, const char* caption, Vec2 position)
{
    auto* object = kit.Area(parent, name, {kLeft, position, {220, 64}});
    // The whole row answers a touch, the caption too.
    auto* hit = object->Owner()->AddComponent<engine::ui::Image>();
    // Alpha 0 keeps this image unseen; it is there only so that a touch beside the box still has
    // something to hit.
    hit->SetColor({0, 0, 0, 0});
    hit->SetRaycastTarget(true);
    // Ground and check share one position, so with centred pivots the 36 wide check leaves a rim
    // of 10 around it on the 56 wide ground.
    auto* ground = kit.Picture(*object->Owner(), "Ground", "", {{0, 0.5f}, {32, 0}, {56, 56}}, {0.85f, 0.85f, 0.9f, 1}, true);
    auto* check = kit.Picture(*object->Owner(), "Check", "", {{0, 0.5f}, {32, 0}, {36, 36}}, {0.9f, 0.3f, 0.5f, 1});
    kit.Label(*object->Owner(), "Caption", caption, 28, {{0, 0.5f}, {140, 0}, {150, 60}}, engine::ui::Text::Anchor::MiddleLeft);
    auto* toggle = object->Owner()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(ground);
    toggle->SetCheckGraphic(check);
    // Every toggle starts off, and silently, so building the row does not count as a change made
    // by the user.
    toggle->SetIsOnWithoutNotify(false);
    return toggle;
}

// The position is an offset from the middle of the parent's left edge, as for SmallToggle, so both
// kinds of row share one set of coordinates in the panel.
engine::ui::Button* SmallButton(SceneObject& parent, const char* name, const char* caption, Vec2 position)
{
    return Button(parent, name, caption, {kLeft, position, {220, 70}});
}

// Fills the root object that ObjectTemplates hands in. The canvas and panel come first, then the
// LiveDebug component on the root, whose references are filled as each widget is made. A widget
// added to LiveDebug therefore has to be created and assigned here as well.
void OverlayTemplate(SceneObject& root)
{
    kit.Place(root.AddComponent<RectTransform>(), LookKit::kFill);
    auto* canvas = root.AddComponent<engine::ui::Canvas>();
    canvas->SetSortingOrder(kOverlayCanvasOrder);
    // A column from the top of the panel: what a play has no use for is hidden
    // and leaves no gap.
    auto* panel = kit.Area(root, "Panel", {.anchor = kLeft, .offset = {130, 290}, .size = {250, 820}, .pivot = Vec2{0.5f, 1}});
    panel->Owner()->AddComponent<engine::ui::Image>()->SetColor(kPanel);
    auto* column = panel->Owner()->AddComponent<engine::ui::VerticalLayoutGroup>();
    // With everything shown, 4 buttons of 70, 4 toggles of 64, 3 labels of 50 and 10 gaps of 6
    // make 746. Padding of 14 at both ends brings that to 774, which fits the panel's 820; another
    // button with its gap would need 850 and a taller panel.
    column->SetSpacing(6);
    column->SetChildAlignment(engine::ui::LayoutGroup::Alignment::Start);
    column->SetPadding(14, 14);
    column->SetFitsChildren(true);
    auto& p = *panel->Owner();
    auto* debug = root.AddComponent<LiveDebug>();
    debug->canvas = RefOf(canvas);
    debug->startButton = RefOf(SmallButton(p, "StartButton", "開始", {125, 355}));
    debug->finishButton = RefOf(SmallButton(p, "FinishButton", "終了", {125, 275}));
    debug->exitButton = RefOf(SmallButton(p, "ExitButton", "戻る", {125, 195}));
    debug->skipButton = RefOf(SmallButton(p, "SkipButton", "スキップ", {125, 115}));
    debug->autoToggle = RefOf(SmallToggle(p, "AutoToggle", "オート", {125, 40}));
    debug->designatedResultToggle = RefOf(SmallToggle(p, "DesignatedResultToggle", "結果指定", {125, -30}));
    debug->successToggle = RefOf(SmallToggle(p, "SuccessToggle", "成功", {125, -100}));
    debug->failedToggle = RefOf(SmallToggle(p, "FailedToggle", "失敗", {125, -170}));
    // The three judgement labels are children of the panel and so take part in its column.
    debug->perfectText = RefOf(kit.Label(p, "PerfectText", "", 28, {kLeft, {125, -240}, {230, 50}}));
    debug->goodText = RefOf(kit.Label(p, "GoodText", "", 28, {kLeft, {125, -290}, {230, 50}}));
    debug->badText = RefOf(kit.Label(p, "BadText", "", 28, {kLeft, {125, -340}, {230, 50}}));
    // Parented to the root instead of the panel, so the column neither moves it nor counts its
    // height. It hangs from the top left corner of the screen.
    debug->text = RefOf(kit.Label(root, "ClockText", "", 24, {{0, 1}, {300, -420}, {560, 260}}, engine::ui::Text::Anchor::UpperLeft));
    // Only the three judgement labels get the pale yellow; the clock text keeps the colour the kit
    // gave it.
    for (auto* t : {debug->perfectText.Get(), debug->goodText.Get(), debug->badText.Get()}) t->SetColor({1, 1, 0.8f, 1});
    debug->createLevelData = RefOf(root.AddComponent<CreateLiveLevelData>());
    debug->autoInput = RefOf(root.AddComponent<LiveAutoInput>());
    // The checker and LiveDebug refer to each other, so both directions are set here, once both
    // components exist on the root.
    auto* checker = root.AddComponent<NoteJudgementCheker>();
    checker->liveDebug = RefOf(debug);
    debug->noteJudgementCheker = RefOf(checker);
}

/* THE DEBUG SONG SELECT */

void BuildDebugLiveSelect(engine::Scene& scene)
{
    // The widgets are built before the components that use them, because the components at the end
    // take references to finished widgets.
    auto* canvas = engine::ui::CreateRootCanvas(scene, "DebugLiveSelectCanvas", 0);
    auto* ui = canvas->Owner();
    engine::ui::CreateStretchedUiObject(*ui, "Background")->Owner()->AddComponent<engine::ui::Image>()->SetColor({0.2f, 0.2f, 0.26f, 1});
    auto* column = kit.Area(*ui, "Column", {{0.5f, 0.5f}, {0, 0}, {1000, 1700}});
    column->Owner()->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(30);
    auto& c = *column->Owner();
    DebugWidgets::Label(c, "Title", "ライブ選択（デバッグ）", {900, 90});
    // Only a size is given, since the column decides the position.
    auto* jacket = kit.Picture(c, "Jaket", "", {.size = {360, 360}}, engine::Color::White(), true);
    // Created without entries: the dropdown goes to the select component below together with the
    // path of the song list.
    auto* songs = DebugWidgets::Choice(c, "LiveData", {});
    // The dropdown's value is the index in this list, so NORMAL is 0 and HARD is 1; reordering the
    // entries changes what a stored or compared value means.
    auto* difficulty = DebugWidgets::Choice(c, "DifficultyLevel", {"NORMAL", "HARD"});
    auto* live = DebugWidgets::Button(c, "LiveButton", "ライブ");
    auto* lyrics = DebugWidgets::Button(c, "LyricsButton", "歌詞");
    DebugWidgets::Label(c, "BufferCaption", "DSP バッファ", {600, 60});
    // The preselection further down goes by index, so 1024 has to stay the third entry or that
    // number must change with the list.
    auto* buffer = DebugWidgets::Choice(c, "DspBufferSize", {"256", "512", "1024", "2048", "4096"});
    auto* back = DebugWidgets::Button(c, "BackButton", "デバッグメニューへ");
    // The one button that gets its action here; the live and lyrics buttons are handed to the
    // select component instead.
    back->OnClick().Add([] { Common::LoadScene("DebugMenu", true, true); });

    auto* object = scene.CreateObject("DebugLiveSelect");
    auto* select = object->AddComponent<DebugLiveSelect>();
    // Shares the object with the select component, which receives a reference to it below; the
    // window itself is named by its template.
    auto* lyricsWindow = object->AddComponent<DebugLyrics>();
    lyricsWindow->lryiceWindow = LiveScenes::kLyricsWindowTemplate;
    auto* dsp = object->AddComponent<DebugDspBufferSize>();
    dsp->dropdown = RefOf(buffer);
    // Set without notifying, so that opening the screen does not by itself act as a new choice of
    // buffer size.
    buffer->SetValueWithoutNotify(2);  // 1024, the output's default
    auto* playerObject = scene.CreateObject("PreviewPlayer");
    // The preview gets an object of its own, and the loop component is already in place there when
    // the player component is added.
    playerObject->AddComponent<AudioABLoop>();
    auto* player = playerObject->AddComponent<LiveSelectPreviewPlayer>();
    select->debugLyrics = RefOf(lyricsWindow);
    select->previewPlayer = RefOf(player);
    select->levelData = kDebugSongList;
    select->liveDataDropdown = RefOf(songs);
    select->difficultyLevelDropdown = RefOf(difficulty);
    select->canvas = RefOf(canvas);
    select->liveButton = RefOf(live);
    select->lyricsButton = RefOf(lyrics);
    select->jaket = RefOf(jacket);
}

}  // namespace

// Only hands over the two build functions, the overlay under its template name and the song select
// under its scene path.
void Register(engine::SceneManager& scenes)
{
    engine::assets::ObjectTemplates::Shared().Register(kOverlayTemplate, OverlayTemplate);
    scenes.Register(DebugMenu::kDebugLiveSelectScenePath, BuildDebugLiveSelect);
}

void AddOverlay(engine::Scene& scene)
{
    // Works whether or not Register ran before: the template is added only when its name is still
    // free, so repeated calls do not register it twice.
    if (!engine::assets::ObjectTemplates::Shared().Contains(kOverlayTemplate))
        engine::assets::ObjectTemplates::Shared().Register(kOverlayTemplate, OverlayTemplate);
    // The copy gets a fixed name in place of the one it was made with, so it can be recognised
    // among the scene's objects.
    engine::assets::ObjectTemplates::Shared().Instantiate(kOverlayTemplate, scene)->SetName("LiveDebug");
}

}  // namespace LiveDebugTools
