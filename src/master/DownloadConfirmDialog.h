#pragma once
// DownloadConfirmDialog: asks whether to download the remote assets and
// shows their total size in its description ("{0}" in the template written
// on the window stands for the size text).

#include <string>

#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"

class DownloadConfirmDialogButton : public DialogButton<CommonYesNoDialogResult> {};

class DownloadConfirmDialog : public InteriorWindowBase<DownloadConfirmDialogButton> {
public:
    // Fills the description from the template taken at the first call.
    void Initialize(const std::string& downloadSizeText);
    // The pressed button's result; No while none was pressed.
    CommonYesNoDialogResult Result() const;

    // Every "{0}" of the template replaced by `value`; other text stays as it is.
    static std::string FillTemplate(const std::string& format, const std::string& value);

private:
    std::string descriptionFormat;
};
