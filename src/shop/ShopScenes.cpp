/*
 * Builds the object trees of the shop scene and the gift scene in code. Register hands the scene
 * manager one builder per scene path, and Groups says which scenes load together under a name. A
 * builder lays out a root canvas, adds the screen component on an object of its own, and passes it
 * what the small helper functions return: lists, hidden row templates, windows, sounds. The
 * helpers return plain pointers to components owned by their scene objects, and the fields keep
 * them as Ref. Nothing here reacts to a click; the wired components do that.
 */
#include "shop/ShopScenes.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/TutorialWindow.h"
#include "home/HomeScenes.h"
#include "shop/GiftScene.h"
#include "shop/ShopDialogs.h"
#include "shop/ShopLook.h"
#include "shop/ShopRows.h"
#include "shop/ShopScene.h"
#include "ui/AdjustItemName.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/audio/SoundAssets.h"

namespace ShopScenes {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using namespace Shop::Look;
namespace ui = engine::ui;
using Shop::Look::Sprites;

// The path is put together on each call, when a builder needs it, and not in a static that would
// ask for the application's folder before main runs.
std::filesystem::path SoundFolder() { return engine::Application::StreamingAssetsPath() / "sounds"; }

// A vertical scroll list stretched over `parent`: its content grows with its rows.
ui::ScrollRect* ScrollList(SceneObject& parent, const char* name, float spacing)
{
    auto* view = ui::CreateStretchedUiObject(parent, name);
    auto* scroll = view->Owner()->AddComponent<ui::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetInertia(true);  // a flick glides on, as lists on a phone do
    // Clips the rows to the view's rectangle; without it, rows scrolled past the edge would draw
    // over the tabs or the window around the list.
    view->Owner()->AddComponent<ui::RectMask2D>();
    // The view's width, hung from its top: the layout makes it as tall as its rows.
    auto* content = kit.Area(*view->Owner(), "Content", {.anchor = {0, 1}, .stretchTo = Vec2{1, 1}, .pivot = Vec2{0.5f, 1}});
    // The content's height comes from the rows, the spacing and the padding at both ends. Three
    // pack rows of 260 with spacing 16 and padding 10 take 3 × 260 + 2 × 16 + 20 = 832.
    auto* layout = content->Owner()->AddComponent<ui::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(ui::LayoutGroup::Alignment::Start);
    layout->SetPadding(10, 10);
    layout->SetFitsChildren(true);
    scroll->SetContent(content);
    return scroll;
}

// The price cell: a coin and a ticket, each with its picture and price, in a
// 360 × 60 area.
constexpr Vec2 kPriceCellSize{360, 60};
// The rows and the purchase window share this cell, so a change here shows in all of them. The
// offsets fill the width of 360: coin picture 0 to 56, its number 64 to 174, ticket picture 184 to
// 240, its number 248 to 358.
ShopPriceUI* PriceCell(SceneObject& parent, const LookKit::Layout& layout)
{
    auto* area = kit.Area(parent, "Price", layout);
    auto* price = area->Owner()->AddComponent<ShopPriceUI>();
    price->shopPointImage = Ref<ui::Image>(kit.Picture(*area->Owner(), "CoinIcon", "", {{0, 0.5f}, {0, 0}, {56, 56}}));
    auto* coins = kit.Label(*area->Owner(), "Coins", "", 36, {{0, 0.5f}, {64, 0}, {110, 60}});
    coins->SetAlignment(ui::Text::Anchor::MiddleLeft);
    price->shopPointText = Ref<ui::Text>(coins);
    price->nTicketImage = Ref<ui::Image>(kit.Picture(*area->Owner(), "TicketIcon", "", {{0, 0.5f}, {184, 0}, {56, 56}}));
    auto* tickets = kit.Label(*area->Owner(), "Tickets", "", 36, {{0, 0.5f}, {248, 0}, {110, 60}});
    tickets->SetAlignment(ui::Text::Anchor::MiddleLeft);
    price->nTicketText = Ref<ui::Text>(tickets);
    // The plain picture comes first and its "Off" form second, in both lists. ShopPriceUI gets
    // them only as lists, so the order carries the meaning and must stay the same for coin and
    // ticket.
    price->shopPointSprites = SpriteList("Shop/Price/", {"Coin", "CoinOff"});
    price->nTicketSprites = SpriteList("Shop/Price/", {"Ticket", "TicketOff"});
    return price;
}

// The parts both rows have: picture, name, sale period, prices, info and buy buttons.
template <typename Row>
Row* RowBase(SceneObject& parent, const char* name, float height)
{
    // Row can be any component that has the fields filled in below; a missing one fails to
    // compile. The rows are 1000 wide, and only the height differs between the two kinds.
    auto* rect = kit.Area(parent, name, {{0.5f, 1}, {0, 0}, {1000, height}});
    auto* object = rect->Owner();
    object->AddComponent<ui::Image>()->SetSprite(engine::assets::ShippedSprite("Shop/Row"));
    auto* row = object->AddComponent<Row>();
    // The height also sets the left edge of the texts. At 260 the picture is 220 square and runs
    // from 24 to 244, so the name and prices starting at x = 260 clear it by 16. At 230 it is 190
    // square and ends at 214, which leaves the same gap.
    row->thumbnailImage = Ref<ui::Image>(kit.Picture(*object, "Thumbnail", "", {{0, 0.5f}, {24, 0}, {height - 40, height - 40}}));
    auto* label = kit.Label(*object, "Name", "", 40, {{0, 1}, {height, -22}, {520, 60}});
    label->SetAlignment(ui::Text::Anchor::MiddleLeft);
    row->itemNameText = Ref<ui::Text>(label);
    auto* frame = kit.Picture(*object, "LimitedFrame", "Shop/LimitedBadge", {{0, 1}, {10, -8}, {170, 50}});
    kit.Label(*frame->Owner(), "Caption", "期間限定", 26, {{0.5f, 0.5f}, {0, 0}, {170, 50}}, engine::Color::White());
    // The badge starts hidden, and a row has to switch it on for a limited item. limitedFrame
    // holds the whole object, so the caption under it appears and disappears with the picture.
    frame->Owner()->SetActive(false);
    row->limitedFrame = Ref<SceneObject>(frame->Owner());
    auto* limit = kit.Label(*object, "Limit", "", 28, {{1, 1}, {-24, -22}, {220, 50}}, kAccent);
    limit->SetAlignment(ui::Text::Anchor::MiddleRight);
    row->limitText = Ref<ui::Text>(limit);
    row->priceUI = Ref<ShopPriceUI>(PriceCell(*object, {{0, 0}, {height, 24}, kPriceCellSize}));
    row->infoButton = Ref<ui::Button>(kit.Press(*object, "InfoButton", "Shop/InfoButton", "詳細", {{1, 0}, {-250, 22}, {180, 90}}, 32));
    row->actionButton = Ref<ui::Button>(kit.Press(*object, "BuyButton", "Common/Button", "購入", {{1, 0}, {-24, 22}, {200, 90}}, 34));
    return row;
}

// Returns the object and not the row component, because the shop scene copies whole objects. It is
// inactive so that the template itself never shows as a row; a copy has to be activated.
SceneObject* PackRowTemplate(SceneObject& parent)
{
    auto* row = RowBase<ShopGiftItemMenuItem>(parent, "PackRowTemplate", 260);
    row->Owner()->SetActive(false);
    return row->Owner();
}

// An interior row is the common row plus the number owned. Like the pack template it is left
// inactive and serves only as the source of copies.
SceneObject* InteriorRowTemplate(SceneObject& parent)
{
    auto* row = RowBase<ShopInteriorItemMenuItem>(parent, "InteriorRowTemplate", 230);
    // The x of 230 is the row height passed above, which puts the owned count in line with the
    // name and prices. If that height changes, this offset has to change with it.
    auto* owned = kit.Area(*row->Owner(), "Owned", {{0, 0.5f}, {230, -4}, {240, 50}})->Owner();
    auto* caption = kit.Label(*owned, "Caption", "所持", 28, {{0, 0.5f}, {0, 0}, {80, 50}});
    caption->SetAlignment(ui::Text::Anchor::MiddleLeft);
    auto* num = kit.Label(*owned, "Num", "0", 30, {{0, 0.5f}, {80, 0}, {140, 50}});
    num->SetAlignment(ui::Text::Anchor::MiddleLeft);
    row->numText = Ref<ui::Text>(num);
    row->Owner()->SetActive(false);
    return row->Owner();
}

/* ------------------------------------------------------------ the shop's windows */

ShopPurchaseDialog* PurchaseWindow(SceneObject& parent)
{
    using R = ShopPurchaseDialogResult;
    // The window offers both ways to pay and a way out. Each button carries its own
    // ShopPurchaseDialogResult, so the answer depends on that value and not on where the button
    // stands.
    auto* root = kit.WindowRoot(parent, "ShopPurchaseDialog", {900, 900});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ShopPurchaseDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "購入方法", 46, {{0.5f, 1}, {0, -40}, {800, 70}}));
    // The text is a pattern: {0} stands for what is being bought. A new wording must keep the
    // placeholder, and the same goes for the patterns in the other windows, some of which also use
    // {1}.
    window->descriptionText =
        Ref<ui::Text>(kit.Label(*panel, "Description", "{0}をどちらで購入しますか？", 36, {{0.5f, 1}, {0, -130}, {820, 110}}));
    auto* tip = kit.Label(*panel, "PackTip", "パックからはギフトアイテムが1つ出ます。", 28, {{0.5f, 1}, {0, -230}, {820, 50}}, kAccent);
    window->itemPackTipText = Ref<ui::Text>(tip);
    window->priceUI = Ref<ShopPriceUI>(PriceCell(*panel, {{0.5f, 1}, {0, -300}, kPriceCellSize}));
    auto* held = kit.Area(*panel, "Held", {{0.5f, 1}, {0, -380}, {820, 60}})->Owner();
    kit.Label(*held, "CoinCaption", "所持コイン", 30, {{0, 0.5f}, {20, 0}, {200, 60}});
    window->hasPointText = Ref<ui::Text>(kit.Label(*held, "Coins", "0", 32, {{0, 0.5f}, {220, 0}, {160, 60}}));
    kit.Label(*held, "TicketCaption", "所持Nチケット", 30, {{0, 0.5f}, {420, 0}, {220, 60}});
    window->hasNTicketText = Ref<ui::Text>(kit.Label(*held, "Tickets", "0", 32, {{0, 0.5f}, {640, 0}, {160, 60}}));
    window->buttons.emplace_back(kit.DialogButtonAt<ShopPurchaseDialogButton>(*panel, "CoinButton", "コインで購入", R::BuyPoint, {-200, 190}, {360, 110}));
    window->buttons.emplace_back(
        kit.DialogButtonAt<ShopPurchaseDialogButton>(*panel, "TicketButton", "Nチケットで購入", R::BuyNormalTicket, {200, 190}, {360, 110}));
    window->buttons.emplace_back(kit.DialogButtonAt<ShopPurchaseDialogButton>(*panel, "CancelButton", "キャンセル", R::Cancel, {0, 40}));
    // One flag per button, in the order the buttons were added: coins, tickets, cancel. Adding or
    // moving a button means changing this list too.
    window->clickedSoundInfos = ButtonSounds({true, true, false});
    return window;
}

