/*
 * Writes the player's current fan rank into the window before the base class opens it; with no hub
 * or player data the text stays as it was.
 */
#include "shop/FanrankUpDialog.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "frame/Common.h"
#include "savedata/UserData.h"

void FanrankUpDialog::Initialize()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) return;
    if (auto* text = fanrankNumText.Get()) text->SetText(std::to_string(data->Info.fanrank));
}

engine::Task<void> FanrankUpDialog::OpenAsync()
{
    Initialize();
    co_await InteriorWindowBase<FanrankUpDialogButton>::OpenAsync();
}
