#pragma once
// The hashtag filter of the interior edit screen's search tab: a fold-out
// panel with one toggle per hashtag ("#" + its name), an AND/OR switch and a
// row of chips for the selected tags. Every change filters the stock list
// again (AND: the item has every selected tag; OR: at least one; nothing
// selected: nothing shown).
//
//   HashTagGroup              the panel
//   ToggleHashTagUI           one tag toggle
//   EnableHashTagUIController one chip; tapping it deselects its tag
//   SearchTabButton           the search tab's button, pressable while current
//
// Layout of the toggles, top-anchored: the first row starts at (left,
// -top) padding, a toggle that does not fit the row's width starts the next
// row (unless it is the first of its row), rows go down by their height
// plus the vertical spacing, and the root's height grows to hold the rows
// and the bottom padding (it never shrinks).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "ui/TabButtons.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine
class InteriorUIController;

class ToggleHashTagUI : public engine::Component {
public:
    /* SET BY THE TEMPLATE */
    engine::Ref<engine::ui::Text> tagText;
    engine::Ref<engine::ui::Image> baseImage;
    engine::Ref<engine::ui::Image> markImage;
    engine::Color disableColor = engine::Color::White();
    engine::Color enableColor = engine::Color::White();
    std::shared_ptr<const engine::ui::Sprite> disableBaseSprite, enableBaseSprite, disableMarkSprite, enableMarkSprite;
    engine::Ref<engine::ui::Toggle> toggle;  // the object's own when not set

    engine::ui::Text* TagText() const { return tagText.Get(); }
    engine::ui::Toggle* Toggle();
    int HashTagId() const { return hashTagId_; }
    void SetHashTagId(int id) { hashTagId_ = id; }
    // The label, the toggle's width following it.
    void SetTagName(const std::string& name);
    void UpdateUI();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int hashTagId_ = 0;
};

class EnableHashTagUIController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> disableButton;
    engine::Ref<engine::ui::Text> tagText;

    void Initialize(const std::string& tagName, std::function<void()> clickAction);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class SearchTabButton : public TabButtonBase {
public:
    bool interactable() override;
    // As the base, then the button stays usable in every case.
    void SetInteractable(bool value) override;
};

class HashTagGroup : public engine::Component {
public:
    struct Padding {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    // Frames a layout waits for a toggle to have a width before it goes on.
    static constexpr int kWidthWaitFrames = 5;

    /* SET BY THE SCENE */
    engine::assets::TemplateReference toggleTagUIBase;
    engine::Ref<engine::ui::Button> windowToggleButton;
    engine::Ref<engine::ui::RectTransform> toggleButtonRoot;
    engine::Ref<engine::SceneObject> subTabRoot;
    engine::assets::TemplateReference enableHashTagTemplate;
    engine::Ref<InteriorUIController> interiorUIController;
    engine::Ref<engine::ui::Toggle> andSearchToggle;
    engine::Ref<engine::ui::Image> andToggleHandleImage;
    std::shared_ptr<const engine::ui::Sprite> andToggleOnSprite, andToggleOffSprite;
    engine::Ref<engine::Animator> animator;  // "Reset", "Enter", "Loop", "Exit"
    Padding padding;
    engine::Vec2 spacing;

    bool IsOpen() const { return isOpen; }
    bool IsAndSearch() const;
    // The ids of the toggles that are on, in the order the toggles were made.
    std::vector<int> GetEnableHashTagIds() const;
    // Adds toggles and chips for the tags not seen before.
    void Initialize();
    void Show();
    void Hide();
    void ToggleOpen();
    void ApplyIsOpen();
    // Lays the toggles out in rows (waits for a toggle without a width, bounded).
    engine::Task<void> UpdateUI(engine::CancellationToken token = {});
    void UpdateAndSearchToggleHandle(bool isOn);
    void UpdateEnableHashTag(int tagId, bool enabled);

    /* INSPECTION */
    ToggleHashTagUI* FindToggle(int tagId) const;
    EnableHashTagUIController* FindChip(int tagId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTagToggled(int tagId, bool value);
    void Refilter();

    bool isOpen = false;
    float andToggleHandleX = 0;
    std::vector<std::pair<int, engine::Ref<ToggleHashTagUI>>> toggleTagUIDic;
    std::vector<std::pair<int, engine::Ref<EnableHashTagUIController>>> enableHashTagDic;
    std::optional<engine::CancellationSource> layoutCts_;
};
