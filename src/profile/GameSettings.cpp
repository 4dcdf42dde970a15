#include "profile/GameSettings.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "frame/Common.h"
#include "frame/DialogServices.h"
#include "live/NoteSpeed.h"
#include "savedata/ConfigData.h"
#include "savedata/UserData.h"
#include "ui/audio/AudioManager.h"

using TN::Data::ConfigData;

namespace {

ConfigData* Config()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    return data ? &data->Config : nullptr;
}

AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

}  // namespace

/* STEPPER */

void SettingItemAdjustment::Initialize()
{
    const bool minusOn = CurrentValue > MinValue;
    if (!minusOn) CurrentValue = MinValue;
    SetStepperButton(minusButton.Get(), minusOn, pinkSprite, graySprite);
    const bool plusOn = CurrentValue < MaxValue;
    if (!plusOn) CurrentValue = MaxValue;
    SetStepperButton(plusButton.Get(), plusOn, pinkSprite, graySprite);
    Show();
    if (bound_) return;
    bound_ = true;
    engine::Ref<SettingItemAdjustment> self(this);
    if (auto* b = plusButton.Get()) b->OnClick().Add([self] {
        if (auto* s = self.Get()) s->ValuePlusButton();
    });
    if (auto* b = minusButton.Get()) b->OnClick().Add([self] {
        if (auto* s = self.Get()) s->ValueMinusButton();
    });
}

void SettingItemAdjustment::ValuePlusButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Yes);
    CurrentValue += static_cast<int>(ONE_VALUE);
    Show();
    if (CurrentValue >= MaxValue && plusButton && plusButton->Interactable())
        SetStepperButton(plusButton.Get(), false, pinkSprite, graySprite);
    if (minusButton && !minusButton->Interactable()) SetStepperButton(minusButton.Get(), true, pinkSprite, graySprite);
    ValueUpdate.Invoke();
}

void SettingItemAdjustment::ValueMinusButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    CurrentValue -= static_cast<int>(ONE_VALUE);
    Show();
    if (CurrentValue <= MinValue && minusButton && minusButton->Interactable())
        SetStepperButton(minusButton.Get(), false, pinkSprite, graySprite);
    if (plusButton && !plusButton->Interactable()) SetStepperButton(plusButton.Get(), true, pinkSprite, graySprite);
    ValueUpdate.Invoke();
}

void SettingItemAdjustment::Show()
{
    if (auto* t = valueText.Get()) t->SetText(std::to_string(CurrentValue));
    if (auto* slider = valueSlider.Get()) {
        slider->SetRange(0, static_cast<float>(MaxValue - MinValue));
        slider->SetValueWithoutNotify(static_cast<float>(CurrentValue - MinValue));
    }
}

/* SWITCH */

engine::Task<void> PushNotificationSettings::Initialize()
{
    onId = engine::Animator::StringToHash("On");
    onIdleHash = engine::Animator::StringToHash("Base Layer.OnIdle");
    offIdleHash = engine::Animator::StringToHash("Base Layer.OffIdle");
    engine::Ref<engine::Animator> animator = pushNotificationAnimator;
    if (!animator) co_return;
    animator->SetBool(onId, SwitchingFlag);
    co_await engine::WaitForState(animator, SwitchingFlag ? onIdleHash : offIdleHash, engine::kStateWaitSeconds,
                                  "the push notification switch");
}

void PushNotificationSettings::SwitchPushNotifications()
{
    DialogServices::PlayButtonSound(SwitchingFlag ? DialogServices::ButtonSound::No : DialogServices::ButtonSound::Yes);
    SwitchingFlag = !SwitchingFlag;
    if (auto* animator = pushNotificationAnimator.Get()) animator->SetBool(onId, SwitchingFlag);
    Switching.Invoke();
}

/* PANEL */

void GameSettings::OnEnable()
{
    auto subscribe = [this](engine::Component* widget, engine::Event<>& event, void (GameSettings::*handler)()) {
        engine::Ref<GameSettings> self(this);
        int id = event.Add([self, handler] {
            if (auto* s = self.Get()) (s->*handler)();
        });
        subscriptions_.push_back({&event, engine::Ref<engine::Component>(widget), id});
    };
    if (auto* w = pushNotificationSettings.Get()) subscribe(w, w->Switching, &GameSettings::SetPushNotification);
    if (auto* w = bgmVolumeAdjustment.Get()) subscribe(w, w->ValueUpdate, &GameSettings::SetBgmValue);
    if (auto* w = seVolumeAdjustment.Get()) subscribe(w, w->ValueUpdate, &GameSettings::SetSeValue);
    if (auto* w = voiceVolumeAdjustment.Get()) subscribe(w, w->ValueUpdate, &GameSettings::SetVoiceValue);
    if (auto* w = notesSpeedAdjustment.Get()) subscribe(w, w->ValueUpdate, &GameSettings::SetNotesSpeed);
    if (auto* w = timingAdjustment.Get()) subscribe(w, w->ValueUpdate, &GameSettings::SetTimingAdjustment);
}

