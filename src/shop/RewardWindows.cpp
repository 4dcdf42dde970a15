/*
 * Builds the present box, mission and weather report windows as trees of scene objects, and hands
 * the finished parts to the public fields of the window classes. Each builder makes a root and a
 * panel, adds the window component to the root, then creates labels, rows, buttons, sprites and
 * sounds in turn. Row helpers are called once per index and return the row component with its
 * references set. Position in a list is what ties tabs, rows, buttons, sounds and sprites
 * together, so the order of the entries matters. Animation curves find their targets by child
 * name, so object names must agree with the names in the controllers.
 */
#include "shop/RewardWindows.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "shop/MissionDialog.h"
#include "shop/PresentBoxDialog.h"
#include "shop/ShopLook.h"
#include "shop/WeatherReportDialog.h"
#include "ui/PageControlUI.h"
#include "ui/TabButtons.h"
#include "ui/TextListScroller.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/audio/SoundAssets.h"
#if TN_DEBUG_TOOLS
#include "engine/ui/InputField.h"
#include "shop/debug/WeatherDebugController.h"
#endif

namespace Shop {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using namespace Look;
namespace ui = engine::ui;

/* ------------------------------------------------------------ present box */

PresentBoxItemUI* PresentRow(SceneObject& parent, int index)
{
    // Rows step down by 214 and are 200 high, which leaves a gap of 14: row 0 sits at 0, row 2 at
    // -428. A change of the row height needs the same change in the step.
    auto* rect = kit.Area(parent, "Row" + std::to_string(index), {{0.5f, 1}, {0, -214.0f * static_cast<float>(index)}, {900, 200}});
    auto* object = rect->Owner();
    auto* bg = object->AddComponent<ui::Image>();
    bg->SetSprite(engine::assets::ShippedSprite("Shop/PresentBox/Row"));
    auto* row = object->AddComponent<PresentBoxItemUI>();
    row->iconImage = Ref<ui::Image>(kit.Picture(*object, "Icon", "", {{0, 0.5f}, {24, 0}, {150, 150}}));
    // The name sits under its own mask of 470 by 60, so a long name that scrolls is cut at the
    // mask's edge and does not run into the count, which starts at 676, ten units past the mask's
    // end at 196 + 470 = 666.
    auto* mask = kit.Area(*object, "NameMask", {{0, 1}, {196, -18}, {470, 60}});
    mask->Owner()->AddComponent<ui::RectMask2D>();
    auto* scrollerObject = ui::CreateStretchedUiObject(*mask->Owner(), "Name")->Owner();
    auto* scroller = scrollerObject->AddComponent<TextListScroller>();
    auto* name = kit.Label(*scrollerObject, "Text", "", 38, {{0, 0.5f}, {0, 0}, {470, 60}});
    name->SetAlignment(ui::Text::Anchor::MiddleLeft);
    // A second label with the same size, font size and alignment as the first. The scroller takes
    // the pair through two lists, so both labels must be added at the same position; a difference
    // in style would show when the copy is seen.
    auto* copy = kit.Label(*scrollerObject, "ScrollText", "", 38, {{0, 0.5f}, {0, 0}, {470, 60}});
    copy->SetAlignment(ui::Text::Anchor::MiddleLeft);
    scroller->text.emplace_back(name);
    scroller->scrollText.emplace_back(copy);
    row->itemNameText = Ref<TextListScroller>(scroller);
    auto* num = kit.Label(*object, "Num", "", 36, {{0, 1}, {676, -18}, {110, 60}});
    num->SetAlignment(ui::Text::Anchor::MiddleLeft);
    row->numText = Ref<ui::Text>(num);
    auto* description = kit.Label(*object, "Description", "", 28, {{0, 0.5f}, {196, -6}, {470, 56}});
    description->SetAlignment(ui::Text::Anchor::MiddleLeft);
    row->descriptionText = Ref<ui::Text>(description);
    auto* time = kit.Label(*object, "Time", "", 26, {{0, 0}, {196, 14}, {250, 44}}, {0.5f, 0.42f, 0.46f, 1});
    time->SetAlignment(ui::Text::Anchor::MiddleLeft);
    row->presentTimeText = Ref<ui::Text>(time);
    // The time left sits beside the date ("2026年12月28日" fills some 190 of its
    // 250), clear of the count and the button.
    auto* limitBg = kit.Picture(*object, "LimitBg", "Shop/PresentBox/LimitBg", {{0, 0}, {460, 12}, {200, 48}});
    // The background is kept as a scene object and the text as a component of a separate object.
    // The text is no child of the background, so hiding one does not hide the other.
    row->limitTimeBg = Ref<SceneObject>(limitBg->Owner());
    row->limitTimeText = Ref<ui::Text>(kit.Label(*object, "Limit", "", 26, {{0, 0}, {460, 12}, {200, 48}}, kAccent));
    row->receiveButton = Ref<ui::Button>(
        kit.Press(*object, "ReceiveButton", "Common/Button", "受け取る", {{1, 0}, {-18, 18}, {200, 90}}, 32));
    return row;
}

/* ------------------------------------------------------------ missions */

std::shared_ptr<const engine::AnimatorController> CheckMarkController()
{
    // The function-local static is built on the first call and returned on each later one, so the
    // check marks of the mission rows share one controller. It holds states and curves only; the
    // playing position belongs to each row's animator.
    static auto controller = [] {
        using engine::AnimatedProperty;
        auto c = std::make_shared<engine::AnimatorController>();
        auto& base = c->AddLayer("Base Layer");
        // Off keeps the mark inactive, the same condition MissionRow builds it in.
        base.AddState("Off", 1.0, true).Curve(AnimatedProperty::Active, {{0, 0}}, "Mark");
        // The pulse ends on the scale it starts with, 0.9, so a repeat shows no jump. Active is
        // set here too, because the mark may come from Off, where it is inactive.
        base.AddState("Enter", 0.6, true)
            .Curve(AnimatedProperty::Active, {{0, 1}}, "Mark")
            .Curve(AnimatedProperty::Scale, {{0, 0.9f}, {0.5f, 1.1f}, {1, 0.9f}}, "Mark");
        // Done: the mark stamps down and stays.
        base.AddState("End", 0.25)
            .Curve(AnimatedProperty::Active, {{0, 1}}, "Mark")
            .Curve(AnimatedProperty::Scale, {{0, 1.3f}, {1, 1}}, "Mark");
        return c;
    }();
    return controller;
}
const engine::ShippedController kCheckMarkController{"Shop/MissionCheckMark", CheckMarkController};

// The part name becomes the prefix of three sprite names ending in 0, 1 and 2, in that order:
// "Row" asks for Row0, Row1 and Row2 under Shop/Mission. The four lists a row gets are thus
// indexed alike, and one state number picks the matching background, button and meter.
Sprites StateSprites(const char* part) { return SpriteList(std::string("Shop/Mission/") + part, {"0", "1", "2"}); }

MissionDialogItemUI* MissionRow(SceneObject& parent, int index)
{
    // The step is 232 for a height of 216, a gap of 16: row 3 sits at -696.
    auto* rect = kit.Area(parent, "Row" + std::to_string(index), {{0.5f, 1}, {0, -232.0f * static_cast<float>(index)}, {900, 216}});
    auto* object = rect->Owner();
    auto* row = object->AddComponent<MissionDialogItemUI>();
    auto* bg = object->AddComponent<ui::Image>();
    row->bg = Ref<ui::Image>(bg);
    row->iconBg = Ref<ui::Image>(kit.Picture(*object, "IconBg", "", {{0, 0.5f}, {22, 0}, {150, 150}}));
    row->itemNumText = Ref<ui::Text>(kit.Label(*object, "Points", "", 40, {{0, 0.5f}, {22, 0}, {150, 150}}));
    auto* description = kit.Label(*object, "Description", "", 32, {{0, 1}, {196, -22}, {470, 90}});
    description->SetAlignment(ui::Text::Anchor::MiddleLeft);
    row->descriptionText = Ref<ui::Text>(description);
    auto* meter = Gauge(*object, "Progress", {{0, 0}, {196, 34}, {340, 34}}, kAccent);
    row->progressMeter = Ref<ui::Slider>(meter);
    // The meter's background is the Image on the slider's own object, while the fill is the Image
    // on its child. This relies on Gauge giving that child the name "Fill"; both have to be
    // renamed together.
    row->meterBgImage = Ref<ui::Image>(meter->GetComponent<ui::Image>());
    row->progressFill = Ref<ui::Graphic>(meter->Owner()->Find("Fill")->GetComponent<ui::Image>());
    row->progressValueText = Ref<ui::Text>(kit.Label(*object, "ProgressValue", "0/0", 30, {{0, 0}, {550, 26}, {120, 50}}));
    // The button is made without a caption of its own, and the label is added below it as a child,
    // so that the row holds a reference to the caption and can change it along with the button's
    // sprite.
    auto* button = kit.Press(*object, "GetButton", "", "", {{1, 0.5f}, {-24, 0}, {190, 100}});
    auto* caption = kit.Label(*button->Owner(), "Caption", "ゲット", 36, {{0.5f, 0.5f}, {0, 0}, {190, 100}});
    row->button = Ref<ui::Button>(button);
    row->buttonText = Ref<ui::Text>(caption);
    // The area covers the same rectangle as the button, so the mark can be placed relative to it.
    // The mark's centre is 142 left of the button's centre and the mark is 80 wide, so it ends at
    // -102, 7 short of the button's left edge at -95.
    auto* check = kit.Area(*object, "CheckMark", {{1, 0.5f}, {-24, 0}, {190, 100}})->Owner();
    kit.Picture(*check, "Mark", "Shop/Mission/CheckMark", {{0.5f, 0.5f}, {-142, 0}, {80, 80}})->Owner()->SetActive(false);
    // The animator goes on the parent of the mark, not on the mark: the curves address a child
    // named "Mark" and switch that child on and off.
    auto* animator = check->AddComponent<engine::Animator>();
    animator->SetController(kCheckMarkController.Get());
    row->checkMarkAnimator = Ref<engine::Animator>(animator);
    row->iconRootBgSprites = StateSprites("IconBg");
    row->itemBgSprites = StateSprites("Row");
    row->itemButtonSprites = StateSprites("Button");
    row->progressMeterSprites = StateSprites("Meter");
    return row;
}

// The order is the index of the reward's sprite: 0 is the coin, 1 the ticket.
Sprites RewardSprites() { return SpriteList("Shop/Reward/", {"Coin", "NTicket"}); }

// A reward's icon and number side by side: the area's height is the icon's size.
MissionRewardItemUI* RewardItem(SceneObject& parent, const LookKit::Layout& layout)
{
    // Icon and number are both squares of this size, one at the left and one at the right edge, so
    // the layout has to be at least twice as wide as high. The callers pass 220 by 110 and 300 by
    // 150, which fit exactly.
    const float iconSize = layout.size.y;
    auto* area = kit.Area(parent, "RewardItem", layout);
    auto* item = area->Owner()->AddComponent<MissionRewardItemUI>();
    item->sprites = RewardSprites();
    item->iconImage = Ref<ui::Image>(kit.Picture(*area->Owner(), "Icon", "", {{0, 0.5f}, {0, 0}, {iconSize, iconSize}}));
    // The font size follows the icon and is cut to a whole number: an icon of 110 gives 39.6, thus
    // 39, and one of 150 gives 54.
    auto* num = kit.Label(*area->Owner(), "Num", "", static_cast<int>(iconSize * 0.36f), {{1, 0.5f}, {0, 0}, {iconSize, iconSize}});
    item->numText = Ref<ui::Text>(num);
    // Twice the icon's size in width, so the picture spans icon and number together. Only the
    // Image component is disabled, its object stays active, so showing it later means enabling the
    // component.
    auto* complete = kit.Picture(*area->Owner(), "Complete", "Shop/Mission/Complete", {{0.5f, 0.5f}, {0, 0}, {iconSize * 2, iconSize}});
    complete->SetEnabled(false);
    item->completeImage = Ref<ui::Image>(complete);
    return item;
}

/* ------------------------------------------------------------ weather */

const char* const kIconNames[] = {"ThunderStorm", "HeavyThunderStorm", "Drizzle", "Rain", "HeavyRain",
                                  "Snow",         "HeavySnow",         "Clouds",  "Clear"};
// Both the controller's states and the window's icons are made from this count and the slot width,
// which keeps the mask's positions in line with the icons.
constexpr int kWeatherSlots = 8;
constexpr float kSlotWidth = 108;

// The mask over the slot row: one state per slot, chosen by the float "Mask".
std::shared_ptr<const engine::AnimatorController> MaskController()
{
    static auto controller = [] {
        using engine::AnimatedProperty;
        using Mode = engine::AnimatorCondition::Mode;
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddFloat("Mask", 0);
        auto& base = c->AddLayer("Base Layer");
        for (int k = 0; k < kWeatherSlots; ++k) {
            // Centres the slots around 0: with eight slots the middle lies at 3.5, so slot 0 gets
            // -3.5 * 108 = -378, slot 3 gets -54 and slot 7 gets 378. BuildWeatherReportDialog
            // places the icons with the same formula, and the two must change together.
            float x = (static_cast<float>(k) - (kWeatherSlots - 1) / 2.0f) * kSlotWidth;
            std::string state = "Slot" + std::to_string(k);
            // A single key holds the position for the whole state, while the alpha moves from 0.35
            // to 0.7 and back, so that the repeat joins without a jump. "Mask" is here the name of
            // the child object; the float of the same name is a separate thing.
            base.AddState(state, 1.2, true)
                .Curve(AnimatedProperty::PositionX, {{0, x}}, "Mask")
                .Curve(AnimatedProperty::ColorA, {{0, 0.35f}, {0.5f, 0.7f}, {1, 0.35f}}, "Mask");
            // Each slot owns a range one unit wide around its index, so no exact comparison of
            // floats is needed: a value of 3 lies between 2.5 and 3.5 and picks Slot3. The ranges
            // do not overlap, and a value below -0.5 or above 7.5 fits no slot.
            base.AddTransition("", state)
                .When("Mask", Mode::Greater, static_cast<float>(k) - 0.5f)
                .When("Mask", Mode::Less, static_cast<float>(k) + 0.5f);
        }
        return c;
    }();
    return controller;
}
const engine::ShippedController kMaskController{"Shop/WeatherMask", MaskController};

// Gives null when the file is missing, when Parse returns no value, or when reading or parsing
// throws a standard exception. The first case logs a warning and the last an error; the middle one
// logs nothing here. Whoever takes the result has to allow for null.
std::shared_ptr<const WeatherMessages> LoadWeatherMessages()
{
    auto path = engine::Application::StreamingAssetsPath() / "shop" / "weather_messages.json";
    if (!std::filesystem::exists(path)) {
        engine::Log::Warning("天気のメッセージがありません: {}", path.string());
        return nullptr;
    }
    try {
        auto parsed = WeatherMessages::Parse(engine::files::ReadWholeFile(path));
        return parsed ? std::make_shared<const WeatherMessages>(std::move(*parsed)) : nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("天気のメッセージを読めません: {}", e.what());
        return nullptr;
    }
}

#if TN_DEBUG_TOOLS
// Adds a strip with one code field per slot and a toggle to the window, in builds with
// TN_DEBUG_TOOLS only. The fields are added to the controller in slot order, so field k belongs to
// slot k.
void WeatherDebugPanel(SceneObject& root)
{
    auto* area = kit.Area(root, "WeatherDebug", {{0.5f, 0}, {0, 24}, {1040, 110}});
    area->Owner()->AddComponent<ui::Image>()->SetColor({0, 0, 0, 0.55f});
    auto* panel = area->Owner()->AddComponent<WeatherDebugController>();
    for (int k = 0; k < kWeatherSlots; ++k) {
        // A step of 112 for a width of 104 leaves 8 between fields: field 0 starts at 12, field 1
        // at 124.
        auto* fieldRect = kit.Area(*area->Owner(), "Code" + std::to_string(k), {{0, 0.5f}, {12 + 112.0f * static_cast<float>(k), 0}, {104, 70}});
        fieldRect->Owner()->AddComponent<ui::Image>();
        auto* field = fieldRect->Owner()->AddComponent<ui::InputField>();
        field->SetContentType(ui::InputField::ContentType::IntegerNumber);
        field->SetCharacterLimit(3);
        auto* text = kit.Label(*fieldRect->Owner(), "Text", "", 32, {{0.5f, 0.5f}, {0, 0}, {104, 70}});
        field->SetTextComponent(text);
        panel->weatherCodeInputFields.emplace_back(field);
    }
    auto* toggleRect = kit.Area(*area->Owner(), "Enabled", {{1, 0.5f}, {-12, 0}, {130, 70}});
    auto* toggleImage = toggleRect->Owner()->AddComponent<ui::Image>();
    auto* toggle = toggleRect->Owner()->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(toggleImage);
    kit.Label(*toggleRect->Owner(), "Label", "上書き", 28, {{0.5f, 0.5f}, {0, 0}, {130, 70}});
    panel->enabledToggle = Ref<ui::Toggle>(toggle);
}
#endif

}  // namespace

