#pragma once
// The weather report of the home screen: the day's weather in three-hour
// slots (from 06:00), a mask over the current slot, a cat whose picture fits
// the weather now, and a message chosen by the weather and by chance, typed
// out while the cat's voice plays. A touch anywhere shows the whole message.
//
//   if (co_await report->Initialize(codes, enableErrorWindow)) report->Open();
//
// The codes are weather condition codes (TN::Data::WeatherType, 200-804); a
// code the tables do not list counts as clear. The lookups are pure functions
// of their arguments and are public for that reason.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"

namespace engine {
class Animator;
namespace ui {
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine

// One message of the catalogue.
struct WeatherMessagesData {
    int Id = 0;
    int TextId = 0;   // a WeatherReportDialog::TextType
    int CharaId = 0;  // the speaking character, 0..4
    std::string Message;
    std::string VoiceAddress;  // below "Assets/Sounds/VOICE/"
};

// The message catalogue (a data record: {"messages": [{Id, TextId, CharaId, Message, VoiceAddress}, …]}).
struct WeatherMessages {
    std::vector<WeatherMessagesData> messages;

    // Nullopt, with the reason logged, for text that is not such a record.
    static std::optional<WeatherMessages> Parse(std::string_view json);
};
TN_JSON_DECLARE(WeatherMessagesData);
TN_JSON_DECLARE(WeatherMessages);

class WeatherReportDialogButton : public DialogButton<CommonOKDialogResult> {};

class WeatherReportDialog : public InteriorWindowBase<WeatherReportDialogButton> {
public:
    enum class WeatherIconType {
        ThunderStorm = 0,
        HeavyThunderStorm = 1,
        Drizzle = 2,
        Rain = 3,
        HeavyRain = 4,
        Snow = 5,
        HeavySnow = 6,
        Clouds = 7,
        Clear = 8,
    };
    // The coarse kind; the recent-weather choice takes the largest of two.
    enum class WeatherType { Clear = 0, Clouds = 1, Rain = 2, Snow = 3, Max = 4 };
    enum class TextType {
        Clear = 0,
        Clouds = 1,
        LaterRain = 2,
        Rain = 3,
        StopRain = 4,
        RainSnow = 5,
        LaterSnow = 6,
        Snow = 7,
        StopSnow = 8,
        HeavySnow = 9,
        ThunderStorm = 10,
        HeavyThunderStorm = 11,
        Drizzle = 12,
        HeavyRain = 13,
        Common1 = 14,
        Common2 = 15,
    };

    static constexpr const char* VoicePath = "Assets/Sounds/VOICE/";
    static constexpr const char* ErrorText = "天気情報が取得できませんでした。";
    static constexpr double kVoiceWaitSeconds = 10;  // a voice that does not load by then is left out
    static constexpr double kTypingIntervalMs = 50;
    static const std::array<int, 3> TextPatternRandThresholds;
    static const std::array<int, 9> hourThresholds;
    static const std::array<TextType, 16> recentWeatherTextTypes;

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> characterImage;
    std::vector<engine::Ref<engine::ui::Image>> weatherIcons;  // one per slot, from the 06:00 slot
    std::shared_ptr<const WeatherMessages> messagesData;
    engine::Ref<engine::Animator> weatherMaskAnimator;  // float "Mask": the current slot
    std::vector<std::shared_ptr<const engine::ui::Sprite>> charaSprites;       // by WeatherIconType
    std::vector<std::shared_ptr<const engine::ui::Sprite>> weatherIconSprites;  // by WeatherIconType

    // A uniform draw from 0 to 99 (tests give their own).
    std::function<int()> randomPercent;

    /* OPERATIONS */
    // Prepares the window; false when there is no weather list (with the
    // error window first when enableErrorWindow).
    engine::Task<bool> Initialize(std::optional<std::vector<int>> weathers, bool enableErrorWindow);
    // The base opening, then the typing starts.
    engine::Task<void> OpenAsync() override;
    // Completes the typing, then the base closing.
    engine::Task<void> CloseAsync() override;
    void UpdateMaskFromTimeIndex(int index, bool flash);

    const std::string& Message() const { return message; }
    int MaskIndex() const { return maskIndex; }
    bool IsTyping() const { return cts.has_value(); }
    const engine::audio::AudioClipPtr& VoiceClip() const { return voiceClip; }

    /* THE TABLES */
    static WeatherIconType GetWeatherFromCode(int code);
    static int GetCharaId(WeatherIconType iconType);
    static WeatherType GetWeatherType(WeatherIconType iconType);
    static TextType GetTextTypeFromCurrent(WeatherIconType iconType);
    static TextType GetTextTypeFromRecent(WeatherType current, WeatherType recent);
    static WeatherType GetRecentWeatherType(std::span<const WeatherType> types);
    static int GetTextPatternIndex(int rand);
    static int GetCurrentTimeIndex(int hour);
    // The slot of the server-corrected hour.
    static int GetCurrentTimeIndex();
    // The first catalogue entry of the kind and character; nullptr when none.
    const WeatherMessagesData* GetMessageData(TextType textId, int charaId) const;

protected:
    void OnEnable() override;

private:
    int Random() const;
    engine::Task<void> SendChar();
    engine::Task<void> CancelTask();

    int maskIndex = 0;
    engine::audio::AudioClipPtr voiceClip;
    std::string message;
    std::optional<engine::CancellationSource> cts;
    int typingRun_ = 0;
};
