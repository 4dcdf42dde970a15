// The hub's side of the dialog machinery's hooks: its touch-block scopes, its
// sound sets and its menu root.

#include "frame/Common.h"
#include "frame/DialogServices.h"
#include "ui/MenuRoot.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

::AudioManager* HubAudio() { return Common::Instance() ? Common::Instance()->AudioManager() : nullptr; }

}  // namespace

// Installs hooks that look the hub up again on every sound, query and menu call instead of keeping
// a pointer. Once the hub is gone, sounds fall silent, the touch-block query answers false and the
// menu root is null.
void Common::ConnectDialogServices()
{
    DialogServices::Hooks hooks;
    // The pointer to void still carries the deleter of TouchBlockRegion, so releasing the last
    // owner runs that class's destructor and closes the region.
    hooks.openTouchBlock = [] { return std::static_pointer_cast<void>(std::make_shared<TouchBlockRegion>()); };
    hooks.isEnableTouchBlock = [] { return Common::Instance() && Common::Instance()->IsEnableTouchBlock(); };
    hooks.playWindowSound = [](DialogServices::WindowSound sound) {
        auto* audio = HubAudio();
        auto* sounds = Common::Instance() ? Common::Instance()->WindowSounds() : nullptr;
        // With no hub, audio manager or sound set the sound is dropped, and the caller carries on
        // as if it had played.
        if (!audio || !sounds) return;
        switch (sound) {
        case DialogServices::WindowSound::Open: audio->Play(sounds->openWindowSe, -1); break;
        case DialogServices::WindowSound::Close: audio->Play(sounds->closeWindowSe, -1); break;
        case DialogServices::WindowSound::Error: audio->Play(sounds->errorWindowSe, -1); break;
        }
    };
    hooks.playButtonSound = [](DialogServices::ButtonSound sound) {
        auto* audio = HubAudio();
        auto* sounds = Common::Instance() ? Common::Instance()->ButtonSounds() : nullptr;
        if (!audio || !sounds) return;
        switch (sound) {
        case DialogServices::ButtonSound::Yes: audio->Play(sounds->yesButtonSe, -1); break;
        case DialogServices::ButtonSound::No: audio->Play(sounds->noButtonSe, -1); break;
        case DialogServices::ButtonSound::Push: audio->Play(sounds->pushButtonSe, -1); break;
        case DialogServices::ButtonSound::Tab: audio->Play(sounds->tabButtonSe, -1); break;
        }
    };
    hooks.playSound = [](SoundInfo& sound) {
        if (auto* audio = HubAudio()) audio->Play(sound, -1);
    };
    hooks.menuLayerRoot = []() -> ::MenuRoot* { return Common::Instance() ? Common::Instance()->MenuLayerRoot() : nullptr; };
    // Every field of Hooks is assigned above, so Install replaces all the defaults; a field left
    // empty would keep the hook in force.
    DialogServices::Install(std::move(hooks));
}
