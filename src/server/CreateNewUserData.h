#pragma once
// CreateNewUserData: the form panel of the new-player registration dialog: a
// user-name field and three choice lists (prefecture, birth year, birth
// month). It keeps their current values, read once a frame, and enables the
// dialog's OK button once the name has two characters (code points).
//
// A year or month option whose text is no decimal number reads as 0.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Dropdown;
class InputField;
}  // namespace engine::ui

class CreateNewUserData : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::Ref<engine::ui::InputField> userNameInputField;
    engine::Ref<engine::ui::Dropdown> prefecturesDropdown;
    engine::Ref<engine::ui::Dropdown> yearDropdown;
    engine::Ref<engine::ui::Dropdown> monthDropdown;
    engine::Ref<engine::ui::Button> okButton;

    const std::string& UserName() const { return userName; }
    void SetUserName(std::string value) { userName = std::move(value); }
    const std::string& PrefecturesName() const { return prefecturesName; }
    void SetPrefecturesName(std::string value) { prefecturesName = std::move(value); }
    int YearNum() const { return yearNum; }
    void SetYearNum(int value) { yearNum = value; }
    int MonthNum() const { return monthNum; }
    void SetMonthNum(int value) { monthNum = value; }

    // The option text read as a decimal number; 0 when it is none.
    static int ParseNumber(const std::string& text);
    // The count of code points of UTF-8 text.
    static int CharacterCount(const std::string& text);

protected:
    void Start() override;
    void Update() override;

private:
    static std::string OptionText(const engine::ui::Dropdown* dropdown, int index);

    std::string userName;
    std::string prefecturesName;
    int prefecturesValue = -1;
    int yearNum = 0;
    int yearValue = -1;
    int monthNum = 0;
    int monthValue = -1;
};
