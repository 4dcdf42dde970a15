/*
 * Plays the window's own error sound on opening, and stays silent without hub, audio manager or
 * sound.
 */
#include "home/InteriorWindows.h"

#include "frame/Common.h"
#include "ui/audio/AudioManager.h"

void InteriorErrorWindow::PlayOpenWindowSe()
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (audio && errorSoundInfo) audio->Play(*errorSoundInfo, -1);
}
