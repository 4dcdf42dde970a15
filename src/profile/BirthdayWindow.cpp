/*
 * Runs the birth year and month dialog from its setup to the state of OK. The opener fills the
 * lists, the positions and the mode, then calls Initialize, which brings the positions into range
 * and wires the select buttons. A click leads through one of the thin openers to Select, which
 * waits for the picker, stores the choice and has OK judged again. The positions stay in the
 * dialog for the opener to read after the result.
 */
#include "profile/BirthdayWindow.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "profile/DeviceDate.h"
#include "profile/PickerSelect.h"

namespace {

// An empty list has no nearest entry, and std::clamp must not get an upper bound of -1 below its
// lower bound of 0, so the index comes back unchanged.
int Clamp(int index, const std::vector<std::string>& list)
{
    if (list.empty()) return index;
    return std::clamp(index, 0, static_cast<int>(list.size()) - 1);
}

}  // namespace

void BirthdayWindow::SetLocalClock(std::function<std::tm()> clock) { DeviceDate::SetClock(std::move(clock)); }

std::vector<BirthdayWindow::WindowButton> BirthdayWindow::Buttons()
{
    return {{okButton.Get(), OkButtonResult, Sound::Yes},
            {cancelButton.Get(), CancelButtonResult, Sound::No}};
}

void BirthdayWindow::Awake()
{
    ButtonWindow::Awake();  // reset, then OK and cancel
    if (auto* ok = okButton.Get()) changeButtonStates = engine::Ref<ChangeButtonStates>(ok->GetComponent<ChangeButtonStates>());
}

void BirthdayWindow::Initialize()
{
    todayNow = DeviceDate::Now();
    // A stored birth outside the lists (none stored, or later than the
    // device's year) opens on the nearest entry instead of past the list.
    YearIndex = Clamp(YearIndex, YearData);
    MonthIndex = Clamp(MonthIndex, MonthData);
    // Guards against a repeated Initialize: a second set of handlers would start two selections
    // for one click. The handlers read NewPlay when clicked, so a later change of mode still takes
    // effect.
    if (!selectWired_) {
        selectWired_ = true;
        engine::Ref<BirthdayWindow> self(this);
        if (auto* b = yearSelectButton.Get()) b->OnClick().Add([self] {
            if (auto* w = self.Get()) (w->NewPlay ? w->OpenYearSelectNewPlay() : w->OpenYearSelect()).Forget();
        });
        if (auto* b = monthSelectButton.Get()) b->OnClick().Add([self] {
            if (auto* w = self.Get()) (w->NewPlay ? w->OpenMonthSelectNewPlay() : w->OpenMonthSelect()).Forget();
        });
    }
    if (auto* states = changeButtonStates.Get()) {
        if (NewPlay)
            states->Switching(ChangeButtonStates::ButtonColor::Gray, ChangeButtonStates::TextColor::White, false);
        else
            states->Switching(ChangeButtonStates::ButtonColor::Pink, ChangeButtonStates::TextColor::White, true);
    }
}

engine::Task<void> BirthdayWindow::OpenYearSelect() { return Select(Which::Year, false); }
engine::Task<void> BirthdayWindow::OpenMonthSelect() { return Select(Which::Month, false); }
engine::Task<void> BirthdayWindow::OpenYearSelectNewPlay() { return Select(Which::Year, true); }
engine::Task<void> BirthdayWindow::OpenMonthSelectNewPlay() { return Select(Which::Month, true); }

engine::Task<void> BirthdayWindow::Select(Which which, bool newPlay)
{
    // The window is held by a Ref and the entries are copied, because the dialog can be destroyed
    // while the picker is open.
    engine::Ref<BirthdayWindow> self(this);
    const bool year = which == Which::Year;
    std::vector<std::string> entries = year ? YearData : MonthData;
    int start = newPlay ? (year ? YearInitialIndex : MonthInitialIndex) : (year ? YearIndex : MonthIndex);
    int chosen = co_await ProfilePicker::Pick(engine::Ref<engine::Component>(this), year ? "生まれた年" : "生まれた月",
                                              entries, start);
    auto* w = self.Get();
    // A negative result carries no choice, so the old position and label stay.
    if (!w || chosen < 0) co_return;
    (year ? w->YearIndex : w->MonthIndex) = chosen;
    int placeholder = year ? w->YearInitialIndex : w->MonthInitialIndex;
    std::string text = entries[static_cast<size_t>(chosen)];
    // In registration the placeholder is shown as it stands; a real entry gets its unit, so 1998
    // reads 1998年.
    if (!(newPlay && chosen == placeholder)) text += year ? "年" : "月";
    if (auto* t = (year ? w->yearSelectText : w->monthSelectText).Get()) t->SetText(text);
    w->UpdateOkButton();
}

void BirthdayWindow::UpdateOkButton()
{
    auto* states = changeButtonStates.Get();
    if (!states) return;
    const int currentMonth = todayNow.tm_mon + 1;
    const bool lastYear = YearIndex == static_cast<int>(YearData.size()) - 1;
    // The chosen month number: the index itself behind the placeholder of
    // the registration list, one more in the profile list.
    const int month = NewPlay ? MonthIndex : MonthIndex + 1;
    // Suppose it is May, so currentMonth is 5. With the last year chosen, June is MonthIndex 6 in
    // registration and 5 in the profile list; both give month 6 and turn OK off. An earlier year
    // passes with any real month.
    bool enabled;
    if (NewPlay && (YearIndex == YearInitialIndex || MonthIndex == MonthInitialIndex))
        enabled = false;
    else
        enabled = !(lastYear && currentMonth < month);
    if (enabled)
        states->Switching(ChangeButtonStates::ButtonColor::Pink, ChangeButtonStates::TextColor::White, true);
    else
        states->Switching(ChangeButtonStates::ButtonColor::Gray, ChangeButtonStates::TextColor::White, false);
}