// Builds the box under the given parent and returns its window component. The result window is
// built here as well, and is reached through the box's reference to it.
PresentBoxDialog* BuildPresentBoxDialog(SceneObject& parent)
{
    auto* root = kit.WindowRoot(parent, "PresentBoxDialog", {960, 1640});
    auto* panel = kit.Panel(*root);
    auto* box = kit.AddWindow<PresentBoxDialog>(*root);
    box->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "プレゼントボックス", 50, {{0.5f, 1}, {0, -36}, {800, 80}}));
    // The captions' order is the tab index, and the box takes index 0 as the unreceived presents
    // and any other as the history. Swapping the captions would put them over the wrong lists.
    box->tabButtonGroup = Ref<TabButtonGroup>(
        Tabs(*panel, "Tabs", {"受け取り", "受け取り履歴"}, {{0.5f, 1}, {0, -136}, {300, 86}}));
    auto* list = kit.Area(*panel, "List", {{0.5f, 1}, {0, -246}, {900, 1060}})->Owner();
    // Added from top to bottom, as the box expects display order. The box takes its page size from
    // the length of this list, so kPresentBoxRows sets the presents per page too.
    for (int i = 0; i < kPresentBoxRows; ++i) box->presentBoxItemUIs.emplace_back(PresentRow(*list, i));
    box->pageControlUI = Ref<PageControlUI>(Pages(*panel, {{0.5f, 0}, {0, 176}}));
    box->buttons.emplace_back(kit.DialogButtonAt<PresentBoxDialogButton>(*panel, "CloseButton", "閉じる",
                                                                     PresentBoxDialogResult::Close, {-220, 40}));
    auto* all = kit.DialogButtonAt<PresentBoxDialogButton>(*panel, "CollectAllButton", "一括受け取り",
                                                       PresentBoxDialogResult::CollectAll, {220, 40});
    all->buttonSprites = SpriteList("Shop/CollectAll/", {"Off", "On"});
    box->buttons.emplace_back(all);
    // One flag per button, in the order the buttons were added: the first for closing, the second
    // for collecting all. A button added in between needs its flag at the same place.
    box->clickedSoundInfos = ButtonSounds({false, true});
    // Indexed by the present type, 0 to 5: type 0 shows the coin, type 3 the stamp. A new type
    // goes at the end, or the existing ones shift to wrong icons.
    box->iconSprites = SpriteList("Shop/PresentIcon/", {"Coin", "Item", "Interior", "Stamp", "Frame", "NTicket"});
    box->limitTextFormat = "{0}";
    box->boxDoneSoundInfo = ShopSound("se_box_done.wav");
    // Placed beside the box under the same parent, not inside it. Title and text start empty,
    // because the message differs with the outcome of each receive.
    box->receiveResultDialog =
        Ref<ReceiveResultDialog>(kit.TextWindow<ReceiveResultDialog, ReceiveResultDialogButton, CommonOKDialogResult>(
            parent, "ReceiveResultDialog", "", "", {{"OK", CommonOKDialogResult::OK}}));
    return box;
}

