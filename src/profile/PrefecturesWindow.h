#pragma once
// The prefecture dialog: the home prefecture out of the cities table, or no
// prefecture ("ーー選択なしーー", id 0, listed before the city of id 17, or
// first when the table has no such city), chosen
// with the system's list picker from a select button. OK is always usable and
// reports the id held then.

#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "frame/ButtonWindow.h"

enum class PrefecturesWindowDialogResult {
    None = 0,
    Cancel = 1,
    Ok = 2,
};

class PrefecturesWindow : public ButtonWindow<PrefecturesWindowDialogResult> {
public:
    using DialogResult = PrefecturesWindowDialogResult;

    static constexpr const char* NoSelectionName = "ーー選択なしーー";
    static constexpr int NoSelectionBeforeId = 17;

    engine::Ref<engine::ui::Button> okButton, cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    engine::Ref<engine::ui::Dropdown> prefecturesDropdown;
    engine::Ref<engine::ui::Button> prefecturesSelectButton;
    engine::Ref<engine::ui::Text> prefecturesSelectText;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    engine::ui::Dropdown* PrefecturesDropdown() const { return prefecturesDropdown.Get(); }
    engine::ui::Button* PrefecturesSelectButton() const { return prefecturesSelectButton.Get(); }
    engine::ui::Text* PrefecturesSelectText() const { return prefecturesSelectText.Get(); }

    int PrefecturesId = 0;  // the chosen city id; 0: none
    // The picker entries and the city id of each, filled when the dialog wakes.
    std::vector<std::string> PrefecturesNameDatas;
    std::vector<int> PrefecturesIdDatas;

    // Click handler of the select button (not awaited).
    engine::Task<void> OpenPrefecturesSelect();
    // Takes the list control's chosen position.
    void SetPrefecturesId(engine::ui::Dropdown& dropdown);
    // The first position holding id; 0 when none does.
    static int GetIndex(const std::vector<int>& idDatas, int id);


protected:
    std::vector<WindowButton> Buttons() override;
    void Awake() override;

private:
    void Take(int index);
};