// The second step of a purchase, shown after a way to pay has been picked. Its three lines give
// the price, the balance held and what remains afterwards.
ShopPurchaseConfirmDialog* ConfirmWindow(SceneObject& parent)
{
    using R = ShopPurchaseConfirmDialogResult;
    auto* root = kit.WindowRoot(parent, "ShopPurchaseConfirmDialog", {880, 820});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ShopPurchaseConfirmDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "購入確認", 46, {{0.5f, 1}, {0, -40}, {780, 70}}));
    window->descriptionText =
        Ref<ui::Text>(kit.Label(*panel, "Description", "{0}を{1}で購入しますか？", 36, {{0.5f, 1}, {0, -130}, {800, 110}}));
    const char* const captions[] = {"価格", "所持", "購入後"};
    // The three lines look alike but their numbers live in separate fields, so the loop reaches
    // them through pointers. The order must match the captions: price, held, remaining.
    Ref<ui::Text>* numbers[] = {&window->requireNumText, &window->hasNumText, &window->remainNumText};
    for (int i = 0; i < 3; ++i) {
        // Lines are 70 high and 80 apart, so the tops lie at -270, -350 and -430 with a gap of 10
        // between them.
        float y = -270.0f - 80.0f * static_cast<float>(i);
        auto* line = kit.Area(*panel, std::string("Line") + std::to_string(i), {{0.5f, 1}, {0, y}, {620, 70}})->Owner();
        kit.Label(*line, "Caption", captions[i], 34, {{0, 0.5f}, {0, 0}, {200, 70}});
        // Coin and ticket lie on the same spot on purpose: a purchase uses one currency. They go
        // into two separate lists so that the window can show one set and hide the other across
        // all three lines.
        auto* coin = kit.Picture(*line, "Coin", "Shop/Price/Coin", {{0, 0.5f}, {230, 0}, {56, 56}});
        auto* ticket = kit.Picture(*line, "Ticket", "Shop/Price/Ticket", {{0, 0.5f}, {230, 0}, {56, 56}});
        window->shopPointGraphics.emplace_back(coin);
        window->nTicketGraphics.emplace_back(ticket);
        *numbers[i] = Ref<ui::Text>(kit.Label(*line, "Num", "0", 38, {{1, 0.5f}, {0, 0}, {300, 70}}));
    }
    window->buttons.emplace_back(kit.DialogButtonAt<ShopPurchaseConfirmDialogButton>(*panel, "YesButton", "購入する", R::Yes, {-190, 40}));
    window->buttons.emplace_back(kit.DialogButtonAt<ShopPurchaseConfirmDialogButton>(*panel, "CancelButton", "キャンセル", R::Cancel, {190, 40}));
    window->clickedSoundInfos = ButtonSounds({true, false});
    return window;
}

