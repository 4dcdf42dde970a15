/*
 * Checks the player data kept by the game: the defaults of a new record, the queue of reward
 * stories, the bounds of the settings, the JSON text of saved records, the validity of login IDs
 * and the folding of weather codes. The tests work on plain objects in memory and need no fixture
 * or save file. Several expected values are part of a format or an order that other code relies
 * on, so a change here usually means a change in the saved data or in what the player is shown
 * first.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/json/Json.h"
#include "engine/platform/Log.h"
#include "savedata/ConfigData.h"
#include "savedata/LoginData.h"
#include "savedata/RewardStories.h"
#include "savedata/UserData.h"
#include "savedata/WeatherTypeConverter.h"

using namespace TN::Data;

TEST(UserData, ANewOneHoldsTheDefaults)
{
    UserData data;
    EXPECT_EQ(data.Info.fanrank, 1);
    EXPECT_EQ(data.Info.followers, 0);
    EXPECT_TRUE(data.Info.playerID.empty());
    EXPECT_EQ(data.LiveInfo.liveId, 1);
    EXPECT_EQ(data.LiveInfo.difficultyLevel, LiveDifficulty::Normal);
    EXPECT_FALSE(data.Config.pushNotification);
    // Compared as one list, so a failure prints all six values together.
    EXPECT_EQ((std::vector<int>{data.Config.bgmVolume, data.Config.seVolume, data.Config.voiceVolume,
                                data.Config.liveNotesSpeed, data.Config.liveTiming, data.Config.Version()}),
              (std::vector<int>{7, 7, 7, 5, 49, 0}));
    EXPECT_EQ(data.StateInfo.TutorialStep, TutorialStepType::None);
    StoryType type;
    int id;
    EXPECT_FALSE(data.StateInfo.RewardStories.TryGetNextStory(type, id));

    EXPECT_FALSE(data.StateInfo.LoggedIn());  // no hub, no server client

    // A plain settings record is all zeros; only Default gives the defaults.
    ConfigData plain;
    // The record inside UserData starts from the defaults, but one made directly does not, so code
    // that needs usable volumes has to ask for Default.
    EXPECT_EQ(plain.bgmVolume + plain.liveNotesSpeed + plain.liveTiming, 0);
    // The steps are bit flags: these two together make 3, so 3 contains Home but not Live.
    EXPECT_EQ((TutorialStepType::IntroductionAdv | TutorialStepType::Home), static_cast<TutorialStepType>(3));
    EXPECT_TRUE(HasFlag(static_cast<TutorialStepType>(3), TutorialStepType::Home));
    EXPECT_FALSE(HasFlag(static_cast<TutorialStepType>(3), TutorialStepType::Live));
}

TEST(RewardStories, MainComesFirstThenPresentItemPresentGradeAndEvent)
{
    // Added in the reverse of the expected order, which shows that the kind decides what comes
    // next, not the time of adding.
    RewardStories stories;
    stories.Add(StoryType::Event, 9);
    stories.Add(StoryType::Present_Grade, 8);
    stories.Add(StoryType::Present_Item, 7);
    stories.Add(StoryType::Main, 6);
    // If this were kept twice, the single Remove in the loop would leave one 6 behind and the
    // second round would get Main again instead of Present_Item.
    stories.Add(StoryType::Main, 6);                   // kept once
    // An id of 0 stands for no story, which is also what Get returns when it finds none, so it
    // cannot be stored.
    stories.Add(StoryType::Main, 0);                   // ignored
    stories.Add(static_cast<StoryType>(4), 5);         // no such kind: ignored
    EXPECT_EQ(stories.Get(static_cast<StoryType>(4)), 0);
    const std::pair<StoryType, int> expected[] = {
        {StoryType::Main, 6}, {StoryType::Present_Item, 7}, {StoryType::Present_Grade, 8}, {StoryType::Event, 9}};
    for (auto [type, id] : expected) {
        // The start values differ from the first expected pair, so that pair can come only from
        // the call.
        StoryType gotType = StoryType::Event;
        int gotId = -1;
        ASSERT_TRUE(stories.TryGetNextStory(gotType, gotId));
        EXPECT_EQ(gotType, type);
        EXPECT_EQ(gotId, id);
        // TryGetNextStory only looks; without this removal every round would get the same story.
        stories.Remove(type, id);
    }
    StoryType gotType = StoryType::Event;
    int gotId = -1;
    EXPECT_FALSE(stories.TryGetNextStory(gotType, gotId));
    // A failed call still writes to both outputs. Main is a real kind too, so a caller has to go
    // by the return value or the id of 0.
    EXPECT_EQ(gotType, StoryType::Main);
    EXPECT_EQ(gotId, 0);
}

TEST(RewardStories, AnIdAddedAfterARemovalTakesTheLastFreedPlace)
{
    RewardStories stories;
    // Get returns the first id in place order, skipping freed places, so it shows which place a
    // new id took.
    auto main = [&] { return stories.Get(StoryType::Main); };
    stories.Add(StoryType::Main, 1);
    stories.Add(StoryType::Main, 2);
    stories.Add(StoryType::Main, 3);
    stories.Remove(StoryType::Main, 2);
    stories.Remove(StoryType::Main, 99);  // not there: nothing
    stories.Add(StoryType::Main, 4);      // [1, 4, 3]
    EXPECT_EQ(main(), 1);
    stories.Remove(StoryType::Main, 1);   // [_, 4, 3]
    EXPECT_EQ(main(), 4);
    // Freed places are used again last in, first out. The first place was freed before the second,
    // so 5 takes the second and -6 then takes the first.
    stories.Remove(StoryType::Main, 4);   // [_, _, 3], freed last: the second place
    EXPECT_EQ(main(), 3);
    stories.Add(StoryType::Main, 5);      // [_, 5, 3]
    EXPECT_EQ(main(), 5);
    stories.Add(StoryType::Main, -6);     // [-6, 5, 3]: negative ids are kept like any other
    EXPECT_EQ(main(), -6);
}

TEST(ConfigData, ClampAllBringsEveryFieldIntoItsBounds)
{
    ConfigData c;
    c.pushNotification = true;
    c.SetVersion(4);
    // Volumes end at 0 and 9, so 12 becomes 9, -3 becomes 0 and 9 stays. A speed of 0 rises to 1
    // and a timing of 100 falls to 99.
    c.bgmVolume = 12;
    c.seVolume = -3;
    c.voiceVolume = 9;
    c.liveNotesSpeed = 0;
    c.liveTiming = 100;
    c.ClampAll();
    EXPECT_EQ((std::vector<int>{c.bgmVolume, c.seVolume, c.voiceVolume, c.liveNotesSpeed, c.liveTiming}),
              (std::vector<int>{9, 0, 9, 1, 99}));
    // The flag and the version have no bounds, so clamping must leave them as they were.
    EXPECT_TRUE(c.pushNotification);
    EXPECT_EQ(c.Version(), 4);
}

TEST(SaveRecords, JsonFormsHaveTheVersionFirstAndTheKeysInOrder)
{
    // The comparison is on the exact text, so renaming, reordering or adding a field fails here.
    EXPECT_EQ(engine::json::ToJsonText(ConfigData::Default()),
              R"({"version":0,"pushNotification":false,"bgmVolume":7,"seVolume":7,"voiceVolume":7,"liveNotesSpeed":5,"liveTiming":49})");
    auto guid = engine::Guid::Parse("0123abcd-4567-89ef-0123-456789abcdef").value();
    EXPECT_EQ(engine::json::ToJsonText(LoginSaveData(TN::Network::LoginData(guid, "777"))),
              R"({"version":0,"loginData":{"uuid":"0123abcd-4567-89ef-0123-456789abcdef","loginId":"777"}})");
}

TEST(LoginData, IsValidOnlyForAGuidOtherThanTheEmptyOne)
{
    using TN::Network::LoginData;
    auto guid = engine::Guid::NewGuid();
    LoginData made(guid, "42");
    EXPECT_EQ(made.uuid, guid.ToString());
    EXPECT_EQ(made.Guid(), guid);
    EXPECT_TRUE(made.IsValid());

    // The zero GUID is well formed but counts as empty. The fourth row fails on its last
    // character, which is no hex digit, and upper-case digits are accepted.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"00000000-0000-0000-0000-000000000000", false},
        {"not a guid", false},
        {"0123abcd-4567-89ef-0123-456789abcdeX", false},
        {"0123abcd-4567-89ef-0123-456789abcdef", true},
        {"0123ABCD-4567-89EF-0123-456789ABCDEF", true},
    };
    for (auto [uuid, valid] : cases) {
        LoginData data;
        data.uuid = uuid;
        EXPECT_EQ(data.IsValid(), valid) << uuid;
        if (!valid) {
            // A text that cannot be used gives the empty GUID, not an exception.
            EXPECT_TRUE(data.Guid().IsEmpty()) << uuid;
        }
    }
}

TEST(WeatherTypeConverter, FoldsEveryCodeByOneTable)
{
    using S = SimplifiedWeatherType;
    // The groups do not follow the hundreds: 771 counts as rain, while the other 7xx codes listed
    // with a kind fold to clouds. The None row probes gaps, such as 203 between 202 and 210, and
    // values outside the ranges.
    const std::pair<S, std::vector<int>> table[] = {
        {S::HeavyThunderstorm, {202, 212, 232}},
        {S::Thunderstorm, {200, 201, 210, 211, 221, 230, 231}},
        {S::Drizzle, {300, 301, 302, 310, 311, 312, 313, 314, 321}},
        {S::Rain, {500, 501, 511, 520, 521, 531, 771}},
        {S::HeavyRain, {502, 503, 504, 522}},
        {S::Snow, {600, 601, 611, 612, 613, 615, 616, 620, 621}},
        {S::HeavySnow, {602, 622}},
        {S::Clouds, {701, 711, 721, 731, 741, 751, 761, 762, 781, 801, 802, 803, 804}},
        {S::ClearSky, {800}},
        {S::None, {0, -1, 199, 203, 233, 303, 505, 614, 623, 700, 750, 772, 799, 805, 900}},
    };
    int named = 0;
    for (const auto& [kind, codes] : table)
        for (int code : codes) {
            // A new capture for each code, so an error logged for one cannot be taken for the
            // next.
            engine::LogCapture log;
            EXPECT_EQ(WeatherTypeConverter::Convert(static_cast<WeatherType>(code)), kind) << code;
            // The error is expected exactly when the result is None, so a known code must not log
            // it.
            EXPECT_EQ(log.Contains(engine::LogLevel::Error, "不明な天気情報"), kind == S::None) << code;
            if (kind != S::None) ++named;
        }
    // Counts the codes with a kind, 3 + 7 + 9 + 7 + 4 + 9 + 2 + 13 + 1 = 55, so that a code
    // dropped from the table above is noticed.
    EXPECT_EQ(named, 55);
    // The loop casts bare numbers; these three go through the enum names and so check the numbers
    // behind them.
    EXPECT_EQ(WeatherTypeConverter::Convert(WeatherType::FreezingRain), S::Rain);
    EXPECT_EQ(WeatherTypeConverter::Convert(WeatherType::Squalls), S::Rain);
    EXPECT_EQ(WeatherTypeConverter::Convert(WeatherType::Tornado), S::Clouds);
}
