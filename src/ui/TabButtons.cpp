/*
 * Runs tab selection as a chain: a click calls the group's ChangeTab, which stores the index and
 * sets the interactable state of its tabs, and each tab then raises its change event, on which the
 * look components redraw. The styled group adds sprites and text colours by index, so its text
 * list has to stay parallel to the tab list. The toggle and dialog components further down work on
 * their own and share no state with the groups.
 */
#include "ui/TabButtons.h"

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundPlayers.h"

using engine::Ref;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

/* TAB BUTTON */

engine::ui::Button* TabButtonBase::buttonUI()
{
    // Looked up here as well as in Awake, because a group's Awake may reach a tab whose own Awake
    // has not run yet.
    if (!m_Button) m_Button = Ref<Button>(GetComponent<Button>());
    return m_Button.Get();
}

void TabButtonBase::Awake() { m_Button = Ref<Button>(GetComponent<Button>()); }

void TabButtonBase::OnDestroy() { onInteractableChanged.Clear(); }

bool TabButtonBase::interactable()
{
    auto* b = buttonUI();
    // A tab without a button counts as not interactable, so its looks show the selected state.
    return b && b->Interactable();
}

void TabButtonBase::SetInteractable(bool value)
{
    if (auto* b = buttonUI()) {
        // The selected tab is the one switched off: its look components show
        // that it is selected, so its button draws no disabled tint.
        b->SetTransition(Button::Transition::None);
        b->SetInteractable(value);
    }
    // Raised even when the value is the same or there is no button, so every call makes the looks
    // apply themselves again.
    OnInteractableChanged();
}

void TabButtonBase::OnInteractableChanged() { onInteractableChanged.Invoke(); }

void TabButtonWithNoticeIcon::Setup()
{
    if (noticeIcon) return;
    if (auto* child = Owner()->Find("NoticeIcon")) noticeIcon = Ref<Image>(child->GetComponent<Image>());
}

void TabButtonWithNoticeIcon::SetNoticeEnable(bool enabled)
{
    if (auto* icon = noticeIcon.Get()) icon->SetEnabled(enabled);
    // Listeners are told on every call, even without an icon or a change.
    OnNoticeIconEnableChanged.Invoke();
}

void TabButtonWithNoticeIcon::OnDestroy()
{
    TabButtonBase::OnDestroy();
    OnNoticeIconEnableChanged.Clear();
}

/* TAB GROUP */

void TabButtonGroup::Awake()
{
    // Brings the buttons in line with the index set in the scene; no tab-changed event is raised
    // for this first selection.
    RefreshInteractable();
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (auto* tab = tabButtons[i].Get()) WireClick(tab, static_cast<int>(i));
}

void TabButtonGroup::OnDestroy()
{
    // The click handlers hold a plain pointer to this group, so they must not outlive it.
    for (auto& t : tabButtons)
        if (auto* tab = t.Get())
            if (auto* b = tab->buttonUI()) b->OnClick().Clear();
    if (onTabChanged) onTabChanged->Clear();
}

void TabButtonGroup::WireClick(TabButtonBase* tab, int index)
{
    auto* b = tab->buttonUI();
    if (!b) return;
    // The index is fixed at wiring time, so reordering tabButtons afterwards would make clicks
    // select the wrong tab. ChangeTab is virtual, so a click also runs the override of a derived
    // group.
    b->OnClick().Add([this, index] {
        ChangeTab(index, false, true);
        if (tabChangeSound)
            if (auto* audio = SoundPlayerHub::audioManager.Get()) audio->Play(*tabChangeSound, -1);
    });
}

void TabButtonGroup::RefreshInteractable()
{
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (auto* tab = tabButtons[i].Get()) tab->SetInteractable(static_cast<int>(i) != currentTabIndex);
}

void TabButtonGroup::ChangeTab(int index, bool force, bool action)
{
    // With force, choosing the current tab again still refreshes the buttons and, with action set,
    // raises the event.
    if (index == currentTabIndex && !force) return;
    currentTabIndex = index;
    // The state is settled before the event, so listeners already see the new index and buttons.
    RefreshInteractable();
    if (action && onTabChanged) onTabChanged->Invoke();
}