// Four pictures named 0 to 3, each at the index of its name. The pack's contents, the pack's
// result and the gift cells all take this list, so they show the same picture for the same grade.
Sprites GradeSprites() { return SpriteList("Shop/Grade/", {"0", "1", "2", "3"}); }

// Lists what a pack can contain and each item's rate. The window gets one line object as a base
// for its entries, and the scroll view to show them in.
ShopGiftItemPackInfoDialog* PackInfoWindow(SceneObject& parent)
{
    auto* root = kit.WindowRoot(parent, "ShopGiftItemPackInfoDialog", {920, 1400});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ShopGiftItemPackInfoDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "", 46, {{0.5f, 1}, {0, -40}, {820, 70}}));
    kit.Label(*panel, "Caption", "出現するアイテムと出現率", 30, {{0.5f, 1}, {0, -110}, {820, 50}});
    // The list starts 170 below the top and is 1030 high, so it ends at 1200 of the window's 1400
    // and leaves 200 for the close button.
    auto* listArea = kit.Area(*panel, "List", {{0.5f, 1}, {0, -170}, {860, 1030}})->Owner();
    auto* scroll = ScrollList(*listArea, "Scroll", 8);
    window->scrollRect = Ref<ui::ScrollRect>(scroll);
    auto* line = kit.Area(*listArea, "LineTemplate", {{0.5f, 1}, {0, 0}, {840, 130}})->Owner();
    line->AddComponent<ui::Image>()->SetSprite(engine::assets::ShippedSprite("Shop/Line"));
    // This local has the same name as the namespace alias ui. Both work side by side, because a
    // name before :: is looked up only among namespaces, types and templates; ui-> means the
    // component and ui::Image still means the namespace.
    auto* ui = line->AddComponent<ShopGiftItemUI>();
    ui->itemImage = Ref<ui::Image>(kit.Picture(*line, "Picture", "", {{0, 0.5f}, {16, 0}, {110, 110}}));
    ui->gradeImage = Ref<ui::Image>(kit.Picture(*line, "Grade", "", {{0, 0.5f}, {136, 0}, {60, 60}}));
    auto* name = kit.Label(*line, "Name", "", 34, {{0, 0.5f}, {206, 0}, {380, 60}});
    name->SetAlignment(ui::Text::Anchor::MiddleLeft);
    ui->itemNameText = Ref<ui::Text>(name);
    ui->numText = Ref<ui::Text>(kit.Label(*line, "Num", "", 30, {{1, 0.5f}, {-200, 0}, {80, 60}}));
    ui->rateText = Ref<ui::Text>(kit.Label(*line, "Rate", "{0}%", 34, {{1, 0.5f}, {-20, 0}, {170, 60}}));
    window->packItemBase = Ref<SceneObject>(line);
    window->gradeSprites = GradeSprites();
    window->buttons.emplace_back(kit.DialogButtonAt<ShopGiftItemPackInfoDialogButton>(*panel, "CloseButton", "閉じる",
                                                                                  ShopGiftItemPackInfoDialogResult::Close, {0, 40}));
    window->clickedSoundInfos = ButtonSounds({false});
    return window;
}