// Builds the mission window and its reward window, and returns only the first; the second is
// reached through missionRewardDialog.
MissionDialog* BuildMissionDialog(SceneObject& parent)
{
    auto* root = kit.WindowRoot(parent, "MissionDialog", {960, 1680});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<MissionDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "ミッション", 50, {{0.5f, 1}, {0, -36}, {800, 80}}));
    window->missionTabButtonGroup = Ref<TabButtonGroup>(
        Tabs(*panel, "Tabs", {"デイリー", "ノーマル", "イベント"}, {{0.5f, 1}, {0, -136}, {270, 86}}));
    auto* gauge = kit.Area(*panel, "MissionGauge", {{0.5f, 1}, {0, -246}, {900, 150}})->Owner();
    window->missionGaugeRoute = Ref<SceneObject>(gauge);
    window->missionPointGauge = Ref<ui::Slider>(Gauge(*gauge, "Gauge", {{0, 0}, {20, 24}, {600, 40}}, kAccent));
    // The label starts with the pattern itself, {0} standing where the number of points goes, so
    // the raw placeholder is on the label until a number has been filled in.
    auto* remain = kit.Label(*gauge, "Remain", "報酬まであと{0}ポイント", 34, {{0, 1}, {20, -10}, {620, 60}});
    remain->SetAlignment(ui::Text::Anchor::MiddleLeft);
    window->remainGaugeText = Ref<ui::Text>(remain);
    // Takes the same place as the label for the remaining points, so only one of the two may be
    // active at a time; this one starts hidden.
    auto* complete = kit.Label(*gauge, "Complete", "コンプリート！", 38, {{0, 1}, {20, -10}, {620, 60}}, kAccent);
    complete->SetAlignment(ui::Text::Anchor::MiddleLeft);
    complete->Owner()->SetActive(false);
    window->completeGaugeText = Ref<ui::Text>(complete);
    window->missionRewardItemUI = Ref<MissionRewardItemUI>(RewardItem(*gauge, {{1, 0.5f}, {-20, 0}, {220, 110}}));
    auto* list = kit.Area(*panel, "List", {{0.5f, 1}, {0, -420}, {900, 930}})->Owner();
    // Pointers to the window's three row lists, in the same order as the container names and the
    // tab captions, so that one index t serves all of them. They point into the window, so the
    // loop fills its lists directly.
    std::vector<Ref<MissionDialogItemUI>>* rows[] = {&window->dailyItems, &window->normalItems, &window->limitedItems};
    const char* const containers[] = {"Daily", "Normal", "Event"};
    for (int t = 0; t < 3; ++t) {
        // The three containers are stretched over the same list area and lie on top of each other.
        // Hence only the one of tab 0 starts active, and changing tabs means switching containers
        // and not rebuilding rows.
        auto* container = ui::CreateStretchedUiObject(*list, containers[t])->Owner();
        for (int i = 0; i < kMissionRows; ++i) rows[t]->emplace_back(MissionRow(*container, i));
        window->missionRoot.emplace_back(container);
        container->SetActive(t == 0);
    }
    // A child of the list and not of the Event container, so its visibility is set apart from that
    // container's.
    auto* empty = kit.Label(*list, "EventEmpty", "開催中のイベントミッションはありません", 36, {{0.5f, 0.5f}, {0, 0}, {860, 120}});
    empty->Owner()->SetActive(false);
    window->limitedMissionEmptyText = Ref<ui::Text>(empty);
    window->pageControlUI = Ref<PageControlUI>(Pages(*panel, {{0.5f, 0}, {0, 176}}));
    window->buttons.emplace_back(
        kit.DialogButtonAt<MissionDialogButton>(*panel, "CloseButton", "閉じる", MissionDialogResult::Close, {-220, 40}));
    auto* all = kit.DialogButtonAt<MissionDialogButton>(*panel, "CollectAllButton", "一括受け取り",
                                                    MissionDialogResult::CollectAll, {220, 40});
    all->buttonSprites = SpriteList("Shop/CollectAll/", {"Off", "On"});
    window->buttons.emplace_back(all);
    window->clickedSoundInfos = ButtonSounds({false, true});
    window->missionDoneSoundInfo = ShopSound("se_mission_done.wav");
    window->gaugeUpSoundInfo = ShopSound("se_gauge_up.wav");
    window->gaugeMaxSoundInfo = ShopSound("se_gauge_max.wav");

    auto* rewardRoot = kit.WindowRoot(parent, "MissionRewardDialog", {820, 620});
    auto* rewardPanel = kit.Panel(*rewardRoot);
    auto* reward = kit.AddWindow<MissionRewardDialog>(*rewardRoot);
    reward->titleText = Ref<ui::Text>(kit.Label(*rewardPanel, "Title", "報酬獲得", 46, {{0.5f, 1}, {0, -40}, {720, 70}}));
    reward->descriptionText =
        Ref<ui::Text>(kit.Label(*rewardPanel, "Description", "ミッション報酬を獲得しました！", 34, {{0.5f, 1}, {0, -120}, {720, 60}}));
    // The same item as beside the gauge, at 150 instead of 110: the layout's height alone sets the
    // scale of icon and number.
    reward->missionRewardItemUI = Ref<MissionRewardItemUI>(RewardItem(*rewardPanel, {{0.5f, 0.5f}, {0, 0}, {300, 150}}));
    reward->buttons.emplace_back(
        kit.DialogButtonAt<MissionRewardDialogButton>(*rewardPanel, "OkButton", "OK", CommonOKDialogResult::OK, {0, 40}));
    reward->clickedSoundInfos = ButtonSounds({true});
    window->missionRewardDialog = Ref<MissionRewardDialog>(reward);
    return window;
}

