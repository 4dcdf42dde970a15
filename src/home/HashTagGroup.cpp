/*
 * Builds the hashtag toggles and their chips, lays the toggles out and passes the selection on as
 * a filter. The toggle is the one source of truth: a tap on it, or on its chip, changes the
 * toggle's state, and its listener then updates the chip and calls Refilter, which collects the
 * ids that are on and hands them to InteriorUIController. Opening the panel plays an animation and
 * starts a layout coroutine, which a later opening or the panel's destruction cancels. Initialize
 * can run again and adds only tags that have no toggle yet.
 */
#include "home/HashTagGroup.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "home/InteriorUIController.h"
#include "master/HashtagsMaster.h"
#include "savedata/UserData.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

// The margin a tag toggle keeps on each side of its label.
constexpr float kToggleLabelMargin = 24;

enum class Button { Yes, No, Push };

// Silent when the hub, the audio manager or the sound set is missing, so the panel works without
// them.
void PlayButton(Button which)
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    auto* sounds = hub ? hub->ButtonSounds() : nullptr;
    if (!audio || !sounds) return;
    audio->Play(which == Button::Yes ? sounds->yesButtonSe : which == Button::No ? sounds->noButtonSe : sounds->pushButtonSe, -1);
}

}  // namespace

/* ------------------------------------------------------------ one toggle */

engine::ui::Toggle* ToggleHashTagUI::Toggle()
{
    // Looks the component up once and keeps it in the field, which GetEnableHashTagIds later reads
    // directly.
    if (!toggle) toggle = engine::Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
    return toggle.Get();
}

void ToggleHashTagUI::Awake()
{
    // The listener holds a Ref and not `this`, so a call after the component is gone does nothing.
    engine::Ref<ToggleHashTagUI> self(this);
    if (auto* t = Toggle())
        t->OnValueChanged().Add([self](bool) {
            if (auto* s = self.Get()) s->UpdateUI();
        });
    // Brings colour and sprites in line with the toggle's initial state, for which no change event
    // arrives.
    UpdateUI();
}

void ToggleHashTagUI::OnDestroy()
{
    // Clears the whole list, including the listener that HashTagGroup added. It uses the field and
    // not Toggle(), so no lookup happens during destruction.
    if (auto* t = toggle.Get()) t->OnValueChanged().Clear();
}

// The text is set before its width is measured. A label 100 wide gives a toggle of 100 + 2 * 24 =
// 148, the width the row layout then works with.
void ToggleHashTagUI::SetTagName(const std::string& name)
{
    auto* text = tagText.Get();
    if (!text) return;
    text->SetText(name);
    if (auto* rect = GetComponent<engine::ui::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal,
                                        text->PreferredWidth() + 2 * kToggleLabelMargin);
}

void ToggleHashTagUI::UpdateUI()
{
    bool on = Toggle() && Toggle()->IsOn();
    if (auto* t = tagText.Get()) t->SetColor(on ? enableColor : disableColor);
    if (auto* i = baseImage.Get()) i->SetSprite(on ? enableBaseSprite : disableBaseSprite);
    if (auto* i = markImage.Get()) i->SetSprite(on ? enableMarkSprite : disableMarkSprite);
}

/* ------------------------------------------------------------ one chip */

void EnableHashTagUIController::Initialize(const std::string& tagName, std::function<void()> clickAction)
{
    if (auto* t = tagText.Get()) t->SetText(tagName);
    // Added next to the listener from Awake: that one hides the chip, this one switches the tag
    // off.
    if (auto* b = disableButton.Get(); b && clickAction) b->OnClick().Add(std::move(clickAction));
}

void EnableHashTagUIController::Awake()
{
    engine::Ref<EnableHashTagUIController> self(this);
    if (auto* b = disableButton.Get())
        b->OnClick().Add([self] {
            if (auto* s = self.Get()) s->Owner()->SetActive(false);
        });
}

void EnableHashTagUIController::OnDestroy()
{
    if (auto* b = disableButton.Get()) b->OnClick().Clear();
}

/* ------------------------------------------------------------ the search tab */

bool SearchTabButton::interactable() { return TabButtonBase::interactable(); }

void SearchTabButton::SetInteractable(bool value)
{
    TabButtonBase::SetInteractable(value);
    // The base call may have disabled the button; enabling it afterwards is what keeps the current
    // tab pressable, so the order matters.
    if (auto* b = buttonUI()) b->SetInteractable(true);
}