// The box: a dim cover, the box's two parts and the drawn item; "Enter" plays
// the opening (the lid lifts at two thirds) and ends in "Off", hidden again.
std::shared_ptr<const engine::AnimatorController> BoxController()
{
    // Built once, on the first call, and shared from then on; later calls return the same
    // controller. A change made to it through one box would reach every other box.
    static auto controller = [] {
        using engine::AnimatedProperty;
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("Enter");
        auto& base = c->AddLayer("Base Layer");
        // A looping state with a single key that keeps Stage inactive. It is the first state added
        // and the one the box rests in, so nothing covers the shop between two openings.
        base.AddState("Off", 1.0, true).Curve(AnimatedProperty::Active, {{0, 0}}, "Stage");
        // BoxA pops in, growing from 0.6 to 1.05 and settling at 1. BoxB rests at y = -20 until
        // 0.6, then rises 280 to 260 by 0.75. The item stays at scale 0 until 0.66, when the lid
        // is already moving, then overshoots to 1.2 and settles at 1. Shifting the lid's keys
        // without the item's would show the item through a closed box.
        base.AddState("Enter", 1.8)
            .Curve(AnimatedProperty::Active, {{0, 1}}, "Stage")
            .Curve(AnimatedProperty::Scale, {{0, 0.6f}, {0.3f, 1.05f}, {0.4f, 1}}, "Stage/BoxA")
            .Curve(AnimatedProperty::PositionY, {{0, -20}, {0.6f, -20}, {0.75f, 260}}, "Stage/BoxB")
            .Curve(AnimatedProperty::Scale, {{0, 0}, {0.66f, 0}, {0.85f, 1.2f}, {1, 1}}, "Stage/Item");
        base.AddTransition("Off", "Enter").When("Enter");
        // The way back needs no trigger: when the opening has played out, the controller returns
        // to "Off" and Stage is hidden again. Without this transition the dim cover would stay
        // over the shop.
        base.AddTransition("Enter", "Off").AtExitTime();
        return c;
    }();
    return controller;
}
const engine::ShippedController kBoxController{"Shop/PackBox", BoxController};

