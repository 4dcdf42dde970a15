// The weather report: its tables, the message catalogue that ships, the
// preparation (no list, a short list, a missing voice) and the typing with
// its touch and close.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ShopFixture.h"
#include "engine/anim/Animator.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "shop/RewardWindows.h"
#include "shop/WeatherReportDialog.h"

namespace {

using W = WeatherReportDialog;
using Icon = W::WeatherIconType;
using Coarse = W::WeatherType;
using TextType = W::TextType;

// An unreadable file adds no characters to the stream, so Parse alone decides the outcome. A
// failed parse gives a null pointer, which the caller must check before use.
std::shared_ptr<const WeatherMessages> ShippedMessages()
{
    std::ifstream in(TN_SOURCE_DIR "/content/shop/weather_messages.json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = WeatherMessages::Parse(text.str());
    return parsed ? std::make_shared<const WeatherMessages>(*parsed) : nullptr;
}

class WeatherReportTest : public tn_test::ShopTest {
protected:
    WeatherReportTest()
    {
        report = Shop::BuildWeatherReportDialog(Windows());
        // Replaces the dialog's random source with queued numbers, so each test picks the kind of
        // message. With nothing queued the draw is 0. The lambda holds this, so it must not be
        // called after the fixture is gone.
        report->randomPercent = [this] { return draws.empty() ? 0 : Next(); };
    }
    // Takes draws in the order they were queued. Calling front() on an empty vector is undefined,
    // so the caller checks for that first.
    int Next()
    {
        int d = draws.front();
        draws.erase(draws.begin());
        return d;
    }
    // Runs the preparation to its end and hands back its result. The optional keeps "no list"
    // (nullopt) apart from "a list with no codes".
    bool Prepare(std::optional<std::vector<int>> codes, bool errorWindow = false)
    {
        return Await(report->Initialize(std::move(codes), errorWindow));
    }
    std::string Text() { return report->text->GetText(); }

    WeatherReportDialog* report = nullptr;
    std::vector<int> draws;
};

}  // namespace

TEST(WeatherTables, SlotsCodesAndKinds)
{
    // Slots are three hours long and start at 6:00, wrapping past midnight: hour 5 is 23 hours
    // after 6:00, and 23 / 3 gives slot 7, the last.
    struct Hour {
        int hour, slot;
    } hours[] = {{5, 7}, {6, 0}, {23, 5}, {0, 6}, {12, 2}};
    for (auto h : hours) EXPECT_EQ(W::GetCurrentTimeIndex(h.hour), h.slot) << h.hour;

    // The hundreds digit alone does not decide the icon: 771 is rain but 781 is clouds, and 202 is
    // heavier than 200.
    struct Code {
        int code;
        Icon icon;
    } codes[] = {{771, Icon::Rain},  {781, Icon::Clouds},  {622, Icon::HeavySnow}, {900, Icon::Clear}, {800, Icon::Clear},
                 {202, Icon::HeavyThunderStorm}, {200, Icon::ThunderStorm}, {321, Icon::Drizzle}, {504, Icon::HeavyRain}};
    for (auto c : codes) EXPECT_EQ(W::GetWeatherFromCode(c.code), c.icon) << c.code;
    EXPECT_NE(W::GetCharaId(Icon::HeavyThunderStorm), W::GetCharaId(Icon::ThunderStorm)) << "202 and 200 speak apart";
    // Values outside the enum are cast in on purpose: an unknown icon has no character (-1), while
    // its coarse weather falls back to clear.
    EXPECT_EQ(W::GetCharaId(static_cast<Icon>(42)), -1);
    EXPECT_EQ(W::GetWeatherType(static_cast<Icon>(-1)), Coarse::Clear);

    // The two coming slots are merged into one coarse weather, then compared with the present one.
    // Clouds followed by clear and rain gives LaterRain, so rain in either slot counts; rain
    // followed by none gives StopRain.
    struct Recent {
        Icon now, next1, next2;
        TextType kind;
    } recents[] = {{Icon::Clouds, Icon::Clear, Icon::Rain, TextType::LaterRain},
                   {Icon::Rain, Icon::Clear, Icon::Clouds, TextType::StopRain},
                   {Icon::Clear, Icon::Clouds, Icon::Clouds, TextType::Clear},
                   {Icon::Snow, Icon::Rain, Icon::Clear, TextType::RainSnow}};
    for (auto r : recents) {
        const Coarse next[] = {W::GetWeatherType(r.next1), W::GetWeatherType(r.next2)};
        EXPECT_EQ(W::GetTextTypeFromRecent(W::GetWeatherType(r.now), W::GetRecentWeatherType(next)), r.kind);
    }
    // Both edges of each band are checked: 0 to 24 is pattern 0, 25 to 49 is pattern 1, and 50 to
    // 99 is pattern 2.
    struct Pattern {
        int draw, pattern;
    } patterns[] = {{0, 0}, {24, 0}, {25, 1}, {49, 1}, {50, 2}, {99, 2}};
    for (auto p : patterns) EXPECT_EQ(W::GetTextPatternIndex(p.draw), p.pattern) << p.draw;
}

TEST(WeatherTables, TheShippedCatalogueSpeaksForEveryWeather)
{
    W report;
    report.messagesData = ShippedMessages();
    ASSERT_TRUE(report.messagesData);
    for (int i = 0; i <= 8; ++i) {
        auto icon = static_cast<Icon>(i);
        int chara = W::GetCharaId(icon);
        std::vector<TextType> kinds = {TextType::Common1, TextType::Common2, W::GetTextTypeFromCurrent(icon)};
        // Every coarse value is paired with every icon, so each kind of text the recent weather
        // can select must have an entry for that icon's character.
        for (int recent = 0; recent < 4; ++recent)
            kinds.push_back(W::GetTextTypeFromRecent(W::GetWeatherType(icon), static_cast<Coarse>(recent)));
        for (auto kind : kinds) {
            auto* entry = report.GetMessageData(kind, chara);
            ASSERT_TRUE(entry) << "icon " << i << " kind " << static_cast<int>(kind);
            EXPECT_FALSE(entry->Message.empty());
            EXPECT_FALSE(entry->VoiceAddress.empty());
        }
    }
}

TEST_F(WeatherReportTest, NoWeatherListShowsTheErrorOnlyWhenAsked)
{
    EXPECT_FALSE(Prepare(std::nullopt, false));
    EXPECT_FALSE(Prepare(std::vector<int>{}, false));
    EXPECT_TRUE(windows.shown.empty()) << "the automatic report says nothing";
    // The two silent calls came first on the same dialog, so the single window counted below can
    // only come from this one.
    EXPECT_FALSE(Prepare(std::vector<int>{}, true));
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].title, "エラー");
    EXPECT_EQ(windows.shown[0].content, "天気情報が取得できませんでした。");
}

