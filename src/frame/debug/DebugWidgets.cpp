#include "frame/debug/DebugWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"

namespace DebugWidgets {
namespace {

using engine::ui::RectTransform;
using Type = DebugInputDatePart::DateType;

constexpr engine::Color kControl{0.85f, 0.85f, 0.88f, 1};
constexpr engine::Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr engine::Color kCaption{1, 1, 1, 1};

engine::ui::Text* CentredText(engine::SceneObject& parent, const std::string& text, int fontSize, engine::Color colour)
{
    auto* label = engine::ui::CreateText(parent, "Text", text);
    label->GetComponent<RectTransform>()->Stretch();
    label->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    return label;
}

RectTransform* Sized(engine::SceneObject& parent, const std::string& name, engine::Vec2 size)
{
    auto* rect = engine::ui::CreateUiObject(parent, name);
    rect->SetSizeDelta(size);
    return rect;
}

const char* CaptionOf(Type type)
{
    switch (type) {
    case Type::Year: return "年";
    case Type::Month: return "月";
    case Type::Day: return "日";
    case Type::Hour: return "時";
    case Type::Minute: return "分";
    case Type::Second: return "秒";
    }
    return "";
}

}  // namespace

engine::ui::Text* Label(engine::SceneObject& parent, const std::string& name, const std::string& text, engine::Vec2 size)
{
    auto* label = engine::ui::CreateText(parent, name, text);
    label->GetComponent<RectTransform>()->SetSizeDelta(size);
    label->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    label->SetFontSize(34);
    label->SetColor(kCaption);
    return label;
}

engine::ui::Button* Button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size)
{
    auto* button = engine::ui::CreateButton(parent, name);
    button->GetComponent<RectTransform>()->SetSizeDelta(size);
    button->TargetGraphic()->SetColor(kControl);
    CentredText(*button->Owner(), caption, 38, kInk);
    return button;
}

engine::ui::InputField* Field(engine::SceneObject& parent, const std::string& name, engine::Vec2 size)
{
    auto* rect = Sized(parent, name, size);
    auto* ground = rect->Owner()->AddComponent<engine::ui::Image>();
    auto* field = rect->Owner()->AddComponent<engine::ui::InputField>();
    field->SetTargetGraphic(ground);
    field->SetTextComponent(CentredText(*rect->Owner(), "", 36, kInk));
    return field;
}

engine::ui::Toggle* Toggle(engine::SceneObject& parent, const std::string& name, const std::string& caption)
{
    auto* row = Sized(parent, name + "Row", {600, 90})->Owner();
    row->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(20);
    auto* box = Sized(*row, name, {90, 90});
    auto* ground = box->Owner()->AddComponent<engine::ui::Image>();
    ground->SetColor(kControl);
    auto* toggle = box->Owner()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(ground);
    auto* check = engine::ui::CreateImage(*box->Owner(), "Check");
    check->GetComponent<RectTransform>()->SetSizeDelta({50, 50});
    check->SetColor(kInk);
    check->SetRaycastTarget(false);
    toggle->SetCheckGraphic(check);
    Label(*row, "Caption", caption, {480, 90});
    return toggle;
}

engine::ui::Dropdown* Choice(engine::SceneObject& parent, const std::string& name,
                             const std::vector<std::string>& options)
{
    auto* rect = Sized(parent, name, {600, 90});
    rect->Owner()->AddComponent<engine::ui::Image>()->SetColor(kControl);
    auto* dropdown = rect->Owner()->AddComponent<engine::ui::Dropdown>();
    dropdown->SetCaptionText(CentredText(*rect->Owner(), "", 36, kInk));
    dropdown->AddOptions(options);
    return dropdown;
}

DebugInputDate* DateEntry(engine::SceneObject& parent, const std::string& name, const std::vector<Type>& types)
{
    auto* row = Sized(parent, name, {1000, 330})->Owner();
    row->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(12);
    auto* entry = row->AddComponent<DebugInputDate>();
    for (Type type : types) {
        auto* column = Sized(*row, CaptionOf(type), {150, 330})->Owner();
        column->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(6);
        auto* part = column->AddComponent<DebugInputDatePart>();
        part->InputDateType = type;
        part->labelText = engine::Ref<engine::ui::Text>(Label(*column, "Label", CaptionOf(type), {150, 50}));
        part->upButton = engine::Ref<engine::ui::Button>(Button(*column, "Up", "+", {150, 80}));
        part->inputField = engine::Ref<engine::ui::InputField>(Field(*column, "Value", {150, 80}));
        part->downButton = engine::Ref<engine::ui::Button>(Button(*column, "Down", "-", {150, 80}));
        part->defaultValue = type == Type::Year ? 2026 : (type == Type::Month || type == Type::Day) ? 1 : 0;
        entry->debugInputDateParts.emplace_back(part);
    }
    return entry;
}

}  // namespace DebugWidgets
