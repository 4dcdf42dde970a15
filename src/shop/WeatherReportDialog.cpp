/*
 * Turns a list of weather codes into a report: slot icons, a character picture, one message and,
 * where there is one, a voice. Initialize has to finish with true before the window opens, because
 * it stores the message, clip and mask slot that the later steps read. It maps codes to icons, and
 * icons to a character, a coarse kind and a text type, then looks the message up by text type and
 * character. OpenAsync spawns SendChar, which types the message while CancelTask watches for
 * touches. The two share the cancellation source cts, whose presence also marks typing as under
 * way.
 */
#include "shop/WeatherReportDialog.h"

#include <algorithm>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/json/JsonDefine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "server/Network.h"
#include "ui/assets/InteriorAssetLoader.h"
#include "ui/audio/AudioManager.h"

using Icon = WeatherReportDialog::WeatherIconType;
using Coarse = WeatherReportDialog::WeatherType;
using Text = WeatherReportDialog::TextType;

// Exclusive upper bounds for a draw from 0 to 99, in rising order: 0-24 gives pattern 0, 25-49
// pattern 1 and 50-99 pattern 2, so the chances are 25, 25 and 50 percent.
const std::array<int, 3> WeatherReportDialog::TextPatternRandThresholds = {25, 50, 100};
// Nine edges bound eight slots; the last one, 24, is just the exclusive end of the slot that
// starts at 21.
const std::array<int, 9> WeatherReportDialog::hourThresholds = {0, 3, 6, 9, 12, 15, 18, 21, 24};
// Indexed by recent + current * 4.
const std::array<Text, 16> WeatherReportDialog::recentWeatherTextTypes = {
    Text::Clear,    Text::Clear,    Text::LaterRain, Text::LaterSnow,  // now clear
    Text::Clear,    Text::Clouds,   Text::LaterRain, Text::LaterSnow,  // now cloudy
    Text::StopRain, Text::StopRain, Text::Rain,      Text::RainSnow,   // now rain
    Text::StopSnow, Text::StopSnow, Text::RainSnow,  Text::Snow,       // now snow
};

namespace {

// What one icon kind implies: the character who speaks, the coarse kind used to compare slots, and
// the text type for the weather right now.
struct IconRow {
    int chara;
    Coarse coarse;
    Text current;
};

// By WeatherIconType; anything else reads as the last row's values but the character.
constexpr IconRow kIconRows[] = {
    {4, Coarse::Rain, Text::ThunderStorm},       {1, Coarse::Rain, Text::HeavyThunderStorm},
    {3, Coarse::Rain, Text::Drizzle},            {3, Coarse::Rain, Text::Rain},
    {2, Coarse::Rain, Text::HeavyRain},          {4, Coarse::Snow, Text::Snow},
    {2, Coarse::Snow, Text::HeavySnow},          {0, Coarse::Clouds, Text::Clouds},
    {0, Coarse::Clear, Text::Clear},
};

// The icon's number is used directly as the row index, so the rows have to stay in the order of
// WeatherIconType. Null for a value outside the table lets each caller choose its own fallback.
const IconRow* RowOf(Icon icon)
{
    int i = static_cast<int>(icon);
    return i >= 0 && i < static_cast<int>(std::size(kIconRows)) ? &kIconRows[i] : nullptr;
}

}  // namespace

TN_JSON_DEFINE(WeatherMessagesData, Id, TextId, CharaId, Message, VoiceAddress)
TN_JSON_DEFINE(WeatherMessages, messages)

std::optional<WeatherMessages> WeatherMessages::Parse(std::string_view json)
{
    std::string error;
    auto parsed = engine::json::TryFromJsonText<WeatherMessages>(json, &error);
    if (!parsed) engine::Log::Error("天気のメッセージを読めません: {}", error);
    return parsed;
}

/* ------------------------------------------------------------ the tables */

