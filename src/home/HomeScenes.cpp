/*
 * Builds the home screen, the room and the edit screen as scene objects in code, with no scene
 * data to load. Register gives the scene manager one builder for each of three scene paths, and
 * Groups pairs the room's path with either the home or the interior scene. A builder creates the
 * objects, adds their components and then connects them through Ref fields, so a component finds
 * its partners set when it starts. Repeated parts such as list cells, banners and tutorial pages
 * are registered once as templates and named by key. Sounds come from the Common hub, and their
 * fields stay as they are when there is no hub.
 */
#include "home/HomeScenes.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebView.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/NoticeDialog.h"
#include "frame/SceneTransition.h"
#include "frame/TutorialWindow.h"
#include "home/HashTagGroup.h"
#include "home/Home.h"
#include "home/HomeAnimations.h"
#include "home/HomeUIController.h"
#if TN_DEBUG_TOOLS
#include "home/debug/InteriorDebug.h"
#endif
#include "home/InteriorAssets.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorCreator.h"
#include "home/InteriorEditCells.h"
#include "home/InteriorRoomRangeDefines.h"
#include "home/InteriorUIController.h"
#include "home/InteriorWindows.h"
#include "live/NewLiveDialog.h"
#include "shop/FanrankUpDialog.h"
#include "shop/FollowerUIController.h"
#include "shop/MissionDialog.h"
#include "shop/PresentBoxDialog.h"
#include "shop/RewardWindows.h"
#include "shop/WeatherReportDialog.h"
#include "story/MiravoTimeUIController.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/LookKit.h"
#include "ui/audio/SoundAssets.h"