/* ------------------------------------------------------------ the panel */

void HashTagGroup::Awake()
{
    // Must be read before the handle is first moved below. The scene's position counts as the "on"
    // side, and the "off" side is its mirror image.
    if (auto* handle = andToggleHandleImage.Get())
        if (auto* rect = handle->GetRectTransform()) andToggleHandleX = rect->AnchoredPosition().x;
    engine::Ref<HashTagGroup> self(this);
    if (auto* b = windowToggleButton.Get())
        b->OnClick().Add([self] {
            if (auto* s = self.Get()) s->ToggleOpen();
        });
    if (auto* t = andSearchToggle.Get())
        t->OnValueChanged().Add([self](bool value) {
            auto* s = self.Get();
            if (!s) return;
            PlayButton(Button::Push);
            s->UpdateAndSearchToggleHandle(value);
            s->Refilter();
        });
    // Put the handle and the animator in step with the initial state, without the sound or
    // filtering of a real change.
    UpdateAndSearchToggleHandle(IsAndSearch());
    ApplyIsOpen();
}

void HashTagGroup::OnDestroy()
{
    if (auto* b = windowToggleButton.Get()) b->OnClick().Clear();
    if (auto* t = andSearchToggle.Get()) t->OnValueChanged().Clear();
    if (layoutCts_) layoutCts_->Cancel();
}

bool HashTagGroup::IsAndSearch() const
{
    auto* t = andSearchToggle.Get();
    return t && t->IsOn();
}

std::vector<int> HashTagGroup::GetEnableHashTagIds() const
{
    std::vector<int> out;
    // Walks the list in insertion order and skips toggles that have been destroyed.
    for (auto& [id, ref] : toggleTagUIDic)
        if (auto* t = ref.Get(); t && t->toggle && t->toggle->IsOn()) out.push_back(id);
    return out;
}

ToggleHashTagUI* HashTagGroup::FindToggle(int tagId) const
{
    for (auto& [id, ref] : toggleTagUIDic)
        if (id == tagId) return ref.Get();
    return nullptr;
}

EnableHashTagUIController* HashTagGroup::FindChip(int tagId) const
{
    for (auto& [id, ref] : enableHashTagDic)
        if (id == tagId) return ref.Get();
    return nullptr;
}

// Does nothing without user data. A tag that lacks its root, template, table row or component is
// skipped and, having no entry, is tried again on the next call.
void HashTagGroup::Initialize()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) return;
    auto* root = toggleButtonRoot.Get();
    auto* chips = subTabRoot.Get();
    engine::Ref<HashTagGroup> self(this);
    for (int tagId : data->InteriorInfo.allTagIds) {
        if (FindToggle(tagId) || !root || !toggleTagUIBase.IsSet()) continue;
        auto row = HashtagsMaster::Instance().FindItem(static_cast<std::uint32_t>(tagId));
        if (!row) continue;  // not in the table (logged by the lookup)
        auto* object = toggleTagUIBase.Instantiate(*root->Owner());
        auto* toggle = object ? object->GetComponent<ToggleHashTagUI>() : nullptr;
        if (!toggle) continue;
        object->SetActive(true);
        toggle->SetHashTagId(tagId);
        std::string tagName = "#" + row->name;
        toggle->SetTagName(tagName);
        if (auto* t = toggle->Toggle())
            t->OnValueChanged().Add([self, tagId](bool value) {
                if (auto* s = self.Get()) s->OnTagToggled(tagId, value);
            });
        // Entered before the chip is made, so a tag whose chip cannot be made still filters.
        toggleTagUIDic.emplace_back(tagId, engine::Ref<ToggleHashTagUI>(toggle));

        auto* chipObject = chips && enableHashTagTemplate.IsSet() ? enableHashTagTemplate.Instantiate(*chips) : nullptr;
        auto* chip = chipObject ? chipObject->GetComponent<EnableHashTagUIController>() : nullptr;
        if (!chip) continue;
        // A chip starts hidden and appears when its tag is selected.
        chipObject->SetActive(false);
        engine::Ref<ToggleHashTagUI> toggleRef(toggle);
        // Only the toggle is changed here; the chip and the filter follow from its change
        // listener.
        chip->Initialize(tagName, [toggleRef] {
            if (auto* t = toggleRef.Get())
                if (auto* control = t->Toggle()) control->SetIsOn(false);
        });
        enableHashTagDic.emplace_back(tagId, engine::Ref<EnableHashTagUIController>(chip));
    }
}

