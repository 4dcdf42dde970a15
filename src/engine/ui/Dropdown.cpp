/*
 * Keeps the chosen index within the options and the caption in step with it, and builds the open
 * list from new objects under the root canvas. Show creates a blocker and a list with one button
 * per option; their click handlers lead back to Hide, which destroys both. Whether the dropdown is
 * open is read from the handle to the list alone.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace engine::ui {

void Dropdown::SetOptions(std::vector<OptionData> options)
{
    options_ = std::move(options);
    // The old index is fitted to the new options: index 4 with two options left becomes 1 and
    // raises the event. If the index stays, no event is raised even though the option behind it
    // may differ.
    Apply(value_, true);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    options_.clear();
    // Going back to 0 raises no event here, unlike a change through SetOptions.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Apply(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Apply(value, false); }

void Dropdown::Apply(int value, bool notify)
{
    // The empty case has to be split off, since clamp must not be given an upper bound of -1 below
    // its lower bound of 0.
    int v = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    // Raised last, so listeners already find the new value and caption in place.
    if (changed && notify) onValueChanged_.Invoke(v);
}

void Dropdown::RefreshShownValue()
{
    // With no options the index is 0 and this is null, which blanks the caption.
    const OptionData* option = value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (auto* c = caption_.Get()) c->SetText(option ? option->text : std::string());
    if (auto* i = captionImage_.Get()) {
        i->SetSprite(option ? option->image : nullptr);
        i->SetEnabled(option && option->image);
    }
}

void Dropdown::SetCaptionText(Text* text)
{
    caption_ = Ref<Text>(text);
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image)
{
    captionImage_ = Ref<Image>(image);
    RefreshShownValue();
}

std::vector<SceneObject*> Dropdown::ListItems() const
{
    std::vector<SceneObject*> out;
    for (auto& ref : items_)
        if (auto* o = ref.Get()) out.push_back(o);
    return out;
}

void Dropdown::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable()) Show();
}

void Dropdown::Show()
{
    // A second list would overwrite the handles to the first, and Hide could no longer reach it.
    if (IsExpanded() || !IsInteractable()) return;
    auto* canvas = DrawingCanvas(Owner());
    auto* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    SceneObject& root = *canvas->RootCanvas()->Owner();
    Rect at = self->WorldRect();
    float itemHeight = itemHeight_ > 0 ? itemHeight_ : at.height;

    // The blocker: a full-screen target beneath the list; a tap on it closes the list.
    auto* blockerCanvas = CreateNestedCanvas(root, "Blocker", kListSortingOrder - 1);
    auto* blockerImage = blockerCanvas->Owner()->AddComponent<Image>();
    // Invisible, yet still a graphic, which a raycast needs in order to hit the blocker.
    blockerImage->SetColor(Color::Clear());
    auto* blockerButton = blockerCanvas->Owner()->AddComponent<Button>();
    // The handlers hold this handle instead of a plain pointer, so a click after the dropdown is
    // gone does nothing.
    Ref<Dropdown> ref(this);
    blockerButton->OnClick().Add([ref] {
        if (auto* d = ref.Get()) d->Hide();
    });
    blocker_ = Ref<SceneObject>(blockerCanvas->Owner());

    // The list, below the dropdown, one option under the other.
    auto* listRect = CreateUiObject(root, "Dropdown List");
    auto* listCanvas = listRect->Owner()->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(kListSortingOrder);
    listRect->Owner()->AddComponent<GraphicRaycaster>();
    listRect->SetAnchors({0, 0}, {0, 0});
    // The pivot is the list's top left corner, so it hangs down from the given point.
    listRect->SetPivot({0, 1});
    listRect->SetAnchoredPosition({at.x, at.y});
    listRect->SetSizeDelta({at.width, itemHeight * static_cast<float>(options_.size())});
    list_ = Ref<SceneObject>(listRect->Owner());
    items_.clear();
    for (size_t i = 0; i < options_.size(); ++i) {
        auto* item = CreateButton(*listRect->Owner(), "Item " + std::to_string(i) + ": " + options_[i].text);
        auto* r = item->GetComponent<RectTransform>();
        // Anchored along the list's top edge, an item takes the full width with a width delta of
        // 0. At a height of 40, item 2 sits at -80.
        r->SetAnchors({0, 1}, {1, 1});
        r->SetPivot({0.5f, 1});
        r->SetSizeDelta({0, itemHeight});
        r->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        CreateText(*item->Owner(), "Label", options_[i].text);
        int index = static_cast<int>(i);
        item->OnClick().Add([ref, index] {
            if (auto* d = ref.Get()) {
                // Listeners of the value run while the list is still open.
                d->SetValue(index);
                d->Hide();
            }
        });
        items_.emplace_back(item->Owner());
    }
}

void Dropdown::Hide()
{
    // Either object may be gone already or never have existed, so Hide can be called at any time
    // and more than once.
    if (auto* l = list_.Get()) Destroy(l);
    if (auto* b = blocker_.Get()) Destroy(b);
    list_.Reset();
    blocker_.Reset();
    items_.clear();
}

void Dropdown::OnDisable()
{
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine::ui
