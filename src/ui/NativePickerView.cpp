/*
 * Builds the picker's canvas once, hidden, and then copies the current NativePicker dialog onto it
 * every frame while that dialog shows. Input runs the other way: row taps and drags become Scroll
 * calls and the button becomes PressOk, and a later Update displays the outcome. The chosen value
 * lives in the dialog alone; the view itself keeps just the part of a drag that has not yet made
 * up a whole row.
 */
#include "ui/NativePickerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/WindowLayout.h"
#include "ui/NativePicker.h"

namespace {

// The picker is a dialog: it builds with the dialogs' kit (parts hang by their
// centre; texts take no touches).
using WindowLayout::kInk;
using WindowLayout::kit;
constexpr engine::Color kFaint{0.55f, 0.55f, 0.6f, 1};

}  // namespace

NativePickerView* NativePickerView::Create(engine::Scene& scene)
{
    // The component sits on an object of its own, apart from the canvas root that Update hides, so
    // hiding the view does not switch off the code that must show it again.
    auto* owner = scene.CreateObject("NativePickerView");
    auto* picker = owner->AddComponent<NativePickerView>();
    auto* canvas = engine::ui::CreateRootCanvas(scene, "NativePickerCanvas", kSortingOrder);
    auto* root = canvas->Owner();
    // The dim ground and the dialog's panel take every touch they cover.
    kit.Picture(*root, "Ground", "", LookKit::kFill, {0, 0, 0, 0.5f}, true);
    auto& panel = *kit.Picture(*root, "Dialog", "", {.size = {820, 1000}}, {0.98f, 0.98f, 1, 1}, true)->Owner();
    picker->messageText =
        engine::Ref<engine::ui::Text>(kit.Label(panel, "Message", "", 44, {.offset = {0, 410}, .size = {760, 90}}));

    // The list takes the drags; a tap on a row scrolls that row to the middle.
    auto* list = kit.Picture(panel, "List", "", {.offset = {0, 30}, .size = {760, kRowHeight * kRows}},
                             {0.93f, 0.93f, 0.96f, 1}, true)->Owner();
    list->AddComponent<NativePickerDragArea>()->view = engine::Ref<NativePickerView>(picker);
    kit.Picture(*list, "Current", "", {.size = {760, kRowHeight}}, {0.94f, 0.55f, 0.71f, 0.35f});
    for (int i = 0; i < kRows; ++i) {
        // Row 0 is the top one: (2 - 0) * 110 puts it 220 above the middle, and row 4 lies 220
        // below.
        auto* row = kit.Press(*list, "Row" + std::to_string(i), "", "",
                              {.offset = {0, (kRows / 2 - i) * kRowHeight}, .size = {760, kRowHeight}});
        // The row's own image is made invisible so the "Current" strip behind the middle row shows
        // through.
        row->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
        kit.Label(*row->Owner(), "Text", "", i == kRows / 2 ? 52 : 40, {.size = {740, kRowHeight}});
        // From -2 for the top row to 2 for the bottom one; the middle row scrolls by 0, which
        // SetValue ignores as no change.
        const int offset = i - kRows / 2;
        row->OnClick().Add([picker = engine::Ref<NativePickerView>(picker), offset] {
            // Looked up at the tap, not when the row is built, since each Open with entries puts a
            // new dialog in place.
            auto dialog = NativePicker::CurrentDialog();
            if (picker && dialog && dialog->IsShowing()) dialog->Scroll(offset);
        });
        picker->rows[static_cast<size_t>(i)] = engine::Ref<engine::ui::Button>(row);
    }

    auto* ok = kit.Press(panel, "OkButton", "Common/Button", "OK", {.offset = {0, -400}, .size = {360, 120}}, 44);
    ok->OnClick().Add([] {
        if (auto dialog = NativePicker::CurrentDialog()) dialog->PressOk();
    });
    picker->okButton = engine::Ref<engine::ui::Button>(ok);
    picker->view = engine::Ref<engine::SceneObject>(root);
    root->SetActive(false);
    return picker;
}

void NativePickerView::Update()
{
    auto dialog = NativePicker::CurrentDialog();
    const bool showing = dialog && dialog->IsShowing();
    auto* root = view.Get();
    if (!root) return;
    if (root->IsActiveSelf() != showing) {
        root->SetActive(showing);
        // A leftover from the last time the view was open must not count towards the first step of
        // the next.
        dragged_ = 0;
    }
    if (showing) Refresh();
}

void NativePickerView::Refresh()
{
    auto dialog = NativePicker::CurrentDialog();
    if (!dialog) return;
    if (auto* t = messageText.Get()) t->SetText(dialog->Message());
    const auto& values = dialog->DisplayedValues();
    const int value = dialog->Value();
    for (int i = 0; i < kRows; ++i) {
        auto* row = rows[static_cast<size_t>(i)].Get();
        if (!row) continue;
        // With value 0, rows 0 and 1 get the indices -2 and -1: they go blank and take no taps,
        // while row 2 shows entry 0.
        const int index = value + i - kRows / 2;
        const bool present = index >= 0 && index < static_cast<int>(values.size());
        row->SetInteractable(present);
        auto* text = row->Owner()->Find("Text")->GetComponent<engine::ui::Text>();
        text->SetText(present ? values[static_cast<size_t>(index)] : std::string());
        text->SetColor(i == kRows / 2 ? kInk : kFaint);
    }
}

void NativePickerView::Drag(float dy)
{
    auto dialog = NativePicker::CurrentDialog();
    if (!dialog || !dialog->IsShowing()) return;
    dragged_ += dy;
    // Rounds toward zero in both directions: a drag of 130 gives one step and leaves 20, and -130
    // gives one step back and leaves -20.
    const int steps = static_cast<int>(dragged_ / kRowHeight);
    if (steps == 0) return;
    // The distance is used up even when Scroll is clamped at an end of the list, so a drag back
    // responds without first unwinding the overshoot.
    dragged_ -= static_cast<float>(steps) * kRowHeight;
    dialog->Scroll(steps);
}

void NativePickerDragArea::OnDrag(const engine::ui::PointerEventData& data)
{
    // Screen pixels to canvas units: the root canvas fits 1080 × 1920 into the screen.
    const float scale = std::min(engine::ui::Screen::Width() / 1080.0f, engine::ui::Screen::Height() / 1920.0f);
    // A screen without size gives scale 0; dividing by 1 instead keeps the drag finite.
    if (auto* v = view.Get()) v->Drag(data.delta.y / (scale > 0 ? scale : 1));
}