TabButtonBase* TabButtonGroup::AddButton(std::function<void(TabButtonBase*)> buttonAction)
{
    if (tabButtons.empty() || !tabButtons[0]) {
        engine::Log::Warning("TabButtonGroup {}: no tab to copy", Owner()->Name());
        return nullptr;
    }
    auto* tab = engine::Instantiate(*tabButtons[0], *Owner());
    if (!tab) return nullptr;
    int index = static_cast<int>(tabButtons.size());
    WireClick(tab, index);
    // Tab 0 may be the selected one, and its copy would then start switched off.
    tab->SetInteractable(true);
    tabButtons.emplace_back(tab);
    // Called last, when the tab is already wired and in the list, so the action can override what
    // was set above.
    if (buttonAction) buttonAction(tab);
    return tab;
}

void TabButtonGroup::AddTabChangedAction(std::function<void()> action, bool invokeImmediate)
{
    // The event is created with the first action; until then ChangeTab has nothing to raise.
    if (!onTabChanged) onTabChanged = std::make_unique<engine::Event<>>();
    onTabChanged->Add(action);
    if (invokeImmediate && action) action();
}

/* TAB GROUP WITH STYLES */

void TabButtonGroupEx::Awake()
{
    // The base goes first because Collect reads the selected state from the buttons that it sets.
    TabButtonGroup::Awake();
    if (!buttonTexts) Collect();
}

void TabButtonGroupEx::Collect()
{
    // The list exists from here on, even if empty, which marks the collection as done. Each text
    // is added before Style runs for its index, as Style looks it up there.
    buttonTexts.emplace();
    for (size_t i = 0; i < tabButtons.size(); ++i) {
        Text* text = nullptr;
        if (auto* tab = tabButtons[i].Get())
            for (auto& child : tab->Owner()->Children())
                if ((text = child->GetComponentInChildren<Text>(true))) break;
        // A tab without a text still gets an empty entry, which keeps the later indices matched to
        // their tabs.
        buttonTexts->emplace_back(text);
        auto* tab = tabButtons[i].Get();
        Style(static_cast<int>(i), tab && !tab->interactable());
    }
}

void TabButtonGroupEx::Style(int index, bool selected)
{
    if (index < 0 || index >= static_cast<int>(tabButtons.size())) return;
    auto i = static_cast<size_t>(index);
    if (auto* tab = tabButtons[i].Get())
        if (auto* b = tab->buttonUI())
            if (auto* image = dynamic_cast<Image*>(b->TargetGraphic()))
                image->SetSprite(selected ? selectedSprite : defaultSprite);
    if (buttonTexts && i < buttonTexts->size())
        if (auto* text = (*buttonTexts)[i].Get()) text->SetColor(selected ? selectedTextColor : defaultTextColor);
}

void TabButtonGroupEx::ChangeTab(int index, bool force, bool action)
{
    if (!buttonTexts) Collect();
    // The old tab loses its style while currentTabIndex still names it. If the base then refuses
    // the change, the last line styles the same tab as selected again. Listeners of the tab change
    // run inside the base call, before the new tab has its selected style.
    Style(currentTabIndex, false);
    TabButtonGroup::ChangeTab(index, force, action);
    Style(currentTabIndex, true);
}

TabButtonBase* TabButtonGroupEx::AddButton(std::function<void(TabButtonBase*)> buttonAction)
{
    // Collecting has to come before the base adds the tab: afterwards it would include the new
    // tab, and the entry added below would be a second one for it.
    if (!buttonTexts) Collect();
    auto* tab = TabButtonGroup::AddButton(std::move(buttonAction));
    if (!tab) return nullptr;
    Text* text = nullptr;
    for (auto& child : tab->Owner()->Children())
        if ((text = child->GetComponentInChildren<Text>(true))) break;
    buttonTexts->emplace_back(text);
    Style(static_cast<int>(tabButtons.size()) - 1, false);
    return tab;
}

/* LOOKS */