// The object names here are part of the animation: the controller's curves address "Stage",
// "Stage/BoxA", "Stage/BoxB" and "Stage/Item" from the object that holds the animator. Renaming or
// moving one leaves its curve without a target.
ShopGiftItemPackBox* PackBox(SceneObject& parent)
{
    auto* root = ui::CreateStretchedUiObject(parent, "ShopGiftItemPackBox")->Owner();
    auto* box = root->AddComponent<ShopGiftItemPackBox>();
    auto* stage = ui::CreateStretchedUiObject(*root, "Stage")->Owner();
    stage->AddComponent<ui::Image>()->SetColor({0, 0, 0, 0.6f});
    // Back of the box, item, then lid: the item is created between the two parts so that it comes
    // out from behind the lid and in front of BoxA.
    box->boxAImage = Ref<ui::Image>(kit.Picture(*stage, "BoxA", "", {{0.5f, 0.5f}, {0, -160}, {520, 320}}));
    box->itemImage = Ref<ui::Image>(kit.Picture(*stage, "Item", "", {{0.5f, 0.5f}, {0, 120}, {300, 300}}));
    box->boxBImage = Ref<ui::Image>(kit.Picture(*stage, "BoxB", "", {{0.5f, 0.5f}, {0, -20}, {560, 160}}));
    // Hidden from the start, so the cover does not depend on the animator having run once.
    stage->SetActive(false);
    // The animator sits on the root and not on Stage, because its curves switch Stage off. On
    // Stage it would be switched off along with it and could not play the next opening.
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(kBoxController.Get());
    box->animator = Ref<engine::Animator>(animator);
    // Both lists have three entries named alike, so one index picks a matching bottom and lid. A
    // new box look needs a picture in each list.
    box->boxASprites = SpriteList("Shop/Box/A", {"0", "1", "2"});
    box->boxBSprites = SpriteList("Shop/Box/B", {"0", "1", "2"});
    box->startSe = ShopSound("se_pack_start.wav");
    box->openSe = ShopSound("se_pack_open.wav");
    return box;
}

// Shown for the item drawn from a pack. Present and Close are separate results, as this window can
// lead on to the gift scene.
ShopGiftItemPackResultDialog* PackResultWindow(SceneObject& parent)
{
    using R = ShopGiftItemPackResultDialogResult;
    auto* root = kit.WindowRoot(parent, "ShopGiftItemPackResultDialog", {880, 980});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ShopGiftItemPackResultDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "ゲット！", 50, {{0.5f, 1}, {0, -40}, {780, 80}}));
    window->itemImage = Ref<ui::Image>(kit.Picture(*panel, "Picture", "", {{0.5f, 1}, {0, -150}, {300, 300}}));
    window->gradeImage = Ref<ui::Image>(kit.Picture(*panel, "Grade", "", {{0.5f, 1}, {190, -140}, {80, 80}}));
    window->descriptionText = Ref<ui::Text>(
        kit.Label(*panel, "Description", "{0}を{1}で手に入れました！\nネコにプレゼントしますか？", 34, {{0.5f, 1}, {0, -480}, {800, 160}}));
    window->gradeSprites = GradeSprites();
    window->buttons.emplace_back(kit.DialogButtonAt<ShopGiftItemPackResultDialogButton>(*panel, "PresentButton", "プレゼントする", R::Present, {-190, 40}));
    window->buttons.emplace_back(kit.DialogButtonAt<ShopGiftItemPackResultDialogButton>(*panel, "CloseButton", "閉じる", R::Close, {190, 40}));
    window->clickedSoundInfos = ButtonSounds({true, false});
    return window;
}

// The closing message of an interior purchase. It has a single button, since there is nothing left
// to choose.
ShopInteriorItemResultDialog* InteriorResultWindow(SceneObject& parent)
{
    auto* root = kit.WindowRoot(parent, "ShopInteriorItemResultDialog", {880, 900});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ShopInteriorItemResultDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "購入しました", 46, {{0.5f, 1}, {0, -40}, {780, 70}}));
    window->thumbnailImage = Ref<ui::Image>(kit.Picture(*panel, "Picture", "", {{0.5f, 1}, {0, -140}, {300, 300}}));
    window->descriptionText =
        Ref<ui::Text>(kit.Label(*panel, "Description", "{0}を{1}で購入しました。", 34, {{0.5f, 1}, {0, -480}, {800, 140}}));
    window->buttons.emplace_back(kit.DialogButtonAt<ShopInteriorItemResultDialogButton>(*panel, "CloseButton", "OK",
                                                                                    ShopInteriorItemResultDialogResult::Close, {0, 40}));
    window->clickedSoundInfos = ButtonSounds({true});
    return window;
}

/* ------------------------------------------------------------ the shop */

void RegisterShopTemplates()
{
    auto& templates = engine::assets::ObjectTemplates::Shared();
    // The registry is shared by the whole program, so a second call finds the key and leaves the
    // first registration in place.
    if (templates.Contains(kShopTutorialPages)) return;
    templates.Register(kShopTutorialPages, [](SceneObject& root) {
        kit.Place(root.AddComponent<ui::RectTransform>(), LookKit::kFill);
        auto* info = root.AddComponent<TutorialInfo>();
        info->tutorialName = "ショップ";
        // One text per page. The loop below counts to 2 by hand, so a third text needs a higher
        // bound as well.
        const char* const texts[] = {"パックを買うとギフトアイテムが1つ手に入ります。\nネコにプレゼントしましょう。",
                                     "インテリアを買って\nお部屋を飾りましょう。"};
        for (int i = 0; i < 2; ++i) {
            auto* page = ui::CreateStretchedUiObject(root, "Page" + std::to_string(i))->Owner();
            kit.Label(*page, "Text", texts[i], 34, {{0.5f, 0.5f}, {0, 0}, {760, 400}});
            info->pages.emplace_back(page);
        }
    });
}

