#pragma once
// The birthday dialog: the birth year and month, each chosen with the
// system's list picker from a select button. In registration mode both lists
// start on a placeholder and OK stays off until a real year and month are
// chosen; in both modes OK is off while the chosen month lies after the
// current month of the current year (the last year entry).

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/tasks/Task.h"
#include "frame/ButtonWindow.h"
#include "ui/TabButtons.h"

enum class BirthdayWindowDialogResult {
    None = 0,
    Cancel = 1,
    Ok = 2,
};

class BirthdayWindow : public ButtonWindow<BirthdayWindowDialogResult> {
public:
    using DialogResult = BirthdayWindowDialogResult;

    engine::Ref<engine::ui::Button> okButton, cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    engine::Ref<engine::ui::Dropdown> yearDropdown, monthDropdown;
    engine::Ref<engine::ui::Button> yearSelectButton, monthSelectButton;
    engine::Ref<engine::ui::Text> yearSelectText, monthSelectText;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    engine::ui::Button* YearSelectButton() const { return yearSelectButton.Get(); }
    engine::ui::Button* MonthSelectButton() const { return monthSelectButton.Get(); }
    engine::ui::Text* YearSelectText() const { return yearSelectText.Get(); }
    engine::ui::Text* MonthSelectText() const { return monthSelectText.Get(); }
    engine::ui::Dropdown* YearDropdown() const { return yearDropdown.Get(); }
    engine::ui::Dropdown* MonthDropdown() const { return monthDropdown.Get(); }

    // Set by the opener before Initialize.
    std::vector<std::string> YearData, MonthData;
    int YearIndex = 0, MonthIndex = 0;
    int YearInitialIndex = 0, MonthInitialIndex = 0;
    bool NewPlay = false;

    // Takes today's local date, wires the select buttons for the mode and
    // gives OK its first state. Positions outside the lists are moved to
    // their nearest entry.
    void Initialize();

    // Click handlers of the select buttons (not awaited).
    engine::Task<void> OpenYearSelect();
    engine::Task<void> OpenMonthSelect();
    engine::Task<void> OpenYearSelectNewPlay();
    engine::Task<void> OpenMonthSelectNewPlay();

    const std::tm& TodayNow() const { return todayNow; }


    // The device's local date and time; tests replace it. nullptr: the real one.
    static void SetLocalClock(std::function<std::tm()> clock);

protected:
    std::vector<WindowButton> Buttons() override;
    void Awake() override;

private:
    enum class Which { Year, Month };
    engine::Task<void> Select(Which which, bool newPlay);
    void UpdateOkButton();

    engine::Ref<ChangeButtonStates> changeButtonStates;
    std::tm todayNow{};
    bool selectWired_ = false;
};
