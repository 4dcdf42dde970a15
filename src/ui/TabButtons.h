#pragma once
// Tab groups and tab buttons: a group keeps one tab selected, and the
// selected tab's button is the one that is not interactable. Every tab button
// reports changes of its interactable state; look components turn that into
// a position, a colour or a sprite. Derived classes of other screens override
// the virtual operations and call the base first.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class RectTransform;
}

class TabButtonBase : public engine::Component {
public:
    // The button of the same object (taken on first use when not set).
    engine::ui::Button* buttonUI();
    engine::Event<> onInteractableChanged;

    virtual bool interactable();
    // The button's state, then OnInteractableChanged; derived setters call it.
    virtual void SetInteractable(bool value);

    engine::Ref<engine::ui::Button> m_Button;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnInteractableChanged();
};

class TabButtonWithNoticeIcon : public TabButtonBase {
public:
    engine::Ref<engine::ui::Image> noticeIcon;
    engine::Event<> OnNoticeIconEnableChanged;

    engine::ui::Image* NoticeIcon() const { return noticeIcon.Get(); }
    // The image of the child "NoticeIcon" when none is set (the scene's set-up).
    void Setup();
    void SetNoticeEnable(bool enabled);

protected:
    void OnDestroy() override;
};

class TabButtonGroup : public engine::Component {
public:
    std::vector<engine::Ref<TabButtonBase>> tabButtons;
    std::optional<SoundInfo> tabChangeSound;
    int currentTabIndex = 0;
    std::unique_ptr<engine::Event<>> onTabChanged;

    const std::vector<engine::Ref<TabButtonBase>>& TabButtons() const { return tabButtons; }
    int CurrentTabIndex() const { return currentTabIndex; }

    virtual void ChangeTab(int index, bool force, bool action);
    // A new last tab, copied from tab 0; nullptr when the group has none.
    virtual TabButtonBase* AddButton(std::function<void(TabButtonBase*)> buttonAction);
    void AddTabChangedAction(std::function<void()> action, bool invokeImmediate);
    void RefreshInteractable();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void WireClick(TabButtonBase* tab, int index);
};

class TabButtonGroupEx : public TabButtonGroup {
public:
    std::shared_ptr<const engine::ui::Sprite> defaultSprite;
    std::shared_ptr<const engine::ui::Sprite> selectedSprite;
    engine::Color defaultTextColor = engine::Color::White();
    engine::Color selectedTextColor = engine::Color::White();
    std::optional<std::vector<engine::Ref<engine::ui::Text>>> buttonTexts;

    void ChangeTab(int index, bool force, bool action) override;
    TabButtonBase* AddButton(std::function<void(TabButtonBase*)> buttonAction) override;

protected:
    void Awake() override;

private:
    void Collect();
    void Style(int index, bool selected);
};

// Looks that follow a tab's state: the default value while interactable,
// the selected value while not.
class ChangeAnchoredPositionTabButton : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Vec2 defaultPosition;
    engine::Vec2 selectedPosition;
    void ChangePosition();

protected:
    void Awake() override;

private:
    engine::Ref<TabButtonBase> tabButtonBase;
};

class ChangeColorTabButton : public engine::Component {
public:
    engine::Ref<engine::ui::Graphic> target;
    engine::Color defaultColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    void ChangeColor();

protected:
    void Awake() override;

private:
    engine::Ref<TabButtonBase> tabButtonBase;
};

class ChangeSpriteTabButton : public engine::Component {
public:
    engine::Ref<engine::ui::Image> target;
    std::shared_ptr<const engine::ui::Sprite> defaultSprite;
    std::shared_ptr<const engine::ui::Sprite> selectedSprite;
    void ChangeSprite();

protected:
    void Awake() override;

private:
    engine::Ref<TabButtonBase> tabButtonBase;
};

// Raises OnToggleChanged when any of its toggles changes.
class ToggleButtonGroup : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Toggle>> toggles;
    engine::Event<> OnToggleChanged;
    const std::vector<engine::Ref<engine::ui::Toggle>>& Toggles() const { return toggles; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<engine::Ref<engine::ui::Toggle>, int>> handlers_;
};

// The image shows onSprite while the toggle is on, offSprite while off.
class SwapSpriteWithToggleChange : public engine::Component {
public:
    std::shared_ptr<const engine::ui::Sprite> onSprite;
    std::shared_ptr<const engine::ui::Sprite> offSprite;
    engine::Ref<engine::ui::Image> targetImage;
    void UpdateSprite();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Toggle> toggle;
};

// One of four looks and the usability of a dialog button in one call.
class ChangeButtonStates : public engine::Component {
public:
    enum class ButtonColor { White = 0, Pink = 1, Purple = 2, Gray = 3 };
    enum class TextColor { White = 0, Brown = 1 };

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Image> buttonImage;
    engine::Ref<engine::ui::Text> buttonText;
    std::shared_ptr<const engine::ui::Sprite> whiteSprite;
    std::shared_ptr<const engine::ui::Sprite> pinkSprite;
    std::shared_ptr<const engine::ui::Sprite> purpleSprite;
    std::shared_ptr<const engine::ui::Sprite> graySprite;
    engine::Color whiteColor = engine::Color::White();
    engine::Color brownColor = engine::Color::White();

    void Switching(ButtonColor buttonColor, TextColor textColor, bool status);
};
