/*
 * Shows the new-song badge and marks the player's state for an enter voice: Awake adds one click
 * listener per button, and OnDestroy removes it by the same index.
 */
#include "ui/MenuFooter.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "savedata/UserData.h"

void MenuFooter::UpdateInfo(bool isNewLive)
{
    if (auto* badge = liveNew.Get()) badge->SetEnabled(isNewLive);
}

void MenuFooter::EnablePlayEnterVoice()
{
    auto* hub = Common::Instance();
    if (auto* data = hub ? hub->UserData() : nullptr) data->StateInfo.IsPlayEnterVoice = true;
}

void MenuFooter::Awake()
{
    listenerIds_.clear();
    for (auto& ref : playVoiceTransitionButtons) {
        auto* button = ref.Get();
        // An empty reference still stores 0, so ids and buttons keep the same index for OnDestroy.
        listenerIds_.push_back(button ? button->OnClick().Add([this] { EnablePlayEnterVoice(); }) : 0);
    }
}

void MenuFooter::OnDestroy()
{
    for (size_t i = 0; i < playVoiceTransitionButtons.size() && i < listenerIds_.size(); ++i)
        if (auto* button = playVoiceTransitionButtons[i].Get()) button->OnClick().Remove(listenerIds_[i]);
    listenerIds_.clear();
}
