/*
 * Builds the shop's shared parts on top of the kit: gauges, tab rows and page controls, each made
 * under a given parent with its components wired together and then returned. It also supplies the
 * animation the windows open and close with, and finds shipped pictures and sounds by name.
 * Missing sounds come back as an empty value, for the caller to test.
 */
#include "shop/ShopLook.h"

#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/anim/EnterLoopExit.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Application.h"
#include "frame/Common.h"
#include "ui/audio/CommonSoundFiles.h"
#include "ui/audio/SoundAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "ui/PageControlUI.h"
#include "ui/TabButtons.h"

namespace Shop::Look {

using engine::SceneObject;
using engine::Vec2;
namespace ui = engine::ui;

ui::Slider* Gauge(SceneObject& parent, std::string name, const LookKit::Layout& layout, engine::Color fill)
{
    auto* rect = kit.Area(parent, std::move(name), layout);
    rect->Owner()->AddComponent<ui::Image>()->SetColor({0.85f, 0.80f, 0.82f, 1});
    auto* slider = rect->Owner()->AddComponent<ui::Slider>();
    // The gauge only displays a value; the player must not be able to drag it.
    slider->SetInteractable(false);
    auto* fillRect = ui::CreateStretchedUiObject(*rect->Owner(), "Fill");
    auto* fillImage = fillRect->Owner()->AddComponent<ui::Image>();
    fillImage->SetColor(fill);
    fillImage->SetRaycastTarget(false);
    slider->SetFillRect(fillRect);
    slider->SetValueWithoutNotify(0);
    return slider;
}

TabButtonGroup* Tabs(SceneObject& parent, std::string name, const std::vector<std::string>& captions,
                     const LookKit::Layout& row)
{
    const Vec2 tabSize = row.size;
    const float gap = 12;
    // One gap fewer than there are tabs: three tabs 200 wide take 3 * 212 - 12 = 624. They start
    // at 0, 212 and 424, so the last one ends exactly at 624.
    const float width = static_cast<float>(captions.size()) * (tabSize.x + gap) - gap;
    auto* rowRect = kit.Area(parent, std::move(name), {row.anchor, row.offset, {width, tabSize.y}});
    auto* group = rowRect->Owner()->AddComponent<TabButtonGroup>();
    for (size_t i = 0; i < captions.size(); ++i) {
        float x = static_cast<float>(i) * (tabSize.x + gap);
        auto* button = kit.Press(*rowRect->Owner(), "Tab" + std::to_string(i), "Shop/Tab", captions[i], {{0, 0.5f}, {x, 0}, tabSize}, 32);
        auto* tab = button->Owner()->AddComponent<TabButtonBase>();
        tab->m_Button = engine::Ref<ui::Button>(button);
        auto* look = button->Owner()->AddComponent<ChangeColorTabButton>();
        look->target = engine::Ref<ui::Graphic>(button->TargetGraphic());
        look->defaultColor = {0.82f, 0.78f, 0.80f, 1};
        look->selectedColor = engine::Color::White();
        group->tabButtons.emplace_back(tab);
    }
    return group;
}

PageControlUI* Pages(SceneObject& parent, const LookKit::Layout& at)
{
    // Only the anchor and offset of at are used. In the width of 420, Back covers 0 to 110, the
    // number 120 to 300 and Next 310 to 420.
    auto* area = kit.Area(parent, "PageControl", {at.anchor, at.offset, {420, 90}});
    auto* pages = area->Owner()->AddComponent<PageControlUI>();
    pages->backPageButton =
        engine::Ref<ui::Button>(kit.Press(*area->Owner(), "Back", "Shop/PageButton", "＜", {{0, 0.5f}, {0, 0}, {110, 90}}));
    pages->nextPageButton =
        engine::Ref<ui::Button>(kit.Press(*area->Owner(), "Next", "Shop/PageButton", "＞", {{1, 0.5f}, {0, 0}, {110, 90}}));
    pages->enableSprite = engine::assets::ShippedSprite("Shop/PageButton");
    pages->disableSprite = engine::assets::ShippedSprite("Shop/PageButtonOff");
    pages->pageNumText =
        engine::Ref<ui::Text>(kit.Label(*area->Owner(), "PageNum", "1/1", 36, {{0.5f, 0.5f}, {0, 0}, {180, 90}}));
    return pages;
}

// A window of the shop grows its panel in from 85 % and shrinks it out again.
const engine::ShippedController kWindow{"Shop/Window", [] {
    // The panel grows from 0.85 to full size in 0.15 seconds and leaves in 0.12. It is found by
    // the name "Panel", so a window's panel must keep that name to be animated.
    engine::EnterLoopExit shape;
    shape.triggers = false;
    shape.enterSeconds = 0.15;
    shape.exitSeconds = 0.12;
    engine::ScaleIn(shape, "Panel", 0.85f, 1, true);
    return engine::MakeEnterLoopExit(shape);
}};

std::shared_ptr<const engine::AnimatorController> WindowController() { return kWindow.Get(); }

Sprites SpriteList(const std::string& prefix, const std::vector<std::string>& names)
{
    Sprites out;
    // Each name adds one entry, so a position in the names is the same position in the result and
    // can serve as an index, such as a grade.
    for (const auto& name : names) out.push_back(engine::assets::ShippedSprite(prefix + name));
    return out;
}

std::optional<SoundInfo> ShopSound(const char* file, SoundInfo::AudioSourceType type)
{
    auto folder = engine::Application::StreamingAssetsPath() / "sounds";
    // Checked before loading, so an absent file gives no sound instead of reaching LoadSound.
    if (!std::filesystem::exists(folder / file)) return std::nullopt;
    return LoadSound(folder, file, type);
}

}  // namespace Shop::Look