namespace HomeScenes {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

constexpr int kHomeCanvasOrder = 1;      // over the room, under the menu frame
constexpr int kInteriorCanvasOrder = 2;  // the edit screen

const engine::Color kPanel{0.98f, 0.95f, 0.9f, 0.92f};
constexpr engine::Color kInk{0.3f, 0.22f, 0.2f, 1};
const engine::Color kAccent{0.95f, 0.55f, 0.6f, 1};

/* ------------------------------------------------------------ the look */

std::shared_ptr<const engine::ui::Sprite> HomeSprite(std::string_view key, Vec2 size) { return Interior::RoomSprite(key, size); }

// The home's parts hang by their anchor point; its pictures take touches; its
// windows are the room's.
constexpr LookKit::Kit kit{{.ink = kInk,
                            .pivot = LookKit::Pivot::AtAnchor,
                            .sprite = HomeSprite,
                            .pictureRaycast = true,
                            .captionSize = 34,
                            .window = {.frameKey = "Common/WindowFrame", .controller = InteriorWindowAnimation}}};

// Null without a hub, so the scenes can also be built on their own. The callers test the result
// and otherwise leave the sound fields untouched.
const CommonButtonSounds* HubButtonSounds()
{
    auto* hub = Common::Instance();
    return hub ? hub->ButtonSounds() : nullptr;
}

// Called for the room's camera and again for Home, as the two live in different scenes and are
// built separately.
std::shared_ptr<HomeBgms> LoadBgms() { return LoadHomeBgms(engine::Application::StreamingAssetsPath() / "sounds"); }

// The greetings of the home screen: one voice a cat.
std::shared_ptr<const RandomAudioClips> LoadGreetings()
{
    auto voices = std::make_shared<RandomAudioClips>();
    const auto folder = engine::Application::StreamingAssetsPath() / "sounds";
    // Looks for voice_home_enter_0.wav to voice_home_enter_4.wav. A clip that does not load is
    // left out, so the list may be shorter than five or empty, and a place in it is not a cat's
    // number.
    for (int cat = 0; cat < 5; ++cat)
        if (auto clip = LoadClip(folder, ("voice_home_enter_" + std::to_string(cat) + ".wav").c_str()))
            voices->clips.push_back(std::move(clip));
    return voices;
}


/* ------------------------------------------------------------ templates */

template <typename Cell>
void BuildCell(SceneObject& root)
{
    // One layout serves the item cell and the three paper cells. A type used as Cell must
    // therefore have the fields filled in below, from actionButton to noticeIcon.
    kit.Place(root.AddComponent<RectTransform>(), {.size = {200, 260}});
    auto* background = root.AddComponent<engine::ui::Image>();
    background->SetSprite(Interior::RoomSprite("Interior/Cell", {200, 260}));
    auto* button = root.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(background);
    auto* cell = root.AddComponent<Cell>();
    cell->actionButton = Ref<engine::ui::Button>(button);
    auto* thumbnail = engine::ui::CreateImage(root, "Thumbnail");
    kit.Place(thumbnail->GetRectTransform(), {{0.5f, 1}, {0, -10}, {170, 170}});
    // The thumbnail covers much of the cell; without this it would take the tap meant for the
    // button behind it.
    thumbnail->SetRaycastTarget(false);
    cell->thumbnailImage = Ref<engine::ui::Image>(thumbnail);
    // Holds the count, the slash and the maximum under one object, so the cell can reach the three
    // through numRoot.
    auto* numRoot = kit.Area(root, "NumRoot", {{0, 0}, {10, 10}, {180, 40}})->Owner();
    cell->numRoot = Ref<SceneObject>(numRoot);
    cell->numText = Ref<engine::ui::Text>(kit.Label(*numRoot, "Num", "0", 28, {{0, 0.5f}, {0, 0}, {80, 40}}));
    kit.Label(*numRoot, "Slash", "/", 28, {{0.5f, 0.5f}, {0, 0}, {20, 40}});
    cell->maxNumText = Ref<engine::ui::Text>(kit.Label(*numRoot, "MaxNum", "0", 28, {{1, 0.5f}, {0, 0}, {80, 40}}));
    cell->costText = Ref<engine::ui::Text>(kit.Label(root, "Cost", "0", 26, {{1, 1}, {-8, -8}, {70, 36}}, kAccent));
    auto* remove = kit.Label(root, "RemoveText", "はずす", 28, {{0.5f, 0}, {0, 14}, {180, 40}});
    cell->removeText = Ref<SceneObject>(remove->Owner());
    auto* notice = kit.Picture(root, "NoticeIcon", "Home/NoticeMark", {{0, 1}, {6, -6}, {44, 44}}, {1, 0.3f, 0.3f, 1});
    notice->SetRaycastTarget(false);
    // Here the whole object is switched off. The badges of the edit screen's tabs work
    // differently: their object stays active and the image is disabled.
    notice->Owner()->SetActive(false);
    cell->noticeIcon = Ref<engine::ui::Image>(notice);
}

void RegisterUiTemplates()
{
    auto& templates = engine::assets::ObjectTemplates::Shared();
    // BuildHome and BuildHomeRoom both run this function, and scenes can be built more than once,
    // so a key already present is skipped. The first builder under a key stays; a second one with
    // the same key would be dropped without a sign.
    auto once = [&](const char* key, engine::assets::ObjectTemplates::Builder builder) {
        if (!templates.Contains(key)) templates.Register(key, std::move(builder));
    };
    once(kStockItemCell, BuildCell<InteriorItemContentMenuItem>);
    once(kFloorPaperCell, BuildCell<FloorPaperContentMenuItem>);
    once(kWallPaperCell, BuildCell<WallPaperContentMenuItem>);
    once(kCeilPaperCell, BuildCell<CeilPaperContentMenuItem>);
    once(kHashTagToggle, [](SceneObject& root) {
        kit.Place(root.AddComponent<RectTransform>(), {{0, 1}, {0, 0}, {200, 72}});  // the tag list lays them out
        auto* base = root.AddComponent<engine::ui::Image>();
        auto* toggle = root.AddComponent<engine::ui::Toggle>();
        toggle->SetTargetGraphic(base);
        auto* ui = root.AddComponent<ToggleHashTagUI>();
        ui->toggle = Ref<engine::ui::Toggle>(toggle);
        ui->baseImage = Ref<engine::ui::Image>(base);
        ui->disableBaseSprite = Interior::RoomSprite("Interior/Toggle", {200, 72});
        // On and off share one sprite, so the base shows the state by its colour: ink when off,
        // accent when on.
        ui->enableBaseSprite = ui->disableBaseSprite;
        ui->disableColor = kInk;
        ui->enableColor = kAccent;
        auto* mark = engine::ui::CreateImage(root, "Mark");
        kit.Place(mark->GetRectTransform(), {{0, 0.5f}, {10, 0}, {40, 40}});
        mark->SetRaycastTarget(false);
        ui->markImage = Ref<engine::ui::Image>(mark);
        ui->enableMarkSprite = Interior::RoomSprite("Interior/ToggleMark", {40, 40});
        auto* label = kit.Label(root, "TagText", "", 30, LookKit::kFill, engine::Color::White());
        label->SetRaycastTarget(false);  // the toggle takes the tap
        ui->tagText = Ref<engine::ui::Text>(label);
    });
    once(kHashTagChip, [](SceneObject& root) {
        kit.Place(root.AddComponent<RectTransform>(), {.size = {180, 60}});
        auto* image = root.AddComponent<engine::ui::Image>();
        image->SetColor(kAccent);
        // The whole chip is the button: a tap anywhere on it reaches disableButton.
        auto* button = root.AddComponent<engine::ui::Button>();
        button->SetTargetGraphic(image);
        auto* chip = root.AddComponent<EnableHashTagUIController>();
        chip->disableButton = Ref<engine::ui::Button>(button);
        auto* label = kit.Label(root, "TagText", "", 26, LookKit::kFill, engine::Color::White());
        label->SetRaycastTarget(false);  // the chip takes the tap
        chip->tagText = Ref<engine::ui::Text>(label);
    });
    // Makes a builder for a set of tutorial pages. The builder is kept and run later, so it copies
    // the texts; the name is copied only as a pointer and must be a string literal or live as
    // long.
    auto pages = [](const char* name, std::vector<std::string> texts) {
        return [name, texts](SceneObject& root) {
            kit.Place(root.AddComponent<RectTransform>(), LookKit::kFill);
            auto* info = root.AddComponent<TutorialInfo>();
            info->tutorialName = name;
            // The pages keep the order of the texts: two texts give Page0 and Page1. A further
            // page needs only another string in the list.
            for (size_t i = 0; i < texts.size(); ++i) {
                auto* page = engine::ui::CreateStretchedUiObject(root, "Page" + std::to_string(i))->Owner();
                kit.Label(*page, "Text", texts[i], 34, {{0.5f, 0.5f}, {0, 0}, {760, 400}});
                info->pages.emplace_back(page);
            }
        };
    };
    once(kHomeTutorialPages, pages("ホーム", {"ここはホーム。\n猫たちがお部屋で過ごしています。",
                                             "「インテリア」から\nお部屋の模様替えができます。"}));
    once(kInteriorTutorialPages, pages("インテリア", {"リストのアイテムをタップすると\nお部屋に置けます。",
                                                     "置いたアイテムはドラッグで動かせます。\n「決定」で保存しましょう。"}));
    once(kBannerImage, [](SceneObject& root) {
        // As large as the carousel's 600 by 200 window, so one banner fills it. A change here has
        // to be made in BuildHome too.
        kit.Place(root.AddComponent<RectTransform>(), {{0, 0.5f}, {0, 0}, {600, 200}});
        root.AddComponent<engine::ui::Image>()->SetSprite(Interior::RoomSprite("Home/BannerFrame", {600, 200}));
    });
    once(kPageIcon, [](SceneObject& root) {
        kit.Place(root.AddComponent<RectTransform>(), {.size = {28, 28}});
        auto* icon = root.AddComponent<engine::ui::Image>();
        icon->SetRaycastTarget(false);
    });
}

/* ------------------------------------------------------------ the room */

struct Rig {
    // Both components sit on the RoomCamera object and belong to the scene; the struct only
    // carries them to BuildHomeRoom, which needs them for the wiring.
    InteriorCameraController* camera;
    engine::Camera* lens;
};

// The camera and its five pivots are siblings below CameraRig, so their local positions and
// rotations are in the same space and the camera can take over a pivot's values directly.
Rig BuildCamera(engine::Scene& scene)
{
    auto* rig = scene.CreateObject("CameraRig");
    auto* cameraObject = rig->CreateChild("RoomCamera");
    auto* lens = cameraObject->AddComponent<engine::Camera>();
    lens->fieldOfView = 40;
    lens->depth = -10;
    lens->cullingMask = ~(1u << 5);  // everything but the UI layer
    auto* camera = cameraObject->AddComponent<InteriorCameraController>();
    struct PivotSpec {
        const char* name;
        Vec3 position;
        float pitch;
    };
    const PivotSpec pivots[] = {
        // Edit mode looks down more: its menu covers the lower part of the screen.
        {"NormalPivot", {0, 6.5f, -17}, 8},     {"EditPivot", {0, 10, -14}, 30},
        {"EditFloorPivot", {0, 16, -8}, 55},    {"EditWallPivot", {0, 6, -10}, 0},
        {"EditCeilPivot", {0, 4, -8}, -30},
    };
    // Runs parallel to pivots[]: the fourth row, EditWallPivot, goes to editWallCameraPivot. The
    // loop counts the rows of pivots[], so a new row there needs its entry here at the same place,
    // or the loop reads past the end.
    Ref<SceneObject>* slots[] = {&camera->normalCameraPivot, &camera->editCameraPivot, &camera->editFloorCameraPivot,
                                 &camera->editWallCameraPivot, &camera->editCeilCameraPivot};
    for (size_t i = 0; i < std::size(pivots); ++i) {
        auto* pivot = rig->CreateChild(pivots[i].name);
        pivot->GetTransform().localPosition = pivots[i].position;
        // The pitch is in degrees and positive looks down: 55 for the floor, 0 straight at the
        // wall, -30 up at the ceiling.
        pivot->GetTransform().localRotation = engine::Quat::Euler({pivots[i].pitch, 0, 0});
        *slots[i] = Ref<SceneObject>(pivot);
    }
    // Puts the camera at NormalPivot from the start, so the first picture does not depend on a
    // move having run.
    cameraObject->GetTransform().localPosition = pivots[0].position;
    cameraObject->GetTransform().localRotation = engine::Quat::Euler({pivots[0].pitch, 0, 0});
    // Ease in and out: smooth at both ends of the move.
    camera->moveCurve = [](float t) { return t * t * (3 - 2 * t); };
    camera->homeBgms = LoadBgms();
    // The key is registered by RegisterUiTemplates, which BuildHomeRoom calls before it builds the
    // camera.
    camera->tutorialTemplate.key = kInteriorTutorialPages;
    if (auto* sounds = HubButtonSounds()) camera->grabSoundInfo = sounds->pushButtonSe;
    return {camera, lens};
}

// The search tab of the place menu `m`: the tag button, the AND toggle, the
// chosen tags, and the folding panel of all tags over the menu.
void BuildSearchTab(SceneObject& m, SceneObject& root, InteriorUIController* ui)
{
    // Lies at the same height, -118, as the three rows of sub tabs, so it and they have to be
    // shown one at a time.
    auto* search = kit.Area(m, "SearchTab", {{0.5f, 1}, {0, -118}, {1040, 100}});
    ui->searchTab = Ref<SceneObject>(search->Owner());
    auto* tags = search->Owner()->AddComponent<HashTagGroup>();
    // The link goes both ways: the group knows the screen's controller from here, and the
    // controller gets the group on the last line.
    tags->interiorUIController = Ref<InteriorUIController>(ui);
    tags->windowToggleButton = Ref<engine::ui::Button>(
        kit.Press(*search->Owner(), "TagButton", "Interior/Tab", "#タグ", {{0, 0.5f}, {0, 0}, {200, 80}}));
    auto* andToggleObject = kit.Area(*search->Owner(), "AndToggle", {{1, 0.5f}, {0, 0}, {200, 80}})->Owner();
    auto* andBack = andToggleObject->AddComponent<engine::ui::Image>();
    andBack->SetColor({0.85f, 0.8f, 0.78f, 1});
    auto* andToggle = andToggleObject->AddComponent<engine::ui::Toggle>();
    andToggle->SetTargetGraphic(andBack);
    tags->andSearchToggle = Ref<engine::ui::Toggle>(andToggle);
    // The handle starts on the right of the 200-wide toggle, from 20 to 80 off its centre, while
    // the caption's box ends at 10, so the two do not overlap.
    auto* handle = kit.Picture(*andToggleObject, "Handle", "Interior/ToggleMark", {{0.5f, 0.5f}, {50, 0}, {60, 60}}, kAccent);
    handle->SetRaycastTarget(false);
    tags->andToggleHandleImage = Ref<engine::ui::Image>(handle);
    kit.Label(*andToggleObject, "Caption", "AND", 26, {{0.5f, 0.5f}, {-40, 0}, {100, 60}});
    // The row is 1040 wide and the buttons at its ends take 200 each, which leaves 640; the 560
    // for the chips keeps 40 free on either side.
    auto* chips = kit.Area(*search->Owner(), "Chips", {{0.5f, 0.5f}, {0, 0}, {560, 70}});
    chips->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(10);
    tags->subTabRoot = Ref<SceneObject>(chips->Owner());
    tags->enableHashTagTemplate.key = kHashTagChip;
    tags->toggleTagUIBase.key = kHashTagToggle;
    // A child of the screen and not of the place menu, so that it can lie over the menu's upper
    // edge: the menu is 760 tall and the panel starts at 770. Switching the menu's object off does
    // not hide the panel.
    auto* fold = kit.Area(root, "TagPanel", {{0.5f, 0}, {0, 770}, {1040, 120}});
    auto* foldImage = fold->Owner()->AddComponent<engine::ui::Image>();
    foldImage->SetColor(kPanel);
    tags->toggleButtonRoot = Ref<RectTransform>(fold);
    // By these numbers four 200-wide toggles fit in a row: 4 * 200 + 3 * 16 + 40 = 888 of 1040,
    // while five would need 1104. One 72-tall row with its padding takes 112 of the panel's 120.
    tags->padding = {20, 20, 20, 20};
    tags->spacing = {16, 16};
    auto* panelAnimator = fold->Owner()->AddComponent<engine::Animator>();
    // The panel opens and closes with the controller the windows use, though it is not a window
    // itself.
    panelAnimator->SetController(InteriorWindowAnimation());
    tags->animator = Ref<engine::Animator>(panelAnimator);
    ui->hashTagGroup = Ref<HashTagGroup>(tags);
}

// The edit screen's windows, lying inactive until they open.
void BuildEditWindows(SceneObject& root, InteriorUIController* ui)
{
    auto* windows = engine::ui::CreateStretchedUiObject(root, "Windows")->Owner();
    using R = InteriorDialogResult;
    // Each button pairs a caption with the result it gives: いいえ gives No, はい gives Yes. The
    // message is left empty here.
    ui->cancelReturnWindow = Ref<InteriorWindow>(kit.TextWindow<InteriorWindow, InteriorDialogButton, R>(
        *windows, "CancelReturnWindow", InteriorUIController::kTitle, "", {{"いいえ", R::No}, {"はい", R::Yes}}));
    ui->editCompleteWindow = Ref<InteriorWindow>(kit.TextWindow<InteriorWindow, InteriorDialogButton, R>(
        *windows, "EditCompleteWindow", InteriorUIController::kTitle, "", {{"キャンセル", R::No}, {"保存する", R::Yes}}));
    // Kept in a local variable, like the next window, because its sound is set further down. Its
    // single OK button answers Yes.
    auto* error = kit.TextWindow<InteriorErrorWindow, InteriorDialogButton, R>(
        *windows, "InteriorErrorWindow", InteriorUIController::kTitle,
        "家具が重なっています。\n重ならないように置いてください。", {{"OK", R::Yes}});
    auto* over = kit.TextWindow<CostOverWindow, InteriorDialogButton, R>(
        *windows, "CostOverWindow", InteriorUIController::kTitle, "コストが上限を超えています。", {{"OK", R::Yes}});
    auto* overCost = kit.Area(*over->Owner(), "Cost", {{0.5f, 0.5f}, {0, -60}, {320, 60}});
    auto* overCostUI = overCost->Owner()->AddComponent<InteriorCostUI>();
    overCostUI->currentCost = Ref<engine::ui::Text>(kit.Label(*overCost->Owner(), "Current", "0", 40, {{0, 0.5f}, {0, 0}, {140, 60}}));
    overCostUI->maxCost = Ref<engine::ui::Text>(kit.Label(*overCost->Owner(), "Max", "0", 40, {{1, 0.5f}, {0, 0}, {140, 60}}));
    overCostUI->defaultColor = kInk;
    over->costUI = Ref<InteriorCostUI>(overCostUI);
    // Needs both the hub and its window sounds; without either, the two windows keep the sound
    // fields they were made with.
    if (auto* hub = Common::Instance(); hub && hub->WindowSounds()) {
        error->errorSoundInfo = hub->WindowSounds()->errorWindowSe;
        over->errorSoundInfo = hub->WindowSounds()->errorWindowSe;
    }
    ui->interiorErrorWindow = Ref<InteriorErrorWindow>(error);
    ui->costOverWindow = Ref<CostOverWindow>(over);
}

// Builds the canvas of the edit screen and fills its controller from top to bottom of the screen.
// The controller's interiorCreator is not set here but by BuildHomeRoom, which has both ends.
InteriorUIController* BuildEditScreen(engine::Scene& scene, engine::Camera* lens)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "InteriorCanvas", kInteriorCanvasOrder);
    auto& root = *canvas->Owner();
    auto* ui = root.AddComponent<InteriorUIController>();
    // The lens comes from BuildCamera, which therefore has to run before this function.
    ui->worldCamera = Ref<engine::Camera>(lens);

    // The selection menu over the edited item.
    auto* select = kit.Area(root, "SelectUI", {{0.5f, 0.5f}, {0, 0}, {420, 140}});
    ui->selectUIRoot = Ref<RectTransform>(select);
    ui->commitButton = Ref<engine::ui::Button>(kit.Press(*select->Owner(), "CommitButton", "Interior/CommitButton", "OK",
                                                     {{0, 0.5f}, {0, 0}, {120, 120}}));
    // The first is the picture the button already has. It is kept next to the NG picture so that
    // the controller can change to that one and back.
    ui->commitButtonSprite = Interior::RoomSprite("Interior/CommitButton", {120, 120});
    ui->commitNGSprite = Interior::RoomSprite("Interior/CommitNG", {120, 120});
    // Sits between the two buttons: in the 420-wide bar they cover 0 to 120 and 300 to 420, the
    // handle 160 to 260.
    ui->movePivotUIObject = Ref<SceneObject>(
        kit.Picture(*select->Owner(), "MoveHandle", "Interior/MoveHandle", {{0.5f, 0.5f}, {0, 0}, {100, 100}})->Owner());
    ui->stockButton = Ref<engine::ui::Button>(
        kit.Press(*select->Owner(), "StockButton", "Interior/StockButton", "しまう", {{1, 0.5f}, {0, 0}, {120, 120}}));

    ui->returnMenuButton = Ref<engine::ui::Button>(
        kit.Press(root, "ReturnButton", "Interior/ReturnButton", "もどる", {{0, 1}, {30, -60}, {200, 100}}));
    ui->enterMenuButton = Ref<engine::ui::Button>(
        kit.Press(root, "EnterButton", "Interior/EnterButton", "決定", {{1, 1}, {-30, -60}, {200, 100}}));

    // The area tabs, under the two buttons.
    auto* areaTabs = kit.Area(root, "AreaTabs", {{0.5f, 1}, {0, -190}, {1000, 90}});
    areaTabs->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(16);
    auto* areaGroup = areaTabs->Owner()->AddComponent<TabButtonGroup>();
    {
        // One tab is built, with index 0 and no caption. Its text is a label of its own, because
        // AreaTabButton needs a reference to write the area's name through.
        auto* tab = kit.Press(*areaTabs->Owner(), "AreaTab", "Interior/Tab", "", {{0.5f, 0.5f}, {0, 0}, {240, 90}});
        auto* area = tab->Owner()->AddComponent<AreaTabButton>();
        auto* label = kit.Label(*tab->Owner(), "Label", "", 34, {{0.5f, 0.5f}, {0, 0}, {240, 90}});
        area->text = Ref<engine::ui::Text>(label);
        area->SetIndex(0);
        areaGroup->tabButtons.emplace_back(area);
    }
    ui->areaTabButtonGroup = Ref<TabButtonGroup>(areaGroup);

    // The place menu: tabs, the stock list and the cost at the bottom.
    auto* menu = kit.Area(root, "PlaceMenu", {{0.5f, 0}, {0, 0}, {1080, 760}});
    auto* panel = menu->Owner()->AddComponent<engine::ui::Image>();
    panel->SetSprite(Interior::RoomSprite("Interior/Panel", {1080, 760}));
    panel->SetColor(kPanel);
    ui->placeMenuRoot = Ref<SceneObject>(menu->Owner());
    auto& m = *menu->Owner();

    // Makes one row of tabs and returns its group. The tabs are added in the order of the
    // captions, so a caption's place is also the tab's place in tabButtons.
    auto tabRow = [&](const char* name, float y, std::vector<std::string> captions, bool notice, bool search) {
        auto* row = kit.Area(m, name, {{0.5f, 1}, {0, y}, {1040, 90}});
        row->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(12);
        auto* group = row->Owner()->AddComponent<TabButtonGroup>();
        if (auto* sounds = HubButtonSounds()) group->tabChangeSound = sounds->tabButtonSe;
        for (size_t i = 0; i < captions.size(); ++i) {
            auto* button = kit.Press(*row->Owner(), ("Tab" + std::to_string(i)).c_str(), "Interior/Tab", captions[i],
                                 {{0.5f, 0.5f}, {0, 0}, {240, 90}});
            TabButtonBase* tab = nullptr;
            // Tested before `notice` because the main row sets both flags. With four captions,
            // tabs 0 to 2 get a badge, and the last, at i = 3, becomes the search tab without one.
            if (search && i + 1 == captions.size()) {
                tab = button->Owner()->AddComponent<SearchTabButton>();
            } else if (notice) {
                auto* withNotice = button->Owner()->AddComponent<TabButtonWithNoticeIcon>();
                auto* mark = kit.Picture(*button->Owner(), "NoticeIcon", "Home/NoticeMark", {{1, 1}, {0, 0}, {36, 36}},
                                     {1, 0.3f, 0.3f, 1});
                mark->SetRaycastTarget(false);
                mark->SetEnabled(false);  // the badge is the image's enabled state
                withNotice->noticeIcon = Ref<engine::ui::Image>(mark);
                tab = withNotice;
            } else {
                tab = button->Owner()->AddComponent<TabButtonBase>();
            }
            group->tabButtons.emplace_back(tab);
        }
        return group;
    };
    ui->mainTabButtonGroup = Ref<TabButtonGroup>(tabRow("MainTabs", -16, {"床", "壁", "天井", "検索"}, true, true));
    // In the order of the main tabs: floor, wall, ceiling. The search tab has no row here, since
    // the SearchTab area takes its place. The three rows lie on the same spot, so one at a time
    // may be visible.
    ui->subTypeGroups = {
        Ref<TabButtonGroup>(tabRow("SubTabs0", -118, {"すべて", "家具", "ラグ", "床紙"}, true, false)),
        Ref<TabButtonGroup>(tabRow("SubTabs1", -118, {"すべて", "壁かけ", "壁紙"}, true, false)),
        Ref<TabButtonGroup>(tabRow("SubTabs2", -118, {"すべて", "照明", "天井紙"}, true, false)),
    };

    // The stock list.
    auto* list = kit.Area(m, "StockList", {{0.5f, 1}, {0, -226}, {1040, 290}});
    auto* scroll = list->Owner()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetVertical(false);
    // Cuts off the cells that reach beyond the list while it scrolls.
    list->Owner()->AddComponent<engine::ui::RectMask2D>();
    // Starts with width 0 and gets its real width from the cells through SetFitsChildren below.
    auto* content = kit.Area(*list->Owner(), "Content", {{0, 0.5f}, {0, 0}, {0, 270}});
    auto* cells = content->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    cells->SetSpacing(14);
    cells->SetChildAlignment(engine::ui::LayoutGroup::Alignment::Start);
    // With 10 at both ends and 14 between cells, four cells take 20 + 800 + 42 = 862 of the list's
    // 1040. Five take 1076, so from then on there is something to scroll.
    cells->SetPadding(10, 10);
    cells->SetFitsChildren(true);
    scroll->SetContent(content);
    ui->interiorItemScrollRect = Ref<engine::ui::ScrollRect>(scroll);
    // The four cells look alike but carry different components, so items and the three kinds of
    // paper each need their own key.
    ui->stockItemTemplate.key = kStockItemCell;
    ui->floorPaperItemTemplate.key = kFloorPaperCell;
    ui->wallPaperItemTemplate.key = kWallPaperCell;
    ui->ceilPaperItemTemplate.key = kCeilPaperCell;

    // Called once the menu exists: the tab row goes into the menu, the folding panel beside it
    // below the canvas root.
    BuildSearchTab(m, root, ui);

    auto* cost = kit.Area(m, "Cost", {{1, 0}, {-30, 24}, {320, 60}});
    auto* costUI = cost->Owner()->AddComponent<InteriorCostUI>();
    kit.Label(*cost->Owner(), "Caption", "コスト", 28, {{0, 0.5f}, {0, 0}, {100, 50}});
    costUI->currentCost = Ref<engine::ui::Text>(kit.Label(*cost->Owner(), "Current", "0", 34, {{0.5f, 0.5f}, {20, 0}, {100, 50}}));
    kit.Label(*cost->Owner(), "Slash", "/", 34, {{0.5f, 0.5f}, {80, 0}, {30, 50}});
    costUI->maxCost = Ref<engine::ui::Text>(kit.Label(*cost->Owner(), "Max", "0", 34, {{1, 0.5f}, {0, 0}, {100, 50}}));
    // The same ink the kit writes its labels in, so the number in its default colour matches the
    // caption next to it.
    costUI->defaultColor = kInk;
    ui->costUI = Ref<InteriorCostUI>(costUI);