void HashTagGroup::OnTagToggled(int tagId, bool value)
{
    PlayButton(value ? Button::Yes : Button::No);
    UpdateEnableHashTag(tagId, value);
    Refilter();
}

void HashTagGroup::Refilter()
{
    if (auto* ui = interiorUIController.Get()) ui->FilterInteriorHashTagIds(GetEnableHashTagIds(), IsAndSearch());
}

void HashTagGroup::UpdateEnableHashTag(int tagId, bool enabled)
{
    auto* chip = FindChip(tagId);
    // A tag may have a toggle but no chip.
    if (!chip) return;
    chip->Owner()->SetActive(enabled);
    if (enabled) chip->Owner()->SetAsFirstSibling();  // the newest selection first
}

void HashTagGroup::UpdateAndSearchToggleHandle(bool isOn)
{
    auto* handle = andToggleHandleImage.Get();
    if (!handle) return;
    handle->SetSprite(isOn ? andToggleOnSprite : andToggleOffSprite);
    if (auto* rect = handle->GetRectTransform()) {
        auto p = rect->AnchoredPosition();
        // With a stored x of 20 the handle sits at 20 when on and at -20 when off; y is kept.
        rect->SetAnchoredPosition({isOn ? andToggleHandleX : -andToggleHandleX, p.y});
    }
}

void HashTagGroup::Show()
{
    isOpen = true;
    ApplyIsOpen();
}

void HashTagGroup::Hide()
{
    isOpen = false;
    ApplyIsOpen();
}

void HashTagGroup::ToggleOpen()
{
    isOpen = !isOpen;
    ApplyIsOpen();
}

void HashTagGroup::ApplyIsOpen()
{
    auto* a = animator.Get();
    if (!a) return;
    auto state = a->GetCurrentAnimatorStateInfo(0);
    // The animator's current state decides, so opening starts only from a closed state and a
    // repeated call does not restart "Enter".
    if (isOpen && (state.IsName("Reset") || state.IsName("Exit"))) {
        a->Play("Enter");
        // Stops a layout still waiting for widths, so that two of them do not position the same
        // toggles.
        if (layoutCts_) layoutCts_->Cancel();
        layoutCts_.emplace();
        Spawn(UpdateUI(layoutCts_->Token()));
    } else if (state.IsName("Enter") || state.IsName("Loop")) {
        a->Play("Exit");
    }
}

// With left and top padding 10, spacing 8, width 300 and toggles of 120 x 40, the first two start
// at x 10 and 138. The third would start at 266 and end at 386, so it moves to x 10, y -10 - (40 +
// 8) = -58. With bottom padding 10 the root then needs 58 + 40 + 10 = 108 in height.
engine::Task<void> HashTagGroup::UpdateUI(engine::CancellationToken token)
{
    auto* root = toggleButtonRoot.Get();
    if (!root) co_return;
    engine::Ref<engine::ui::RectTransform> rootRef(root);
    const float maxWidth = root->Size().x;
    const float left = static_cast<float>(padding.left);
    engine::Vec2 position{left, -static_cast<float>(padding.top)};
    // A copy, because Initialize may append to the member while this coroutine is suspended, which
    // could invalidate the loop's iterators.
    auto entries = toggleTagUIDic;
    for (auto& [id, ref] : entries) {
        auto* toggle = ref.Get();
        auto* rect = toggle ? toggle->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        engine::Ref<engine::ui::RectTransform> rectRef(rect);
        // A new toggle can have no width for some frames. After the last try it is placed with
        // width 0 rather than holding up the rest.
        for (int i = 0; i < kWidthWaitFrames && rectRef && rectRef->Size().x == 0; ++i) co_await engine::NextFrame(token);
        if (!rectRef || !rootRef) co_return;
        engine::Vec2 size = rectRef->Size();
        // The first test keeps a toggle wider than the row from wrapping again and leaving an
        // empty row.
        if (position.x > left && position.x + size.x > maxWidth) {
            position.x = left;
            position.y -= size.y + spacing.y;
            engine::Vec2 rootSize = rootRef->Size();
            float needed = -position.y + size.y + static_cast<float>(padding.bottom);
            if (needed > rootSize.y)
                rootRef->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical, needed);
        }
        rectRef->SetAnchoredPosition(position);
        position.x += size.x + spacing.x;
    }
}
