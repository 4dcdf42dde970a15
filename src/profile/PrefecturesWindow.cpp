/*
 * Fills two parallel lists, names and city ids, from the cities table and lets the player choose a
 * position in them. The system picker and the dropdown both end in Take, which shows the name and
 * stores the id found at that position. The lists must keep the same length and order, since a
 * position is the only link between them.
 */
#include "profile/PrefecturesWindow.h"

#include <algorithm>

#include "master/CitiesMaster.h"
#include "profile/PickerSelect.h"

std::vector<PrefecturesWindow::WindowButton> PrefecturesWindow::Buttons()
{
    return {{okButton.Get(), OkButtonResult, Sound::Yes},
            {cancelButton.Get(), CancelButtonResult, Sound::No}};
}

void PrefecturesWindow::Awake()
{
    PrefecturesNameDatas.clear();
    PrefecturesIdDatas.clear();
    if (auto items = CitiesMaster::Instance().Items) {
        for (const auto& row : *items) {
            int id = static_cast<int>(row.Id());
            if (id == NoSelectionBeforeId) {
                PrefecturesNameDatas.emplace_back(NoSelectionName);
                // With rows 16, 17, 18 the ids become 16, 0, 17, 18, so the entry for no
                // prefecture stands directly before city 17.
                PrefecturesIdDatas.push_back(0);
            }
            PrefecturesNameDatas.push_back(row.name);
            PrefecturesIdDatas.push_back(id);
        }
    }
    // A table without that city still offers no prefecture: first.
    if (std::find(PrefecturesIdDatas.begin(), PrefecturesIdDatas.end(), 0) == PrefecturesIdDatas.end()) {
        PrefecturesNameDatas.insert(PrefecturesNameDatas.begin(), NoSelectionName);
        PrefecturesIdDatas.insert(PrefecturesIdDatas.begin(), 0);
    }
    ButtonWindow::Awake();  // reset, then OK and cancel
    engine::Ref<PrefecturesWindow> self(this);
    if (auto* b = prefecturesSelectButton.Get()) b->OnClick().Add([self] {
        if (auto* w = self.Get()) w->OpenPrefecturesSelect().Forget();
    });
}

engine::Task<void> PrefecturesWindow::OpenPrefecturesSelect()
{
    // The window may be destroyed while the picker is open, so it is looked up again through this
    // reference after the wait.
    engine::Ref<PrefecturesWindow> self(this);
    int start = GetIndex(PrefecturesIdDatas, PrefecturesId);
    int chosen = co_await ProfilePicker::Pick(engine::Ref<engine::Component>(this), "住まい", PrefecturesNameDatas, start);
    // Pick gives -1 when there is no usable choice; the text and the id then stay as they were.
    if (auto* w = self.Get(); w && chosen >= 0) w->Take(chosen);
}

void PrefecturesWindow::SetPrefecturesId(engine::ui::Dropdown& dropdown) { Take(dropdown.Value()); }

int PrefecturesWindow::GetIndex(const std::vector<int>& idDatas, int id)
{
    for (size_t i = 0; i < idDatas.size(); ++i)
        if (idDatas[i] == id) return static_cast<int>(i);
    return 0;
}

void PrefecturesWindow::Take(int index)
{
    if (index < 0 || index >= static_cast<int>(PrefecturesNameDatas.size())) return;
    if (auto* t = prefecturesSelectText.Get()) t->SetText(PrefecturesNameDatas[static_cast<size_t>(index)]);
    PrefecturesId = PrefecturesIdDatas[static_cast<size_t>(index)];
}
