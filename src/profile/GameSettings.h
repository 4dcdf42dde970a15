#pragma once
// The settings panel and its own widgets.
//
//   GameSettings              binds the widgets to the saved settings of the
//                             run (Common::UserData Config): a press writes the
//                             record at once, and a volume reaches its mixer
//                             group at once; nothing is written to the file here
//   SettingItemAdjustment     a plus/minus stepper with a slider (the volumes)
//   PushNotificationSettings  the on/off switch of push notifications
//
// The note speed and the timing offset use the rhythm game's widgets
// (NotesSpeedAdjustment, TimingAdjustment). The timing is stored 0..99 and
// shown as stored + TimingAdjustment::MinValue() (-49..+50).
//
// Setting the widgets up raises none of their events: entering the screen
// writes nothing and plays nothing.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class Slider;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine
class NotesSpeedAdjustment;
class TimingAdjustment;

class SettingItemAdjustment : public engine::Component {
public:
    static constexpr float ONE_VALUE = 1.0f;

    engine::Event<> ValueUpdate;  // after every press
    int MaxValue = 0;
    int MinValue = 0;
    int CurrentValue = 0;

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Slider> valueSlider;  // shows the position
    engine::Ref<engine::ui::Text> valueText;
    engine::Ref<engine::ui::Button> plusButton, minusButton;
    std::shared_ptr<const engine::ui::Sprite> pinkSprite;  // a usable button
    std::shared_ptr<const engine::ui::Sprite> graySprite;  // a button at its bound

    // After the caller set the bounds and CurrentValue: clamps, greys a button
    // at its bound, shows the value, binds the buttons (once).
    void Initialize();
    // The buttons' handlers. They rely on the bound's button being unusable.
    void ValuePlusButton();
    void ValueMinusButton();

private:
    void Show();

    bool bound_ = false;
};

class PushNotificationSettings : public engine::Component {
public:
    engine::Event<> Switching;  // after every press
    bool SwitchingFlag = false;  // on

    /* EDITOR VALUES */
    engine::Ref<engine::Animator> pushNotificationAnimator;  // bool "On"; states OnIdle, OffIdle

    int onId = 0, onIdleHash = 0, offIdleHash = 0;  // computed by Initialize

    // Shows SwitchingFlag: sets "On" and waits (bounded) until the switch rests
    // in the state of the flag.
    engine::Task<void> Initialize();
    // The switch's handler: turns it over with the no (off) or yes (on) sound.
    void SwitchPushNotifications();
};

class GameSettings : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::Ref<PushNotificationSettings> pushNotificationSettings;
    engine::Ref<SettingItemAdjustment> bgmVolumeAdjustment, seVolumeAdjustment, voiceVolumeAdjustment;
    engine::Ref<NotesSpeedAdjustment> notesSpeedAdjustment;
    engine::Ref<TimingAdjustment> timingAdjustment;
    SoundInfo volumeConfirmationSE;     // after a sound-effect volume change
    SoundInfo volumeConfirmationVoice;  // after a voice volume change

    // Every widget from the current settings record.
    engine::Task<void> InitialSetting();

    // The linear volume 0..1 of a volume step: (1 / maxValue) × currentValue,
    // in single precision. maxValue is positive.
    static float VolumeValueConversion(float currentValue, float maxValue)
    {
        return (1.0f / maxValue) * currentValue;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<void> Initialize(PushNotificationSettings& widget, bool configPushNotification);
    void Initialize(SettingItemAdjustment& widget, int configVolume);
    void Initialize(NotesSpeedAdjustment& widget, int configLiveNotesSpeed);
    void Initialize(TimingAdjustment& widget, int configLiveTiming);

    void SetPushNotification();
    void SetBgmValue();
    void SetSeValue();
    void SetVoiceValue();
    void SetNotesSpeed();
    void SetTimingAdjustment();

    struct Subscription {
        engine::Event<>* event = nullptr;
        engine::Ref<engine::Component> owner;  // the widget that owns the event
        int id = 0;
    };
    std::vector<Subscription> subscriptions_;
};
