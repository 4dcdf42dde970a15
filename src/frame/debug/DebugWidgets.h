#pragma once
// The parts the debug panels are built of: labelled buttons, number fields,
// toggles, choice lists and the date entry, each a plain grey control that
// a layout group places.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "frame/debug/DebugInputDate.h"
#include "ui/LookKit.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

namespace DebugWidgets {

inline constexpr engine::Color kInk{0.1f, 0.1f, 0.1f, 1};
// Dark text on the grey controls, taking no touches. The layout groups place
// the widgets, so the functions below take only a size; the panels place
// what stands on its own through the kit.
inline constexpr LookKit::Kit kit{{.ink = kInk, .textRaycast = false}};

engine::ui::Text* Label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                        engine::Vec2 size = {600, 60});
engine::ui::Button* Button(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                           engine::Vec2 size = {600, 110});
// A field with a light ground and its text.
engine::ui::InputField* Field(engine::SceneObject& parent, const std::string& name, engine::Vec2 size = {600, 90});
// A box that shows a check while on, with its caption beside it.
engine::ui::Toggle* Toggle(engine::SceneObject& parent, const std::string& name, const std::string& caption);
// A choice list over `options`, showing the chosen one.
engine::ui::Dropdown* Choice(engine::SceneObject& parent, const std::string& name,
                             const std::vector<std::string>& options);
// A row of date parts, one a type, each a caption, "+", its number and "-".
DebugInputDate* DateEntry(engine::SceneObject& parent, const std::string& name,
                          const std::vector<DebugInputDatePart::DateType>& types);

}  // namespace DebugWidgets
