/*
 * Mirrors the registration form's widgets in plain values. Start copies them once; Update then
 * polls them and converts an option's text only when the list's index has moved. A name set from
 * outside is therefore replaced by the field's text at the next Update, while a year or month set
 * from outside stays until another option is chosen.
 */
#include "server/CreateNewUserData.h"

#include <charconv>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

int CreateNewUserData::ParseNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be digits, with an optional minus: "2001" gives 2001, but "2001年" stops
    // early and gives 0, as does a number too large for int.
    return ec == std::errc() && ptr == end ? value : 0;
}

int CreateNewUserData::CharacterCount(const std::string& text)
{
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string CreateNewUserData::OptionText(const engine::ui::Dropdown* dropdown, int index)
{
    // Covers a list with no options or a value outside them.
    if (!dropdown || index < 0 || index >= static_cast<int>(dropdown->Options().size())) return {};
    return dropdown->Options()[static_cast<std::size_t>(index)].text;
}

void CreateNewUserData::Start()
{
    if (auto* field = userNameInputField.Get()) userName = field->GetText();
    if (auto* list = prefecturesDropdown.Get()) {
        prefecturesValue = list->Value();
        prefecturesName = OptionText(list, prefecturesValue);
    }
    if (auto* list = yearDropdown.Get()) {
        yearValue = list->Value();
        yearNum = ParseNumber(OptionText(list, yearValue));
    }
    if (auto* list = monthDropdown.Get()) {
        monthValue = list->Value();
        monthNum = ParseNumber(OptionText(list, monthValue));
    }
}

void CreateNewUserData::Update()
{
    if (auto* field = userNameInputField.Get(); field && field->GetText() != userName) userName = field->GetText();
    if (auto* list = prefecturesDropdown.Get(); list && list->Value() != prefecturesValue) {
        prefecturesValue = list->Value();
        prefecturesName = OptionText(list, prefecturesValue);
    }
    if (auto* list = yearDropdown.Get(); list && list->Value() != yearValue) {
        yearValue = list->Value();
        yearNum = ParseNumber(OptionText(list, yearValue));
    }
    if (auto* list = monthDropdown.Get(); list && list->Value() != monthValue) {
        monthValue = list->Value();
        monthNum = ParseNumber(OptionText(list, monthValue));
    }
    if (auto* button = okButton.Get()) {
        const bool enable = CharacterCount(userName) >= 2;
        // Written only on a change, not once a frame.
        if (button->Interactable() != enable) button->SetInteractable(enable);
    }
}