Icon WeatherReportDialog::GetWeatherFromCode(int code)
{
    // The hundreds digit alone does not decide the icon: 771 counts as rain, while the other
    // listed 7xx codes show clouds.
    switch (code) {
    case 200: case 201: case 210: case 211: case 221: case 230: case 231: return Icon::ThunderStorm;
    case 202: case 212: case 232: return Icon::HeavyThunderStorm;
    case 300: case 301: case 302: case 310: case 311: case 312: case 313: case 314: case 321: return Icon::Drizzle;
    case 500: case 501: case 511: case 520: case 521: case 531: case 771: return Icon::Rain;
    case 502: case 503: case 504: case 522: return Icon::HeavyRain;
    case 600: case 601: case 611: case 612: case 613: case 615: case 616: case 620: case 621: return Icon::Snow;
    case 602: case 622: return Icon::HeavySnow;
    case 701: case 711: case 721: case 731: case 741: case 751: case 761: case 762: case 781:
    case 801: case 802: case 803: case 804: return Icon::Clouds;
    default: return Icon::Clear;  // 800 and every code not listed
    }
}

int WeatherReportDialog::GetCharaId(Icon iconType)
{
    auto* row = RowOf(iconType);
    return row ? row->chara : -1;
}

Coarse WeatherReportDialog::GetWeatherType(Icon iconType)
{
    auto* row = RowOf(iconType);
    return row ? row->coarse : Coarse::Clear;
}

Text WeatherReportDialog::GetTextTypeFromCurrent(Icon iconType)
{
    auto* row = RowOf(iconType);
    return row ? row->current : Text::Clear;
}

Text WeatherReportDialog::GetTextTypeFromRecent(Coarse current, Coarse recent)
{
    // Rows are the current kind and columns the other one. Clear now (0) with rain (2) gives index
    // 2, LaterRain; rain now (2) with clear (0) gives index 8, StopRain.
    int index = static_cast<int>(recent) + static_cast<int>(current) * 4;
    if (index < 0 || index >= static_cast<int>(recentWeatherTextTypes.size())) return Text::Clear;
    return recentWeatherTextTypes[static_cast<size_t>(index)];
}

Coarse WeatherReportDialog::GetRecentWeatherType(std::span<const Coarse> types)
{
    if (types.empty()) return Coarse::Clear;
    if (types.size() < 2) return types.front();
    // Relies on the enum rising from Clear to Snow, so the more severe kind wins: clouds (1) and
    // rain (2) give rain.
    return *std::max_element(types.begin(), types.end());
}

int WeatherReportDialog::GetTextPatternIndex(int rand)
{
    // The first bound above the draw wins, which needs the bounds sorted. A draw of 25 is not
    // below 25, so it falls to index 1; 100 or more matches nothing and gives -1.
    for (size_t i = 0; i < TextPatternRandThresholds.size(); ++i)
        if (TextPatternRandThresholds[i] > rand) return static_cast<int>(i);
    return -1;
}

int WeatherReportDialog::GetCurrentTimeIndex(int hour)
{
    const int slots = static_cast<int>(hourThresholds.size()) - 1;
    int slot = 0;
    // An hour outside 0-23 matches no slot and leaves slot at 0.
    for (int s = 0; s < slots; ++s)
        if (hourThresholds[static_cast<size_t>(s)] <= hour && hour < hourThresholds[static_cast<size_t>(s) + 1]) slot = s;
    // Shifts from slots counted from midnight to slots counted from 06:00. Hour 14 is slot 4 and
    // becomes 2; hour 1 is slot 0 and wraps to 6, so the hours before 06:00 take the last two
    // places.
    return slot >= 2 ? slot - 2 : slot - 2 + slots;
}

int WeatherReportDialog::GetCurrentTimeIndex() { return GetCurrentTimeIndex(Common::GetDateTime().Hour()); }