#if TN_DEBUG_TOOLS
    // Built only where TN_DEBUG_TOOLS is on; the include at the top depends on the same switch.
    BuildInteriorDebugPanel(m, root);
#endif

    // Comes after the menu and the tag panel, so the windows are the last child of the canvas and
    // lie over both.
    BuildEditWindows(root, ui);
    if (auto* sounds = HubButtonSounds()) {
        // Placing an item sounds like a Yes button, putting it away like a No button.
        ui->placeSoundInfo = sounds->yesButtonSe;
        ui->storageSoundInfo = sounds->noButtonSe;
    }
    return ui;
}

// Builds the room scene, which also holds the cats, the camera and the whole edit screen. The
// order matters: templates first, then the parts, then the references between them once both ends
// exist.
void BuildHomeRoom(engine::Scene& scene)
{
    Interior::RegisterInteriorAssets();
    RegisterUiTemplates();

    auto* room = scene.CreateObject("Room");
    auto* creator = room->AddComponent<InteriorCreator>();
    creator->interiorObjectBaseTemplate.key = Interior::kInteriorObjectTemplate;
    creator->areaBaseObj.key = Interior::kAreaTemplate;
    creator->partitionTemplate.key = Interior::kPartitionTemplate;
    // Areas, partitions and placed items get separate parents, so one kind can be cleared or
    // searched without touching the others.
    creator->areaParent = Ref<SceneObject>(room->CreateChild("Areas"));
    creator->partitionRoot = Ref<SceneObject>(room->CreateChild("Partitions"));
    creator->interiorObjectsRoot = Ref<SceneObject>(room->CreateChild("InteriorObjects"));
    auto* surface = room->CreateChild("NavMesh")->AddComponent<engine::nav::NavMeshSurface>();
    // Centre and size together span x from -15 to 15, y from -0.5 to 3.5 and z from -3 to 11.2.
    // Floor outside this box gets no walkable surface, so a larger room needs a larger box.
    surface->center = {0, 1.5f, 4.1f};
    surface->size = {30, 4, 14.2f};
    // Paths keep this distance from walls and furniture, so a gap narrower than 0.8 is closed to
    // the cats.
    surface->agentRadius = 0.4f;
    surface->agentHeight = 1.0f;
    creator->navMeshSurface = Ref<engine::nav::NavMeshSurface>(surface);

    // The cats have a root of their own beside the room. The camera gets that root as well as the
    // manager, as two separate references.
    auto* characters = scene.CreateObject("CharacterRoot");
    auto* roster = characters->CreateChild("Cats")->AddComponent<InteriorCatManager>();
    roster->catAssets = Interior::CatAssetKeys();

    // Before the edit screen, which needs the lens.
    Rig rig = BuildCamera(scene);
    auto* ui = BuildEditScreen(scene, rig.lens);

    // The parts refer to one another in circles: creator and edit screen both ways, camera and cat
    // manager both ways. None could be given its partners while it was being created, so the links
    // are made here at the end.
    creator->interiorUIController = Ref<InteriorUIController>(ui);
    ui->interiorCreator = Ref<InteriorCreator>(creator);
    rig.camera->interiorUIController = Ref<InteriorUIController>(ui);
    rig.camera->interiorCreator = Ref<InteriorCreator>(creator);
    rig.camera->characterRoot = Ref<SceneObject>(characters);
    rig.camera->interiorCatManager = Ref<InteriorCatManager>(roster);
    roster->interiorCameraController = Ref<InteriorCameraController>(rig.camera);
}

