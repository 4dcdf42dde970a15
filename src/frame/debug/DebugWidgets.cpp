/*
 * Assembles the debug panels' controls from the shared `kit`. The builders make a child object
 * under the given parent, add the UI components, wire them to each other and return the component
 * the panel works with; reacting to input is left to those components. The smaller builders also
 * serve the larger ones: DateEntry makes its columns with Label, Button and Field, so a change to
 * those shows in the date row as well.
 */
#include "frame/debug/DebugWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace DebugWidgets {
namespace {

using Type = DebugInputDatePart::DateType;

constexpr engine::Color kControl{0.85f, 0.85f, 0.88f, 1};
constexpr engine::Color kCaption{1, 1, 1, 1};

// The text a field or a choice list shows, over the whole control.
engine::ui::Text* ControlText(engine::SceneObject& control)
{
    // Starts empty, since the field or list that receives this Text puts its own content into it.
    return kit.Label(control, "Text", "", 36, LookKit::kFill);
}

// DateEntry uses the result twice, as the object name of a column and as its visible caption, so
// changing a caption also renames the column.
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
    return kit.Label(parent, name, text, 34, {.size = size}, kCaption);
}

engine::ui::Button* Button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size)
{
    auto* button = kit.Press(parent, name, "", "", {.size = size});
    button->TargetGraphic()->SetColor(kControl);
    kit.Label(*button->Owner(), "Text", caption, 38, LookKit::kFill);  // also when empty: the menus fill it in later
    return button;
}

engine::ui::InputField* Field(engine::SceneObject& parent, const std::string& name, engine::Vec2 size)
{
    auto* rect = kit.Area(parent, name, {.size = size});
    auto* ground = rect->Owner()->AddComponent<engine::ui::Image>();
    auto* field = rect->Owner()->AddComponent<engine::ui::InputField>();
    field->SetTargetGraphic(ground);
    field->SetTextComponent(ControlText(*rect->Owner()));
    return field;
}

engine::ui::Toggle* Toggle(engine::SceneObject& parent, const std::string& name, const std::string& caption)
{
    // The row takes the suffixed name and the box the plain one, so `name` belongs to the object
    // that holds the Toggle. Across, 90 for the box, 20 spacing and 480 for the caption make 590
    // of the row's 600.
    auto* row = kit.Area(parent, name + "Row", {.size = {600, 90}})->Owner();
    row->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(20);
    auto* box = kit.Area(*row, name, {.size = {90, 90}});
    auto* ground = box->Owner()->AddComponent<engine::ui::Image>();
    ground->SetColor(kControl);
    auto* toggle = box->Owner()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(ground);
    auto* check = kit.Picture(*box->Owner(), "Check", "", {.size = {50, 50}}, kInk);
    toggle->SetCheckGraphic(check);
    Label(*row, "Caption", caption, {480, 90});
    return toggle;
}

engine::ui::Dropdown* Choice(engine::SceneObject& parent, const std::string& name,
                             const std::vector<std::string>& options)
{
    auto* rect = kit.Area(parent, name, {.size = {600, 90}});
    rect->Owner()->AddComponent<engine::ui::Image>()->SetColor(kControl);
    auto* dropdown = rect->Owner()->AddComponent<engine::ui::Dropdown>();
    dropdown->SetCaptionText(ControlText(*rect->Owner()));
    dropdown->AddOptions(options);
    return dropdown;
}

DebugInputDate* DateEntry(engine::SceneObject& parent, const std::string& name, const std::vector<Type>& types)
{
    // Wide enough for six parts: 6 columns of 150 and 5 gaps of 12 make 960 of 1000. In height a
    // column needs 50 + 3 * 80 and 3 gaps of 6, which is 308 of 330.
    auto* row = kit.Area(parent, name, {.size = {1000, 330}})->Owner();
    row->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(12);
    auto* entry = row->AddComponent<DebugInputDate>();
    for (Type type : types) {
        auto* column = kit.Area(*row, CaptionOf(type), {.size = {150, 330}})->Owner();
        column->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(6);
        auto* part = column->AddComponent<DebugInputDatePart>();
        part->InputDateType = type;
        part->labelText = engine::Ref<engine::ui::Text>(Label(*column, "Label", CaptionOf(type), {150, 50}));
        part->upButton = engine::Ref<engine::ui::Button>(Button(*column, "Up", "+", {150, 80}));
        part->inputField = engine::Ref<engine::ui::InputField>(Field(*column, "Value", {150, 80}));
        part->downButton = engine::Ref<engine::ui::Button>(Button(*column, "Down", "-", {150, 80}));
        // Months and days count from 1, so 0 would give no valid date; hours, minutes and seconds
        // start at 0.
        part->defaultValue = type == Type::Year ? 2026 : (type == Type::Month || type == Type::Day) ? 1 : 0;
        // The entry holds its parts in the order of `types`, the same order in which the columns
        // are made.
        entry->debugInputDateParts.emplace_back(part);
    }
    return entry;
}

}  // namespace DebugWidgets