const WeatherMessagesData* WeatherReportDialog::GetMessageData(TextType textId, int charaId) const
{
    if (!messagesData) return nullptr;
    for (const auto& m : messagesData->messages)
        if (m.TextId == static_cast<int>(textId) && m.CharaId == charaId) return &m;
    return nullptr;
}

int WeatherReportDialog::Random() const
{
    // The clamp keeps a supplied draw within the range the pattern thresholds cover, so no draw
    // ends without a pattern.
    if (randomPercent) return std::clamp(randomPercent(), 0, 99);
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 99)(generator);
}

/* ------------------------------------------------------------ preparing */

engine::Task<bool> WeatherReportDialog::Initialize(std::optional<std::vector<int>> weathers, bool enableErrorWindow)
{
    // Clears the previous report's text at once, before the waits below and even when there turns
    // out to be no weather list.
    if (auto* t = text.Get()) t->SetText("");
    if (!weathers || weathers->empty()) {
        if (enableErrorWindow) {
            auto error = Network::OpenErrorWindow(Network::WindowButtons::Ok, Network::ErrorTitle, ErrorText);
            co_await error;
        }
        co_return false;
    }
    const std::vector<int> codes = std::move(*weathers);
    // A slot the list does not reach counts as clear.
    auto iconAt = [&codes](int slot) {
        return slot >= 0 && slot < static_cast<int>(codes.size()) ? GetWeatherFromCode(codes[static_cast<size_t>(slot)])
                                                                   : Icon::Clear;
    };
    // The hour is read once, so the picture, the message and the mask agree even if a slot
    // boundary passes during the voice wait.
    const int i = GetCurrentTimeIndex();
    const int pattern = GetTextPatternIndex(Random());
    const Icon current = iconAt(i);
    if (auto* image = characterImage.Get()) {
        auto c = static_cast<size_t>(current);
        image->SetSprite(c < charaSprites.size() ? charaSprites[c] : nullptr);
    }
    const int chara = GetCharaId(current);
    const WeatherMessagesData* entry = nullptr;
    if (pattern == 0) {
        // A second, independent draw splits the general messages evenly between the two common
        // kinds.
        entry = GetMessageData(Random() < 50 ? Text::Common1 : Text::Common2, chara);
    } else if (pattern == 1) {
        // The "recent" kind passed on here comes from the two slots after the current one. In slot
        // 7 these are 8 and 9, which lie past an eight-entry list and so count as clear.
        const Coarse next[] = {GetWeatherType(iconAt(i + 1)), GetWeatherType(iconAt(i + 2))};
        entry = GetMessageData(GetTextTypeFromRecent(GetWeatherType(current), GetRecentWeatherType(next)), chara);
    } else if (pattern == 2) {
        entry = GetMessageData(GetTextTypeFromCurrent(current), chara);
    }
    if (!entry) engine::Log::Warning("天気のメッセージがありません (キャラ {})", chara);
    message = entry ? entry->Message : std::string();
    const std::string voiceAddress = entry ? entry->VoiceAddress : std::string();

    // The wait below ends as soon as a clip is present, so one left from an earlier call would end
    // it early and play with the wrong message.
    voiceClip = nullptr;
    if (!voiceAddress.empty()) {
        // Lives to the end of this block and so spans the wait for the voice; it is released on
        // the early return too.
        Common::TouchBlockRegion block;
        engine::Ref<WeatherReportDialog> self(this);
        // Shared with the load callback, which may still run after the wait has timed out and this
        // coroutine's locals are gone.
        auto failed = std::make_shared<bool>(false);
        InteriorAssetLoader::Load<engine::audio::AudioClip>(
            VoicePath + voiceAddress,
            [self](engine::audio::AudioClipPtr clip) {
                if (auto* w = self.Get()) w->voiceClip = std::move(clip);
            },
            [failed] { *failed = true; });
        // A voice that cannot be had leaves the report silent, never the screen blocked.
        auto loaded = engine::WaitUntil([self, failed] { return !self || self->voiceClip || *failed; },
                                        engine::WaitBound(kVoiceWaitSeconds, engine::DelayType::Unscaled,
                                                          "the weather report's voice"));
        co_await loaded;
        // The window may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self) co_return false;
    }
    for (size_t j = 0; j < weatherIcons.size(); ++j) {
        auto* icon = weatherIcons[j].Get();
        if (!icon) continue;
        // Icons beyond the list are hidden, unlike in the message choice, where a missing slot
        // counts as clear.
        bool known = j < codes.size();
        icon->SetEnabled(known);
        if (!known) continue;
        auto type = static_cast<size_t>(GetWeatherFromCode(codes[j]));
        icon->SetSprite(type < weatherIconSprites.size() ? weatherIconSprites[type] : nullptr);
    }
    // Merely stored here; OnEnable hands it to the animator when the window is enabled.
    maskIndex = i;
    co_return true;
}