WeatherReportDialog* BuildWeatherReportDialog(SceneObject& parent)
{
    auto* root = kit.WindowRoot(parent, "WeatherReportDialog", {960, 1380});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<WeatherReportDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "お天気レポート", 50, {{0.5f, 1}, {0, -36}, {800, 80}}));
    // The area is exactly as wide as its slots, 8 * 108 = 864, and its centre is the zero point of
    // the slot positions.
    auto* slots = kit.Area(*panel, "Slots", {{0.5f, 1}, {0, -140}, {kSlotWidth * kWeatherSlots, 170}})->Owner();
    // Has to be a child of the object with the animator and be named "Mask", since the
    // controller's curves move and fade it by that name. It is as wide as one slot.
    auto* mask = kit.Picture(*slots, "Mask", "", {{0.5f, 0.5f}, {0, 0}, {kSlotWidth, 170}}, {1, 0.85f, 0.3f, 0.5f});
    (void)mask;
    auto* maskAnimator = slots->AddComponent<engine::Animator>();
    maskAnimator->SetController(kMaskController.Get());
    window->weatherMaskAnimator = Ref<engine::Animator>(maskAnimator);
    for (int k = 0; k < kWeatherSlots; ++k) {
        float x = (static_cast<float>(k) - (kWeatherSlots - 1) / 2.0f) * kSlotWidth;
        window->weatherIcons.emplace_back(kit.Picture(*slots, "Icon" + std::to_string(k), "", {{0.5f, 0.5f}, {x, 20}, {96, 96}}));
        // Slots are three hours apart from 6 o'clock, and the remainder wraps past midnight: slot
        // 5 shows 21, slot 6 gives 24 and shows 0, slot 7 gives 27 and shows 3.
        int hour = (6 + 3 * k) % 24;
        kit.Label(*slots, "Hour" + std::to_string(k), std::to_string(hour) + "時", 28, {{0.5f, 0.5f}, {x, -58}, {kSlotWidth, 44}});
    }
    window->characterImage = Ref<ui::Image>(kit.Picture(*panel, "Character", "", {{0.5f, 0.5f}, {0, 90}, {460, 520}}));
    kit.Picture(*panel, "Balloon", "Shop/Weather/Balloon", {{0.5f, 0}, {0, 190}, {880, 300}});
    auto* message = kit.Label(*panel, "Message", "", 38, {{0.5f, 0}, {0, 190}, {820, 280}});
    message->SetAlignment(ui::Text::Anchor::MiddleLeft);
    window->text = Ref<ui::Text>(message);
    window->buttons.emplace_back(
        kit.DialogButtonAt<WeatherReportDialogButton>(*panel, "OkButton", "OK", CommonOKDialogResult::OK, {0, 40}));
    window->clickedSoundInfos = ButtonSounds({true});
    // Character and icon sprites are loaded from the same name array, so one index gives the
    // matching pair, and a name added to the array reaches both lists. Its order is the index, so
    // names must not be rearranged on their own.
    window->charaSprites = SpriteList("Shop/Weather/Chara/", {std::begin(kIconNames), std::end(kIconNames)});
    window->weatherIconSprites = SpriteList("Shop/Weather/Icon/", {std::begin(kIconNames), std::end(kIconNames)});
    // May be null when the messages could not be loaded; the window is built and returned all the
    // same.
    window->messagesData = LoadWeatherMessages();
#if TN_DEBUG_TOOLS
    WeatherDebugPanel(*root);
#endif
    return window;
}

}  // namespace Shop