// Each group starts hidden, because all of them are placed on the same spot under the kind tabs
// and only the one for the chosen kind may show.
TabButtonGroup* SubTabs(SceneObject& parent, const char* name, const std::vector<std::string>& captions)
{
    auto* tabs = Tabs(parent, name, captions, {{0.5f, 1}, {0, -110}, {230, 76}});
    tabs->Owner()->SetActive(false);
    return tabs;
}

// Runs when the shop scene is loaded. It fills the fields ShopScene lists as set by the scene, and
// fetches no data: the rows are made later from the two templates.
void BuildShop(engine::Scene& scene)
{
    // Under the menu frame: the header's balances and the footer stay in view.
    auto* canvas = ui::CreateRootCanvas(scene, "ShopCanvas", MenuRoot::kMenuLayerSortingOrder - 1);
    auto* root = canvas->Owner();
    // Objects created later lie above earlier ones on this canvas, so the background comes first,
    // then tabs and pages, then the windows and last the box.
    kit.Picture(*root, "Background", "Shop/Background", LookKit::kFill);
    // The component exists before its fields are filled in below, so its constructor cannot use
    // any of them. It sits on an object outside the canvas and reaches the screen through the
    // refs.
    auto* shop = scene.CreateObject("ShopScene")->AddComponent<ShopScene>();
    shop->canvas = Ref<ui::Canvas>(canvas);
    // The order fixes the index: 0 is packs and 1 is interior items, the same numbers
    // ShopSceneArgument::InitTabIndex uses.
    shop->shopTab = Ref<TabButtonGroup>(Tabs(*root, "ShopTabs", {"パック", "インテリア"}, {{0.5f, 1}, {0, -236}, {420, 96}}));

    // The page of the packs.
    auto* packs = kit.Area(*root, "ItemPackShop", {{0.5f, 1}, {0, -350}, {1040, 1340}})->Owner();
    ScrollList(*packs, "Scroll", 16);
    shop->itemPackShopRoot = Ref<SceneObject>(packs);
    // The template is a child of the page and not of the scroll content, so it stays out of the
    // list's layout and is not taken for a row.
    shop->giftContentMenuItemTemplate = Ref<SceneObject>(PackRowTemplate(*packs));

    // The page of the interior items: kind tabs, a row of sub-tabs per kind, the list.
    auto* interior = kit.Area(*root, "InteriorItemShop", {{0.5f, 1}, {0, -350}, {1040, 1340}})->Owner();
    shop->interiorShopTab =
        Ref<TabButtonGroup>(Tabs(*interior, "InteriorTabs", {"新着", "床", "壁", "天井"}, {{0.5f, 1}, {0, 0}, {240, 90}}));
    // Entry i belongs to kind tab i: new, floor, wall, ceiling. Swapping two entries would put one
    // kind's filters under another kind's tab. The position of a caption within its group matters
    // too, as a filter is chosen by index.
    shop->interiorShopSubTabs = {
        Ref<TabButtonGroup>(SubTabs(*interior, "NewSubTabs", {"すべて", "新着・限定", "ストーリー"})),
        Ref<TabButtonGroup>(SubTabs(*interior, "FloorSubTabs", {"すべて", "家具", "ラグ", "床紙"})),
        Ref<TabButtonGroup>(SubTabs(*interior, "WallSubTabs", {"すべて", "壁かけ", "壁紙"})),
        Ref<TabButtonGroup>(SubTabs(*interior, "CeilingSubTabs", {"すべて", "照明", "天井紙"})),
    };
    // Hung from the bottom and 1120 high in a page of 1340, which leaves 220 at the top. The kind
    // tabs take the first 90 of it and the sub-tabs the stretch from 110 to 186.
    auto* interiorList = kit.Area(*interior, "List", {{0.5f, 0}, {0, 0}, {1040, 1120}})->Owner();
    ScrollList(*interiorList, "Scroll", 14);
    shop->interiorItemShopRoot = Ref<SceneObject>(interior);
    shop->interiorContentMenuItemTemplate = Ref<SceneObject>(InteriorRowTemplate(*interior));

    // The windows and the box, above the pages.
    auto* windows = ui::CreateStretchedUiObject(*root, "Windows")->Owner();
    shop->shopPurchaseDialog = Ref<ShopPurchaseDialog>(PurchaseWindow(*windows));
    shop->shopPurchaseConfirmDialog = Ref<ShopPurchaseConfirmDialog>(ConfirmWindow(*windows));
    shop->shopGiftItemPackInfoDialog = Ref<ShopGiftItemPackInfoDialog>(PackInfoWindow(*windows));
    shop->shopGiftItemPackResultDialog = Ref<ShopGiftItemPackResultDialog>(PackResultWindow(*windows));
    shop->shopInteriorItemInfoDialog = Ref<ShopInteriorItemInfoDialog>(BuildItemInfoDialog(*windows));
    shop->shopInteriorItemResultDialog = Ref<ShopInteriorItemResultDialog>(InteriorResultWindow(*windows));
    shop->giftItemPackBox = Ref<ShopGiftItemPackBox>(PackBox(*root));

    shop->bgmClip = LoadClip(SoundFolder(), "bgm_shop.ogg");
    // A clip that fails to load is left out, so the list holds only usable clips. It can end up
    // empty, but the pointer the scene gets is still set.
    auto voices = std::make_shared<RandomAudioClips>();
    for (const char* file : {"voice_shop_enter_0.wav", "voice_shop_enter_1.wav", "voice_shop_enter_2.wav"})
        if (auto clip = LoadClip(SoundFolder(), file)) voices->clips.push_back(clip);
    shop->enterVoiceClips = voices;
    // Only the key is stored. The pages are made by the function RegisterShopTemplates registered
    // under it, so that registration must come before the tutorial is opened.
    shop->tutorialTemplate.key = kShopTutorialPages;
}

