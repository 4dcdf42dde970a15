/*
 * Start launches a coroutine that wires the password button and the loader's OnLoadMethod event,
 * waits for the scene to be ready, then prepares the panel and the music before fading in. That
 * event and an application pause both lead to the same save of UserData's Config, and OnDestroy
 * takes the event handler off again. Each step that needs the Common instance is skipped when it
 * or the needed service is absent.
 */
#include "profile/Settings.h"

#include <exception>

#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/SceneGroupLoader.h"
#include "profile/GameSettings.h"
#include "profile/SettingWindow.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/UserData.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

void Settings::Start() { Spawn(StartRoutine()); }

engine::Task<void> Settings::StartRoutine()
{
    engine::Ref<Settings> self(this);
    Common::TouchBlockRegion block;
    if (auto* button = passwordSettingButton.Get()) {
        button->OnClick().Add([self] {
            auto* screen = self.Get();
            if (auto* window = screen ? screen->settingWindow.Get() : nullptr) window->OpenPasswordSetting().Forget();
        });
    }
    // Subscribed before the first wait, so a scene group change during that wait still saves.
    auto* hub = Common::Instance();
    if (auto* loader = hub ? hub->SceneGroupLoader() : nullptr) {
        onLoadMethodId_ = loader->OnLoadMethod.Add([self] {
            if (auto* screen = self.Get()) screen->SceneGroupLoader_OnLoadMethod();
        });
        subscribed_ = true;
    }
    co_await Common::WaitForSceneReady(true, true);
    // Looked up again because the instance may have changed while the coroutine was suspended.
    hub = Common::Instance();
    if (auto* c = canvas.Get(); c && hub) c->SetWorldCamera(hub->UICamera());
    if (auto* panel = gameSettings.Get()) co_await panel->InitialSetting();
    if (auto* audio = hub ? hub->AudioManager() : nullptr; audio && homeBgms)
        co_await audio->PlayBgm(homeBgms->GetCurrentTimeBgmClip(), 0.5f);
    if (auto* layer = hub ? hub->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
        co_await layer->FadeInAndOut()->FadeIn();
}

void Settings::SceneGroupLoader_OnLoadMethod()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) return;
    // A failed write ends here, so neither the load event nor the pause callback sees the
    // exception.
    try {
        ConfigFileLoader().Save(data->Config);
    } catch (const std::exception& e) {
        engine::Log::Error("設定ファイルを保存できません: {}", e.what());
    }
}

void Settings::OnApplicationPause(bool paused)
{
    if (paused) SceneGroupLoader_OnLoadMethod();
}

void Settings::OnDestroy()
{
    // The id starts at 0 and can't show whether a handler was added, so the flag decides; clearing
    // it makes a second call do nothing.
    if (!subscribed_) return;
    subscribed_ = false;
    auto* hub = Common::Instance();
    if (auto* loader = hub ? hub->SceneGroupLoader() : nullptr) loader->OnLoadMethod.Remove(onLoadMethodId_);
}
