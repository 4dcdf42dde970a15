/*
 * Writes the size text into the window's description and reads the answer from the pressed button.
 */
#include "master/DownloadConfirmDialog.h"

#include "engine/ui/RectTransform.h"

void DownloadConfirmDialog::Initialize(const std::string& downloadSizeText)
{
    // SetDescription overwrites the template on the window, so it is kept at the first call; a
    // later call would otherwise find no placeholder left.
    if (descriptionFormat.empty()) descriptionFormat = Description();
    SetDescription(FillTemplate(descriptionFormat, downloadSizeText));
}

CommonYesNoDialogResult DownloadConfirmDialog::Result() const
{
    auto* button = GetSafeClickedButton();
    return button ? button->Result() : CommonYesNoDialogResult::No;
}

std::string DownloadConfirmDialog::FillTemplate(const std::string& format, const std::string& value)
{
    // A plain replacement: a template with other braces is shown as written
    // instead of failing the window.
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t at = format.find("{0}", pos);
        if (at == std::string::npos) break;
        out.append(format, pos, at - pos);
        out += value;
        // Skips the three characters of "{0}". The inserted value is not searched again, so a
        // value containing "{0}" cannot loop.
        pos = at + 3;
    }
    out.append(format, pos, std::string::npos);
    return out;
}