/* ------------------------------------------------------------ the home screen */


void BuildHome(engine::Scene& scene)
{
    // Must come first, because this function makes a banner and a page icon from their templates
    // itself. The room's builder may have registered them already, which does no harm.
    RegisterUiTemplates();
    auto* canvas = engine::ui::CreateRootCanvas(scene, "HomeCanvas", kHomeCanvasOrder);
    auto& root = *canvas->Owner();
    // Home and its button controller sit on an object outside the canvas, so hiding or fading the
    // canvas leaves the object they run on alone.
    auto* homeObject = scene.CreateObject("Home");
    auto* home = homeObject->AddComponent<Home>();
    home->canvas = Ref<engine::ui::Canvas>(canvas);
    home->homeBgms = LoadBgms();
    home->enterVoiceClips = LoadGreetings();
    home->tutorialTemplate.key = kHomeTutorialPages;
    auto* buttons = homeObject->AddComponent<HomeUIController>();
    if (auto* sounds = HubButtonSounds()) buttons->pushButtonSoundInfo = sounds->pushButtonSe;

    // The four buttons down the right side, each with its mark.
    struct Side {
        // A row names, by pointers to members, the field of HomeUIController that takes the button
        // and the field of Home that takes the mark, so one loop can fill both. A null mark, as
        // for the weather button, means no mark is made.
        const char* name;
        const char* key;
        const char* caption;
        Ref<engine::ui::Button> HomeUIController::*button;
        Ref<engine::ui::Image> Home::*mark;
    };
    const Side side[] = {
        {"PresentBoxButton", "Home/PresentBoxButton", "プレゼント", &HomeUIController::presentBoxButton, &Home::presentNoticeIcon},
        {"NoticeButton", "Home/NoticeButton", "お知らせ", &HomeUIController::noticeButton, &Home::notificateNoticeIcon},
        {"MissionButton", "Home/MissionButton", "ミッション", &HomeUIController::missionButton, &Home::missionNoticeIcon},
        {"WeatherReportButton", "Home/WeatherReportButton", "天気", &HomeUIController::weatherReportButton, nullptr},
    };
    for (size_t i = 0; i < std::size(side); ++i) {
        // Gives -330, -520, -710 and -900. The step of 190 leaves 50 below a 140-tall button: 34
        // for the caption that hangs under it and 16 of free space.
        float y = -330 - static_cast<float>(i) * 190;
        auto* button = kit.Press(root, side[i].name, side[i].key, "", {{1, 1}, {-30, y}, {140, 140}});
        kit.Label(*button->Owner(), "Caption", side[i].caption, 24, {{0.5f, 0}, {0, -34}, {180, 34}});
        buttons->*side[i].button = Ref<engine::ui::Button>(button);
        if (side[i].mark) {
            auto* mark = kit.Picture(*button->Owner(), "NoticeIcon", "Home/NoticeMark", {{1, 1}, {0, 0}, {44, 44}},
                                 {1, 0.3f, 0.3f, 1});
            mark->SetRaycastTarget(false);
            // Hidden from the start; the button stays unmarked until this object is activated.
            mark->Owner()->SetActive(false);
            home->*side[i].mark = Ref<engine::ui::Image>(mark);
        }
        // HomeUIController needs the present mark as well. It can be copied only after the line
        // above has set Home's field, which is why this stands at the end of the pass.
        if (side[i].mark == &Home::presentNoticeIcon) buttons->presentNoticeIcon = home->presentNoticeIcon;
    }

    // The followers and the countdown, top left.
    auto* followers = kit.Area(root, "Followers", {{0, 1}, {30, -300}, {360, 100}});
    auto* followerBack = followers->Owner()->AddComponent<engine::ui::Image>();
    followerBack->SetColor(kPanel);
    auto* followerUI = followers->Owner()->AddComponent<FollowerUIController>();
    followers->Owner()->AddComponent<engine::ui::PointerEventTrigger>();
    kit.Label(*followers->Owner(), "Caption", "フォロワー", 26, {{0, 1}, {14, -6}, {200, 36}});
    followerUI->followerNum = Ref<engine::ui::Text>(kit.Label(*followers->Owner(), "FollowerNum", "0", 40, {{1, 0}, {-14, 8}, {220, 56}}));
    auto* fluct = kit.Area(*followers->Owner(), "Fluct", {{1, 1}, {0, 40}, {200, 40}})->Owner();
    // The animator sits on the object around the text, and its curves scale that object. The text
    // shrinks and grows with it, while its wording can change at any time.
    auto* fluctAnimator = fluct->AddComponent<engine::Animator>();
    fluctAnimator->SetController(Interior::FollowerFluctAnimation());
    followerUI->fluctAnimator = Ref<engine::Animator>(fluctAnimator);
    followerUI->fluctValueText = Ref<engine::ui::Text>(kit.Label(*fluct, "Value", "", 28, {{0.5f, 0.5f}, {0, 0}, {200, 40}}, kAccent));
    // Hangs below the panel: 56 tall and 60 down, it leaves a gap of 4.
    auto* pop = kit.Area(*followers->Owner(), "ExactPop", {{0.5f, 0}, {0, -60}, {300, 56}})->Owner();
    auto* popAnimator = pop->AddComponent<engine::Animator>();
    popAnimator->SetController(Interior::FollowerPopAnimation());
    followerUI->exactNumPopAnimator = Ref<engine::Animator>(popAnimator);
    followerUI->exactNumText = Ref<engine::ui::Text>(kit.Label(*pop, "Exact", "", 30, {{0.5f, 0.5f}, {0, 0}, {300, 56}}));
    home->followerUIController = Ref<FollowerUIController>(followerUI);

    // The followers' panel starts at -300 and is 100 tall, so this begins 20 below it.
    auto* countdown = kit.Area(root, "MiravoTime", {{0, 1}, {30, -420}, {360, 70}})->Owner();
    auto* countdownUI = countdown->AddComponent<MiravoTimeUIController>();
    countdownUI->miravoTimeText = Ref<engine::ui::Text>(kit.Label(*countdown, "Time", "", 34, {{0.5f, 0.5f}, {0, 0}, {360, 70}}));
    home->miravoTimeUIController = Ref<MiravoTimeUIController>(countdownUI);

    // The banner carousel, bottom left above the footer.
    auto* carouselParent = kit.Area(root, "Banners", {{0, 0}, {30, 420}, {600, 250}});
    auto* carousel = kit.Area(*carouselParent->Owner(), "Carousel", {{0, 1}, {0, 0}, {600, 200}});
    // Almost invisible, but still a picture, so a drag has something to touch even where no banner
    // lies.
    carousel->Owner()->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0.01f});
    carousel->Owner()->AddComponent<engine::ui::RectMask2D>();
    auto* bannerScroll = carousel->Owner()->AddComponent<engine::ui::ScrollRect>();
    bannerScroll->SetVertical(false);
    auto* bannerContent = kit.Area(*carousel->Owner(), "Content", {{0, 0.5f}, {0, 0}, {600, 200}});
    auto* bannerRow = bannerContent->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    bannerRow->SetChildAlignment(engine::ui::LayoutGroup::Alignment::Start);
    bannerRow->SetFitsChildren(true);
    bannerScroll->SetContent(bannerContent);
    // The first banner is made here, and the controller also gets the template key for making
    // more. Should nothing come back, the reference is left null instead of being read.
    auto* firstBanner = engine::assets::ObjectTemplates::Shared().Instantiate(kBannerImage, *bannerContent->Owner());
    auto* bannerUI = carousel->Owner()->AddComponent<HomeBannerUIController>();
    bannerUI->bannerImage = Ref<engine::ui::Image>(firstBanner ? firstBanner->GetComponent<engine::ui::Image>() : nullptr);
    bannerUI->bannerImageTemplate.key = kBannerImage;
    auto* icons = kit.Area(*carouselParent->Owner(), "PageIcons", {{0.5f, 0}, {0, 0}, {600, 36}});
    icons->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(12);
    // Made like the first banner: one icon now, the key for the others.
    auto* firstIcon = engine::assets::ObjectTemplates::Shared().Instantiate(kPageIcon, *icons->Owner());
    bannerUI->pageIcon = Ref<engine::ui::Image>(firstIcon ? firstIcon->GetComponent<engine::ui::Image>() : nullptr);
    bannerUI->pageIconTemplate.key = kPageIcon;
    bannerUI->pageOnSprite = Interior::RoomSprite("Home/PageOn", {28, 28});
    bannerUI->pageOffSprite = Interior::RoomSprite("Home/PageOff", {28, 28});
    home->homeBannerUIController = Ref<HomeBannerUIController>(bannerUI);

    // The way into the edit mode.
    auto* interior = kit.Press(root, "InteriorButton", "Home/InteriorButton", "インテリア", {{1, 0}, {-30, 260}, {240, 120}});
    auto* transition = interior->Owner()->AddComponent<SceneTransition>();
    // The name of a group in Groups() below, not a scene path; the two strings have to stay the
    // same.
    transition->nextLevel = "Interior";
    // The click handler holds a Ref and asks it on each click, so a click after the component is
    // gone does nothing. A plain pointer would be left dangling.
    Ref<SceneTransition> transitionRef(transition);
    interior->OnClick().Add([transitionRef] {
        if (auto* t = transitionRef.Get()) t->Next();
    });

    // The windows of the pop-up chain.
    auto* windows = engine::ui::CreateStretchedUiObject(root, "Windows")->Owner();
    using OK = CommonOKDialogResult;
    auto* fanrank = kit.TextWindow<FanrankUpDialog, FanrankUpDialogButton, OK>(
        *windows, "FanrankUpDialog", "ファンランクアップ！", "", {{"OK", OK::OK}});
    // The rank is a large text of its own; the window's ordinary message stays empty.
    fanrank->fanrankNumText = Ref<engine::ui::Text>(kit.Label(*fanrank->Owner(), "Rank", "", 80, {{0.5f, 0.5f}, {0, 20}, {400, 120}}, kAccent));
    home->fanrankUpDialog = Ref<FanrankUpDialog>(fanrank);

    auto* upgrade = kit.TextWindow<RoomUpgradeDialog, RoomUpgradeDialogButton, OK>(
        *windows, "RoomUpgradeDialog", "お部屋が広くなりました", "", {{"OK", OK::OK}});
    // One of two layouts in the same place: this one tells of more rooms and a higher cost limit,
    // CostUpgrade of the limit alone. As they overlap, one of them has to be hidden.
    auto* roomLayout = kit.Area(*upgrade->Owner(), "RoomUpgrade", {{0.5f, 0.5f}, {0, 30}, {780, 220}})->Owner();
    upgrade->roomUpgradeRoot = Ref<SceneObject>(roomLayout);
    upgrade->roomUpgradeText = Ref<engine::ui::Text>(kit.Label(*roomLayout, "Rooms", "ルーム数 {0} → {1}", 36, {{0.5f, 1}, {0, 0}, {780, 80}}));
    // The cost line exists once in each layout, and both go into this list, so a new limit has to
    // be written to both entries. {0} and {1} stand for the values before and after the arrow.
    upgrade->costUpgradeTexts.emplace_back(kit.Label(*roomLayout, "Cost", "コスト上限 {0} → {1}", 36, {{0.5f, 0}, {0, 0}, {780, 80}}));
    auto* costLayout = kit.Area(*upgrade->Owner(), "CostUpgrade", {{0.5f, 0.5f}, {0, 30}, {780, 220}})->Owner();
    upgrade->costUpgradeRoot = Ref<SceneObject>(costLayout);
    upgrade->costUpgradeTexts.emplace_back(kit.Label(*costLayout, "Cost", "コスト上限 {0} → {1}", 36, {{0.5f, 0.5f}, {0, 0}, {780, 80}}));
    home->roomUpgradeDialog = Ref<RoomUpgradeDialog>(upgrade);

    home->newProductsDialog = Ref<NewProductsDialog>(kit.TextWindow<NewProductsDialog, NewProductsDialogButton, OK>(
        *windows, "NewProductsDialog", "新商品", "ショップに新しい商品が入りました！", {{"OK", OK::OK}}));

    // Given a size of its own, because a picture has to fit in above the text.
    auto* newLive = kit.TextWindow<NewLiveDialog, NewLiveDialogButton, OK>(*windows, "NewLiveDialog", "新曲解放！", "",
                                                                       {{"OK", OK::OK}}, {860, 720});
    auto* jacket = engine::ui::CreateImage(*newLive->Owner(), "Jacket");
    kit.Place(jacket->GetRectTransform(), {{0.5f, 0.5f}, {0, 90}, {240, 240}});
    newLive->jacketImage = Ref<engine::ui::Image>(jacket);
    // TextWindow made this text; here it is moved down to clear the jacket, whose lower edge is at
    // 90 - 120 = -30.
    newLive->descriptionText->GetRectTransform()->SetAnchoredPosition({0, -110});
    home->newLiveDialog = Ref<NewLiveDialog>(newLive);

    // This window answers with a plain number instead of an enum; its one button gives 0.
    auto* notice = kit.TextWindow<NoticeDialog, NoticeDialogButton, int>(*windows, "NoticeDialog", "お知らせ", "",
                                                                      {{"とじる", 0}}, {960, 1300});
    // Reaches from -480 to 520 in a window that spans -650 to 650, leaving 130 above for the title
    // and 170 below for the button.
    auto* viewRect = kit.Area(*notice->Owner(), "WebView", {{0.5f, 0.5f}, {0, 20}, {880, 1000}});
    notice->webView = Ref<engine::WebView>(viewRect->Owner()->AddComponent<engine::WebView>());
    notice->webViewRectTransform = Ref<RectTransform>(viewRect);
    // One window serves three users: Home's pop-up chain, the notice button and the banners. A
    // change to it shows in all three.
    home->noticeDialog = Ref<NoticeDialog>(notice);
    buttons->noticeDialog = Ref<NoticeDialog>(notice);
    bannerUI->noticeDialog = Ref<NoticeDialog>(notice);

    // The reward windows and the weather report.
    buttons->presentBoxDialog = Ref<PresentBoxDialog>(Shop::BuildPresentBoxDialog(*windows));
    // One mission window for the mission button and the banners.
    auto* missions = Shop::BuildMissionDialog(*windows);
    buttons->missionDialog = Ref<MissionDialog>(missions);
    bannerUI->missionDialog = Ref<MissionDialog>(missions);
    // Shared by the weather button and Home's pop-up chain.
    auto* weather = Shop::BuildWeatherReportDialog(*windows);
    buttons->weatherReportDialog = Ref<WeatherReportDialog>(weather);
    home->weatherReportDialog = Ref<WeatherReportDialog>(weather);
}

// The scene needs nothing but this object: the edit screen and the room come from the room scene,
// which its group brings along.
void BuildInterior(engine::Scene& scene) { scene.CreateObject("Interior"); }

}  // namespace

// Both groups contain the room scene next to their own, which gives the home screen and the edit
// mode the same room, cats and camera. These names are what a scene change asks for, as in the
// Interior button's nextLevel.
std::vector<Utilities::SceneGroup> Groups()
{
    using Utilities::SceneRef;
    return {
        {"Home", {SceneRef{kHomeScenePath, "", false}, SceneRef{kHomeRoomScenePath, "", false}}},
        {"Interior", {SceneRef{kInteriorScenePath, "", false}, SceneRef{kHomeRoomScenePath, "", false}}},
    };
}

// Only stores the builders; nothing is built until a scene is loaded. It has to run before either
// group is asked for, and a path added to Groups needs its builder here.
void Register(engine::SceneManager& scenes)
{
    scenes.Register(kHomeRoomScenePath, BuildHomeRoom);
    scenes.Register(kHomeScenePath, BuildHome);
    scenes.Register(kInteriorScenePath, BuildInterior);
}

}  // namespace HomeScenes