namespace {

// Binds a look to the tab button on its own object and applies it once, so it is right before the
// first change. The listener keeps a reference to the look, which therefore has to live as long as
// the tab can raise the event.
template <typename Look>
void FollowTab(Look& look, Ref<TabButtonBase>& tab, void (Look::*apply)())
{
    tab = Ref<TabButtonBase>(look.template GetComponent<TabButtonBase>());
    if (auto* t = tab.Get()) t->onInteractableChanged.Add([&look, apply] { (look.*apply)(); });
    (look.*apply)();
}

}  // namespace

void ChangeAnchoredPositionTabButton::Awake()
{
    FollowTab(*this, tabButtonBase, &ChangeAnchoredPositionTabButton::ChangePosition);
}

void ChangeAnchoredPositionTabButton::ChangePosition()
{
    auto* tab = tabButtonBase.Get();
    auto* rect = rectTransform.Get();
    if (tab && rect) rect->SetAnchoredPosition(tab->interactable() ? defaultPosition : selectedPosition);
}

void ChangeColorTabButton::Awake() { FollowTab(*this, tabButtonBase, &ChangeColorTabButton::ChangeColor); }

void ChangeColorTabButton::ChangeColor()
{
    auto* tab = tabButtonBase.Get();
    auto* g = target.Get();
    if (tab && g) g->SetColor(tab->interactable() ? defaultColor : selectedColor);
}

void ChangeSpriteTabButton::Awake() { FollowTab(*this, tabButtonBase, &ChangeSpriteTabButton::ChangeSprite); }

void ChangeSpriteTabButton::ChangeSprite()
{
    auto* tab = tabButtonBase.Get();
    auto* image = target.Get();
    if (tab && image) image->SetSprite(tab->interactable() ? defaultSprite : selectedSprite);
}

/* TOGGLES */

void ToggleButtonGroup::Start()
{
    // Ids kept from another group would remove the wrong listeners later, so only those returned
    // here are stored.
    handlers_.clear();  // a copied group starts without its original's
    for (auto& t : toggles)
        if (auto* toggle = t.Get())
            handlers_.emplace_back(t, toggle->OnValueChanged().Add([this](bool) { OnToggleChanged.Invoke(); }));
}

void ToggleButtonGroup::OnDestroy()
{
    // Only its own listeners: the toggles may serve others too.
    for (auto& [t, id] : handlers_)
        if (auto* toggle = t.Get()) toggle->OnValueChanged().Remove(id);
    handlers_.clear();
    OnToggleChanged.Clear();
}

void SwapSpriteWithToggleChange::Awake()
{
    toggle = Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
    if (auto* t = toggle.Get()) t->OnValueChanged().Add([this](bool) { UpdateSprite(); });
    // The toggle reports only changes, so its starting state has to be drawn here.
    UpdateSprite();
}

void SwapSpriteWithToggleChange::OnDestroy()
{
    if (auto* t = toggle.Get()) t->OnValueChanged().Clear();
}

void SwapSpriteWithToggleChange::UpdateSprite()
{
    auto* t = toggle.Get();
    auto* image = targetImage.Get();
    if (t && image) image->SetSprite(t->IsOn() ? onSprite : offSprite);
}

/* DIALOG BUTTON LOOKS */

void ChangeButtonStates::Switching(ButtonColor buttonColor, TextColor textColor, bool status)
{
    if (auto* image = buttonImage.Get()) {
        // Stays null for a value outside the enum; then, as with a sprite that is not set, the
        // image keeps its present picture.
        const std::shared_ptr<const engine::ui::Sprite>* sprite = nullptr;
        switch (buttonColor) {
        case ButtonColor::White: sprite = &whiteSprite; break;
        case ButtonColor::Pink: sprite = &pinkSprite; break;
        case ButtonColor::Purple: sprite = &purpleSprite; break;
        case ButtonColor::Gray: sprite = &graySprite; break;
        }
        if (sprite && *sprite) image->SetSprite(*sprite);
    }
    if (auto* text = buttonText.Get()) {
        switch (textColor) {
        case TextColor::White: text->SetColor(whiteColor); break;
        case TextColor::Brown: text->SetColor(brownColor); break;
        }
    }
    // Applied even when the image or the text is missing.
    if (auto* b = button.Get()) b->SetInteractable(status);
}
