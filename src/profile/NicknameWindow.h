#pragma once
// The nickname dialog of the registration and the profile edit. Every change
// of the field is filtered at once so that only plain single characters stay
// (no emoji, no combining sequences, no other symbols, no control, format,
// private-use or unassigned characters); the end of editing cuts the text to
// ten UTF-16 units. OK is usable for one to ten units.

#include <string>
#include <string_view>

#include "engine/ui/InputField.h"
#include "frame/ButtonWindow.h"
#include "ui/TabButtons.h"

enum class NicknameWindowDialogResult {
    None = 0,
    Cancel = 1,
    Ok = 2,
};

class NicknameWindow : public ButtonWindow<NicknameWindowDialogResult> {
public:
    using DialogResult = NicknameWindowDialogResult;

    // The largest UTF-16 size in bytes of a text element the filter keeps.
    static constexpr int NUMBER_OF_BYTES = 2;
    static constexpr int MaxLength = 10;  // UTF-16 units

    engine::Ref<engine::ui::Button> okButton, cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    engine::Ref<engine::ui::InputField> nicknameInputField;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    engine::ui::InputField* NicknameInputField() const { return nicknameInputField.Get(); }
    void SetNicknameInputField(engine::ui::InputField* field) { nicknameInputField = engine::Ref<engine::ui::InputField>(field); }


    // Handlers of the field's text change and end of editing.
    void NicknameInput(const std::string& str);
    void FinishedEnteringTheNickname(const std::string& str);
    // Keeps the text elements of at most numberOfBytes UTF-16 bytes that are
    // no other symbol, control character or combining mark.
    std::string CheckNickname(std::string_view name, int numberOfBytes);
    void ButtonSwitching(const std::string& str);

    // Whether any character of the text is of the category (So; C*; M*).
    // Bytes that are no UTF-8 count as control characters.
    static bool IsOtherSymbol(std::string_view str);
    static bool IsControlCharacter(std::string_view str);
    static bool IsSeparationSymbolMark(std::string_view str);

protected:
    std::vector<WindowButton> Buttons() override;
    void Awake() override;

private:
    engine::Ref<ChangeButtonStates> changeButtonStates;
    std::string stringBuilder;
};
