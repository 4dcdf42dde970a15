/*
 * Runs the logo screen as a single coroutine. Behind a touch block it resets the shared data, puts
 * the loaded settings into the hub's user data, waits for the scenes, silences the menu music,
 * sets the volumes and fades in. Then the block ends and OverTimeOrTap decides when "Title" is
 * loaded. The settings must reach the hub before ReflectTheConfiguration, which reads them from
 * there.
 */
#include "frame/Logo.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/WhenAll.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "profile/GameSettings.h"
#include "savedata/ConfigData.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/UserData.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

void Logo::Start() { Spawn(StartRoutine()); }

engine::Task<void> Logo::StartRoutine()
{
    {
        // Held to the end of this inner scope, so it is released before OverTimeOrTap starts to
        // wait for a tap.
        Common::TouchBlockRegion block;
        Common::InitializeData();
        auto* hub = Common::Instance();
        if (!hub) co_return;
        TN::Data::ConfigData config;
        try {
            config = ConfigFileLoader().LoadOrCreate();
        } catch (const std::exception& e) {
            // The defaults could not be saved (storage full or read-only): the
            // run goes on with them in memory rather than stopping here.
            engine::Log::Error("設定ファイルを保存できません: {}", e.what());
            config = TN::Data::ConfigData::Default();
        }
        hub->UserData()->Config = config;

        co_await Common::WaitForSceneReady(false, true);
        if (auto* audio = hub->AudioManager()) audio->MenuFadeOut(0.5f);
        // Leaves the fade-out half a second before StopAll ends the group.
        co_await engine::Delay(500);
        if (auto* audio = hub->AudioManager()) audio->StopAll("BGM_Menu");
        ReflectTheConfiguration();
        if (auto* layer = hub->TopScreenLayer(); layer && layer->FadeInAndOut()) co_await layer->FadeInAndOut()->FadeIn();
        if (auto* button = transitionButton.Get()) button->Owner()->SetActive(true);
    }
    co_await OverTimeOrTap();
    Common::LoadScene("Title", true, true);
}

engine::Task<void> Logo::OverTimeOrTap()
{
    std::vector<engine::Task<void>> waits;
    if (auto* button = transitionButton.Get()) waits.push_back(button->WaitForClick());
    // The delay is a parameter, not a capture, so its value lives in the coroutine frame after the
    // temporary lambda is gone. The default of 5 becomes 5000 ms.
    waits.push_back([](double seconds) -> engine::Task<void> { co_await engine::Delay(seconds * 1000); }(delayTime));
    co_await engine::WhenAny(std::move(waits));
    // Fetched again, since the button may have been destroyed during the wait.
    if (auto* button = transitionButton.Get()) button->Owner()->SetActive(false);
}

void Logo::ReflectTheConfiguration()
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (!audio || !hub->UserData()) return;
    const auto& config = hub->UserData()->Config;
    const auto max = static_cast<float>(TN::Data::ConfigData::VolumeMax);
    audio->SetBgmGroupVolume(GameSettings::VolumeValueConversion(static_cast<float>(config.bgmVolume), max));
    audio->SetSeGroupVolume(GameSettings::VolumeValueConversion(static_cast<float>(config.seVolume), max));
    audio->SetVoiceGroupVolume(GameSettings::VolumeValueConversion(static_cast<float>(config.voiceVolume), max));
}