TEST_F(WeatherReportTest, AShortListAndAMissingVoiceStillMakeAReport)
{
    SetServerTime("2026-12-27 13:00:00");  // slot 2, past the end of a two-code list
    // 60 falls in pattern 2, which speaks of the current slot.
    draws = {60};                          // the weather now
    ASSERT_TRUE(Prepare(std::vector<int>{500, 202}));
    EXPECT_EQ(report->MaskIndex(), 2);
    EXPECT_EQ(report->Message(), report->GetMessageData(TextType::Clear, 0)->Message) << "a missing slot is clear";
    EXPECT_EQ(report->VoiceClip(), nullptr) << "no voice in this catalogue: the report goes on without";
    // Preparation must leave no touch block behind, even when the voice is missing.
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
    EXPECT_TRUE(report->weatherIcons[1]->IsEnabled());
    EXPECT_FALSE(report->weatherIcons[2]->IsEnabled()) << "no code: no icon";
    // Icons are indexed by slot, sprites by the enum value of the weather: slot 1 holds code 202.
    EXPECT_EQ(report->weatherIcons[1]->GetSprite(), report->weatherIconSprites[static_cast<int>(Icon::HeavyThunderStorm)]);
    EXPECT_EQ(report->characterImage->GetSprite(), report->charaSprites[static_cast<int>(Icon::Clear)]);

    SetServerTime("2026-12-27 07:00:00");  // slot 0: rain now, heavy thunder next
    // 30 falls in pattern 1, so the text is chosen from the coming weather. The same dialog is
    // prepared again and must drop its earlier message.
    draws = {30};                          // what comes next
    ASSERT_TRUE(Prepare(std::vector<int>{500, 202}));
    EXPECT_EQ(report->Message(), report->GetMessageData(TextType::Rain, 3)->Message);
}

TEST_F(WeatherReportTest, TheMessageIsTypedByCharactersUntilATouch)
{
    auto messages = std::make_shared<WeatherMessages>();
    // With one entry in the catalogue, only clear weather spoken by character 0 can be found. It
    // must be in place before Prepare, which picks the message.
    messages->messages = {{1, static_cast<int>(TextType::Clear), 0, "あ😺いう", ""}};
    report->messagesData = messages;
    SetServerTime("2026-12-27 09:30:00");
    draws = {99};
    ASSERT_TRUE(Prepare(std::vector<int>(8, 800)));
    report->Open();
    ASSERT_TRUE(RunUntil([&] { return report->IsTyping(); }, 600));
    // 9:30 lies in slot 1, and the mask parameter carries that slot number.
    EXPECT_FLOAT_EQ(static_cast<float>(report->weatherMaskAnimator->GetFloat("Mask")), 1);
    std::vector<std::string> seen = {Text()};
    // Records the text only when it changes. The characters take 3, 4 and 3 bytes in UTF-8, so the
    // steps are 3, 7 and 10 bytes long; typing byte by byte would show broken text in between.
    RunUntil([&] {
        if (seen.back() != Text()) seen.push_back(Text());
        return seen.size() == 3;
    }, 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"あ", "あ😺", "あ😺い"})) << "never half a character";

    Eng().GetInput().QueueTouchDown(0, {10, 10});
    Frames(2);
    Eng().GetInput().QueueTouchUp(0, {10, 10});
    // No frame has run since the release was queued, so the press alone completes the text. The
    // typing flag may take a few more frames to drop.
    EXPECT_EQ(Text(), "あ😺いう");
    EXPECT_TRUE(RunUntil([&] { return !report->IsTyping(); }, 10));
    shots.Shot("WeatherReport");
}

TEST_F(WeatherReportTest, ClosingWhileTypingShowsTheWholeMessage)
{
    SetServerTime("2026-12-27 09:30:00");
    draws = {99};
    ASSERT_TRUE(Prepare(std::vector<int>(8, 800)));
    report->Open();
    ASSERT_TRUE(RunUntil([&] { return report->IsTyping(); }, 600));
    Press(report->buttons[0].Get());
    ASSERT_TRUE(UntilClosed(report));
    // The text is read after the close, so closing has to fill in the rest and not just stop the
    // typing.
    EXPECT_EQ(Text(), report->Message());
    // Counts characters, not bytes, to make sure the message is long enough for the close to
    // interrupt it.
    EXPECT_GT(engine::CodePointCount(report->Message()), 3u);
    EXPECT_FALSE(report->IsTyping());
}
