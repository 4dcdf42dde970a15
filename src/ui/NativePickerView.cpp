#include "ui/NativePickerView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "ui/NativePicker.h"

namespace {

constexpr engine::Color kInk{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Color kFaint{0.55f, 0.55f, 0.6f, 1};

engine::ui::Text* Label(engine::SceneObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size, int fontSize)
{
    auto* text = engine::ui::CreateText(parent, name);
    auto* rect = text->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    text->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    text->SetFontSize(fontSize);
    text->SetColor(kInk);
    return text;
}

}  // namespace

NativePickerView* NativePickerView::Create(engine::Scene& scene)
{
    auto* owner = scene.CreateObject("NativePickerView");
    auto* picker = owner->AddComponent<NativePickerView>();
    auto* canvas = engine::ui::CreateRootCanvas(scene, "NativePickerCanvas", kSortingOrder);
    auto* root = canvas->Owner();
    // The dim ground takes every touch beside the dialog.
    auto* ground = engine::ui::CreateStretchedUiObject(*root, "Ground")->Owner()->AddComponent<engine::ui::Image>();
    ground->SetColor({0, 0, 0, 0.5f});
    auto* panelRect = engine::ui::CreateUiObject(*root, "Dialog");
    panelRect->SetSizeDelta({820, 1000});
    auto& panel = *panelRect->Owner();
    panel.AddComponent<engine::ui::Image>()->SetColor({0.98f, 0.98f, 1, 1});
    picker->messageText = engine::Ref<engine::ui::Text>(Label(panel, "Message", {0, 410}, {760, 90}, 44));

    auto* listRect = engine::ui::CreateUiObject(panel, "List");
    listRect->SetAnchoredPosition({0, 30});
    listRect->SetSizeDelta({760, kRowHeight * kRows});
    auto* list = listRect->Owner();
    list->AddComponent<engine::ui::Image>()->SetColor({0.93f, 0.93f, 0.96f, 1});
    list->AddComponent<NativePickerDragArea>()->view = engine::Ref<NativePickerView>(picker);
    auto* band = engine::ui::CreateImage(*list, "Current");
    band->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({760, kRowHeight});
    band->SetColor({0.94f, 0.55f, 0.71f, 0.35f});
    band->SetRaycastTarget(false);
    for (int i = 0; i < kRows; ++i) {
        auto* row = engine::ui::CreateButton(*list, "Row" + std::to_string(i));
        auto* rect = row->GetComponent<engine::ui::RectTransform>();
        rect->SetAnchoredPosition({0, (kRows / 2 - i) * kRowHeight});
        rect->SetSizeDelta({760, kRowHeight});
        row->GetComponent<engine::ui::Image>()->SetColor(engine::Color::Clear());
        auto* text = Label(*row->Owner(), "Text", {0, 0}, {740, kRowHeight}, i == kRows / 2 ? 52 : 40);
        text->SetRaycastTarget(false);
        const int offset = i - kRows / 2;
        row->OnClick().Add([picker = engine::Ref<NativePickerView>(picker), offset] {
            auto dialog = NativePicker::CurrentDialog();
            if (picker && dialog && dialog->IsShowing()) dialog->Scroll(offset);
        });
        picker->rows[static_cast<size_t>(i)] = engine::Ref<engine::ui::Button>(row);
    }

    auto* ok = engine::ui::CreateButton(panel, "OkButton");
    auto* okRect = ok->GetComponent<engine::ui::RectTransform>();
    okRect->SetAnchoredPosition({0, -400});
    okRect->SetSizeDelta({360, 120});
    ok->GetComponent<engine::ui::Image>()->SetSprite(engine::assets::ShippedSprite("Common/Button"));
    Label(*ok->Owner(), "Text", {0, 0}, {360, 120}, 44)->SetRaycastTarget(false);
    ok->Owner()->Find("Text")->GetComponent<engine::ui::Text>()->SetText("OK");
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
    const int steps = static_cast<int>(dragged_ / kRowHeight);
    if (steps == 0) return;
    dragged_ -= static_cast<float>(steps) * kRowHeight;
    dialog->Scroll(steps);
}

void NativePickerDragArea::OnDrag(const engine::ui::PointerEventData& data)
{
    // Screen pixels to canvas units: the root canvas fits 1080 × 1920 into the screen.
    const float scale = std::min(engine::ui::Screen::Width() / 1080.0f, engine::ui::Screen::Height() / 1920.0f);
    if (auto* v = view.Get()) v->Drag(data.delta.y / (scale > 0 ? scale : 1));
}