/* ------------------------------------------------------------ the gift scene */

ItemGiftCharaSelectDialog* CatWindow(SceneObject& parent)
{
    using R = ItemGiftCharaSelectDialogResult;
    // Asks which cat gets the gift. The tabs choose the cat, and the two buttons only confirm or
    // cancel that choice.
    auto* root = kit.WindowRoot(parent, "ItemGiftCharaSelectDialog", {960, 900});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ItemGiftCharaSelectDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "プレゼント", 46, {{0.5f, 1}, {0, -40}, {860, 70}}));
    window->descriptionText =
        Ref<ui::Text>(kit.Label(*panel, "Description", "{0}を誰にプレゼントしますか？", 34, {{0.5f, 1}, {0, -130}, {860, 90}}));
    auto* tabs = Tabs(*panel, "CatTabs", {"Tove", "Orla", "Nanse", "Pell", "Kelda"}, {{0.5f, 1}, {0, -260}, {168, 168}});
    // The picture is looked up by the window's own catNames at the tab's index, so the captions
    // above must follow that order and catNames needs an entry for every tab. A tab whose target
    // graphic is not an image keeps its look.
    for (size_t i = 0; i < tabs->tabButtons.size(); ++i)
        if (auto* image = dynamic_cast<ui::Image*>(tabs->tabButtons[i]->buttonUI()->TargetGraphic()))
            image->SetSprite(engine::assets::ShippedSprite(std::string("ItemGift/Cat/") + window->catNames[i]));
    window->catSelectTabButtonGroup = Ref<TabButtonGroup>(tabs);
    window->charaNameText = Ref<ui::Text>(kit.Label(*panel, "CatName", "", 44, {{0.5f, 1}, {0, -480}, {600, 70}}, kAccent));
    window->buttons.emplace_back(kit.DialogButtonAt<ItemGiftCharaSelectDialogButton>(*panel, "PresentButton", "プレゼント", R::Present, {-190, 40}));
    window->buttons.emplace_back(kit.DialogButtonAt<ItemGiftCharaSelectDialogButton>(*panel, "CancelButton", "キャンセル", R::Cancel, {190, 40}));
    window->clickedSoundInfos = ButtonSounds({true, false});
    return window;
}

// The template of one gift in the list, inactive like the shop's rows and copied per item.
SceneObject* GiftCell(SceneObject& parent)
{
    auto* rect = kit.Area(parent, "GiftCellTemplate", {{0, 0.5f}, {0, 0}, {220, 300}});
    auto* object = rect->Owner();
    auto* background = object->AddComponent<ui::Image>();
    background->SetSprite(engine::assets::ShippedSprite("ItemGift/Cell"));
    // The whole cell is a button, with its background as the graphic that reacts to a press. The
    // info button lies on top of it as a second, separate target.
    auto* button = object->AddComponent<ui::Button>();
    button->SetTargetGraphic(background);
    auto* cell = object->AddComponent<GiftItemContentMenuItem>();
    cell->actionButton = Ref<ui::Button>(button);
    cell->thumbnailImage = Ref<ui::Image>(kit.Picture(*object, "Thumbnail", "", {{0.5f, 1}, {0, -14}, {170, 170}}));
    cell->gradeImage = Ref<ui::Image>(kit.Picture(*object, "Grade", "", {{0, 1}, {6, -6}, {56, 56}}));
    cell->gradeSprites = GradeSprites();
    cell->nameText = Ref<ui::Text>(kit.Label(*object, "Name", "", 28, {{0.5f, 0}, {0, 60}, {210, 44}}));
    auto* num = kit.Label(*object, "Num", "0", 30, {{0, 0}, {14, 12}, {90, 44}});
    num->SetAlignment(ui::Text::Anchor::MiddleLeft);
    cell->numText = Ref<ui::Text>(num);
    cell->infoButton = Ref<ui::Button>(kit.Press(*object, "InfoButton", "Shop/InfoButton", "詳細", {{1, 0}, {-8, 8}, {100, 52}}, 24));
    object->SetActive(false);
    return object;
}

