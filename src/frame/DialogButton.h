#pragma once
// The button components of dialogs, and the two shared result enumerations
// of their buttons.
//
//   DialogButtonBase  the button of a dialog: its control (the object's own
//                     when not set) and its caption
//   DialogButton<T>   a button that stands for a result of type T

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

enum class CommonOKDialogResult {
    OK = 0,
};

enum class CommonYesNoDialogResult {
    Yes = 0,
    No = 1,
};

class DialogButtonBase : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;  // editor value; the object's own when not set
    engine::Ref<engine::ui::Text> Label;     // the caption; never written by the component

    // The button control, taken from the same object when none was set.
    engine::ui::Button* ButtonUI();
    void SetButtonUI(engine::ui::Button* control);

protected:
    void Awake() override { ButtonUI(); }
    // Removes every click listener of the control.
    void OnDestroy() override;
};

template <typename T>
class DialogButton : public DialogButtonBase {
public:
    T result{};  // editor value

    T Result() const { return result; }
};
