#pragma once
// The windows of the interior edit screen: a plain question window, the
// error window (its own opening sound) and the cost-over window (with the
// cost display).

#include <optional>

#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"
#include "home/InteriorEditCells.h"
#include "ui/audio/SoundInfo.h"

enum class InteriorDialogResult {
    None = 0,
    Yes = 1,
    No = 2,
    Cancel = 3,
};

class InteriorDialogButton : public DialogButton<InteriorDialogResult> {
public:
    using DialogResult = InteriorDialogResult;
};

class InteriorWindow : public InteriorWindowBase<InteriorDialogButton> {};

class InteriorErrorWindow : public InteriorWindow {
public:
    std::optional<SoundInfo> errorSoundInfo;
    // The error sound instead of the common opening sound.
    void PlayOpenWindowSe() override;
};

class CostOverWindow : public InteriorErrorWindow {
public:
    engine::Ref<InteriorCostUI> costUI;
    InteriorCostUI* CostUI() const { return costUI.Get(); }
};