// The gift scene is a strip along the bottom with no background picture of its own, because it is
// loaded together with the room, which stays visible behind it.
void BuildItemGift(engine::Scene& scene)
{
    auto* canvas = ui::CreateRootCanvas(scene, "ItemGiftCanvas", 10);
    auto* root = canvas->Owner();
    auto* screen = scene.CreateObject("ItemGiftUIController")->AddComponent<ItemGiftUIController>();
    screen->canvas = Ref<ui::Canvas>(canvas);
    auto* panel = kit.Area(*root, "GiftPanel", {{0.5f, 0}, {0, 220}, {1060, 440}})->Owner();
    panel->AddComponent<ui::Image>()->SetSprite(engine::assets::ShippedSprite("ItemGift/Panel"));
    kit.Label(*panel, "Title", "プレゼントするアイテムを選んでね", 34, {{0.5f, 1}, {0, -14}, {900, 56}});
    auto* view = kit.Area(*panel, "List", {{0.5f, 0}, {0, 20}, {1020, 320}});
    auto* scroll = view->Owner()->AddComponent<ui::ScrollRect>();
    scroll->SetVertical(false);
    view->Owner()->AddComponent<ui::RectMask2D>();
    // Starts with a width of 0 and grows sideways with its cells. The height is fixed at the
    // view's 320, which leaves room for cells of 300.
    auto* content = kit.Area(*view->Owner(), "Content", {{0, 0.5f}, {0, 0}, {0, 320}});
    auto* layout = content->Owner()->AddComponent<ui::HorizontalLayoutGroup>();
    layout->SetSpacing(14);
    layout->SetChildAlignment(ui::LayoutGroup::Alignment::Start);
    layout->SetPadding(10, 10);
    layout->SetFitsChildren(true);
    scroll->SetContent(content);
    screen->contentRoot = Ref<ui::RectTransform>(content);
    // Kept on the panel and outside contentRoot, so whatever clears or lays out the list's content
    // does not touch the template.
    screen->giftItemMenuItemBase = Ref<SceneObject>(GiftCell(*panel));
    auto* windows = ui::CreateStretchedUiObject(*root, "Windows")->Owner();
    screen->itemGiftCharaSelectDialog = Ref<ItemGiftCharaSelectDialog>(CatWindow(*windows));
    screen->itemInfoDialog = Ref<ShopInteriorItemInfoDialog>(BuildItemInfoDialog(*windows));
    screen->homeBgms = LoadHomeBgms(SoundFolder());
}

}  // namespace

// Used by both scenes, each with its own window under its own parent; nothing is shared between
// them. Title, picture and description start blank and have to be filled before the window is
// shown.
ShopInteriorItemInfoDialog* BuildItemInfoDialog(SceneObject& parent)
{
    auto* root = kit.WindowRoot(parent, "ShopInteriorItemInfoDialog", {880, 940});
    auto* panel = kit.Panel(*root);
    auto* window = kit.AddWindow<ShopInteriorItemInfoDialog>(*root);
    window->titleText = Ref<ui::Text>(kit.Label(*panel, "Title", "", 46, {{0.5f, 1}, {0, -40}, {780, 70}}));
    window->thumbnailImage = Ref<ui::Image>(kit.Picture(*panel, "Picture", "", {{0.5f, 1}, {0, -140}, {320, 320}}));
    window->descriptionText = Ref<ui::Text>(kit.Label(*panel, "Description", "", 34, {{0.5f, 1}, {0, -500}, {780, 200}}));
    window->buttons.emplace_back(kit.DialogButtonAt<ShopInteriorItemInfoDialogButton>(*panel, "CloseButton", "閉じる",
                                                                                  ShopInteriorItemInfoDialogResult::Close, {0, 40}));
    window->clickedSoundInfos = ButtonSounds({false});
    return window;
}

// The group name is what a transition gives as its next level, such as "Shop". Renaming a group
// here breaks the buttons that lead to it.
std::vector<Utilities::SceneGroup> Groups()
{
    using Utilities::SceneRef;
    return {
        {"Shop", {SceneRef{kShopScenePath, "", false}}},
        // The gift list over the room: the room's scene second.
        {"ItemGift", {SceneRef{kItemGiftScenePath, "", false}, SceneRef{HomeScenes::kHomeRoomScenePath, "", false}}},
    };
}

// Stores the builders under their paths; a scene's objects are made when it is loaded. The room's
// path used by the "ItemGift" group is not registered here and needs its own registration before
// that group loads.
void Register(engine::SceneManager& scenes)
{
    // Comes first so that the tutorial's key is known before any shop scene can refer to it.
    RegisterShopTemplates();
    scenes.Register(kShopScenePath, BuildShop);
    scenes.Register(kItemGiftScenePath, BuildItemGift);
}

}  // namespace ShopScenes