void WeatherReportDialog::UpdateMaskFromTimeIndex(int index, bool flash)
{
    // Without flash the animator keeps its present value, and the new index takes effect at the
    // next OnEnable.
    maskIndex = index;
    if (flash)
        if (auto* animator = weatherMaskAnimator.Get()) animator->SetFloat("Mask", maskIndex);
}

void WeatherReportDialog::OnEnable()
{
    InteriorWindowBase::OnEnable();
    if (auto* animator = weatherMaskAnimator.Get()) animator->SetFloat("Mask", maskIndex);
}

/* ------------------------------------------------------------ showing */

engine::Task<void> WeatherReportDialog::OpenAsync()
{
    co_await InteriorWindowBase::OpenAsync();
    // Spawned rather than awaited, so opening counts as finished while the text is still being
    // typed.
    Spawn(SendChar());
}

engine::Task<void> WeatherReportDialog::CloseAsync()
{
    // Cancelling comes first, so a typing run still waiting on its delay ends instead of going on
    // through the closing.
    if (cts) cts->Cancel();
    co_await InteriorWindowBase::CloseAsync();
}

engine::Task<void> WeatherReportDialog::SendChar()
{
    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr; audio && voiceClip)
        audio->Play(AudioManager::AudioSourceName_VoiceMenu, voiceClip, 0);
    if (cts) cts->Cancel();  // a typing still running completes
    cts.emplace();
    // Numbers this run, so that an older run which resumes later can tell that cts now belongs to
    // a newer one.
    const int run = ++typingRun_;
    auto token = cts->Token();
    Spawn(CancelTask());
    // Counted in characters, so a character is never shown in halves.
    const size_t length = engine::CodePointCount(message);
    // The first character shows without a delay; an empty message starts, and stays, at 0.
    size_t count = std::min<size_t>(1, length);
    auto show = [this](size_t n) {
        if (auto* t = text.Get()) t->SetText(std::string(engine::CodePointPrefix(message, n)));
    };
    show(count);
    try {
        while (true) {
            co_await engine::Delay(kTypingIntervalMs, engine::DelayType::Scaled, token);
            // Tested after the delay, so one more interval passes once the text is complete. Three
            // characters appear at 0, 50 and 100 ms, and typing ends at 150 ms.
            if (count >= length) break;
            show(++count);
        }
    } catch (const engine::OperationCanceled&) {
        // Cancellation is the normal way to skip ahead: it shows the rest of the message instead
        // of dropping it.
        show(length);
    }
    // Clearing cts ends CancelTask's loop and makes IsTyping false. Without the comparison, a
    // cancelled older run would clear the source of the run that replaced it.
    if (run == typingRun_) cts.reset();
}

engine::Task<void> WeatherReportDialog::CancelTask()
{
    auto* engine = engine::Engine::Current();
    // Checks once a frame until SendChar clears cts. Cancelling does not end the loop by itself,
    // because the source stays in place until the typing run has handled it.
    while (cts) {
        if (engine && !engine->GetInput().Touches().empty()) cts->Cancel();
        co_await engine::NextFrame();
    }
}