void GameSettings::OnDisable()
{
    for (auto& s : subscriptions_)
        if (s.owner) s.event->Remove(s.id);
    subscriptions_.clear();
}

engine::Task<void> GameSettings::InitialSetting()
{
    engine::Ref<GameSettings> self(this);
    const ConfigData config = Config() ? *Config() : ConfigData::Default();
    if (auto* w = bgmVolumeAdjustment.Get()) Initialize(*w, config.bgmVolume);
    if (auto* w = seVolumeAdjustment.Get()) Initialize(*w, config.seVolume);
    if (auto* w = voiceVolumeAdjustment.Get()) Initialize(*w, config.voiceVolume);
    if (auto* w = notesSpeedAdjustment.Get()) Initialize(*w, config.liveNotesSpeed);
    if (auto* w = timingAdjustment.Get()) Initialize(*w, config.liveTiming);
    if (auto* w = pushNotificationSettings.Get()) co_await Initialize(*w, config.pushNotification);
    if (!self) co_return;
    co_await engine::EndOfFrame();
}

engine::Task<void> GameSettings::Initialize(PushNotificationSettings& widget, bool configPushNotification)
{
    widget.SwitchingFlag = configPushNotification;
    co_await widget.Initialize();
}

void GameSettings::Initialize(SettingItemAdjustment& widget, int configVolume)
{
    widget.MaxValue = ConfigData::VolumeMax;
    widget.MinValue = ConfigData::VolumeMin;
    widget.CurrentValue = configVolume;
    widget.Initialize();
}

void GameSettings::Initialize(NotesSpeedAdjustment& widget, int configLiveNotesSpeed)
{
    widget.MaxValue = ConfigData::LiveNotesSpeedMax;
    widget.MinValue = ConfigData::LiveNotesSpeedMin;
    widget.CurrentValue = configLiveNotesSpeed;
    widget.Initialize();
}

void GameSettings::Initialize(TimingAdjustment& widget, int configLiveTiming)
{
    widget.CurrentValue = configLiveTiming + TimingAdjustment::MinValue();
    widget.Initialize();
}

/* HANDLERS: the record at once, the mixer groups at once */

void GameSettings::SetPushNotification()
{
    if (auto* config = Config(); config && pushNotificationSettings)
        config->pushNotification = pushNotificationSettings->SwitchingFlag;
}

void GameSettings::SetBgmValue()
{
    auto* widget = bgmVolumeAdjustment.Get();
    auto* config = Config();
    if (!widget || !config) return;
    config->bgmVolume = widget->CurrentValue;
    if (auto* audio = Audio())
        audio->SetBgmGroupVolume(VolumeValueConversion(static_cast<float>(widget->CurrentValue),
                                                       static_cast<float>(widget->MaxValue)));
}

void GameSettings::SetSeValue()
{
    auto* widget = seVolumeAdjustment.Get();
    auto* config = Config();
    if (!widget || !config) return;
    config->seVolume = widget->CurrentValue;
    if (auto* audio = Audio()) {
        audio->SetSeGroupVolume(VolumeValueConversion(static_cast<float>(widget->CurrentValue),
                                                      static_cast<float>(widget->MaxValue)));
        if (volumeConfirmationSE.clip) audio->Play(volumeConfirmationSE, -1);
    }
}

void GameSettings::SetVoiceValue()
{
    auto* widget = voiceVolumeAdjustment.Get();
    auto* config = Config();
    if (!widget || !config) return;
    config->voiceVolume = widget->CurrentValue;
    if (auto* audio = Audio()) {
        audio->SetVoiceGroupVolume(VolumeValueConversion(static_cast<float>(widget->CurrentValue),
                                                         static_cast<float>(widget->MaxValue)));
        if (volumeConfirmationVoice.clip) audio->Play(volumeConfirmationVoice, -1);
    }
}

void GameSettings::SetNotesSpeed()
{
    if (auto* config = Config(); config && notesSpeedAdjustment) config->liveNotesSpeed = notesSpeedAdjustment->CurrentValue;
}

void GameSettings::SetTimingAdjustment()
{
    if (auto* config = Config(); config && timingAdjustment)
        config->liveTiming = timingAdjustment->CurrentValue - TimingAdjustment::MinValue();
}
