// The login bonus screen as the player meets it: the kinds in their order,
// each reward and the next login's panel left with a tap on the screen, the
// sounds and the tap prompt at each step, the typed balloon, the reward
// panel's texts, and the screen going on to "Home" whatever piece of art,
// voice or message is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "master/LoginBonusMessagesMaster.h"
#include "shop/LoginBonus.h"
#include "shop/LoginBonusAppearance.h"
#include "support/game/Screenshots.h"
#include "support/game/ScreenPlayer.h"
#include "ui/audio/CommonSoundFiles.h"

namespace {

using Bonus = LoginBonusAppearance::Bonus;
using Info = LoginBonusAppearance::Info;
using Kind = TN::Data::PresentItemType;
using engine::audio::AudioEvent;

constexpr const char* kRewardSound = "se_login_reward_change";
constexpr const char* kClosingSound = "se_login_text_change";

Info Reward(Kind type, int itemId, int num) { return Info{type, itemId, num}; }
Bonus Of(std::vector<Info> cur, std::vector<Info> next, int messageId)
{
    return Bonus{std::move(cur), std::move(next), messageId};
}

// What the screen shows while it waits for a tap, and what the tap made sound.
struct Stop {
    std::string shown;                // "×100 コイン" (the reward panel) or "next ×200 +" (the next login's)
    bool prompt = false;              // the tap prompt is on
    std::vector<std::string> sounds;  // the menu sounds between this tap and the next stop
    bool operator==(const Stop&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stop& s)
{
    out << "{" << s.shown << (s.prompt ? ", prompt" : "") << ", sounds:";
    for (auto& sound : s.sounds) out << " " << sound;
    return out << "}";
}

class LoginBonusTest : public tn_test::ShopTest {
protected:
    LoginBonusTest()
    {
        addedArt = AddRemoteCatalogue();
        EXPECT_TRUE(addedArt);
        // Where the screen leads: a stand-in, so that the test ends at the hand-over.
        AddScene("HomeStandIn");
        AddGroup("Home", {"HomeStandIn"});
        Loader().Loading.Add([this](const std::string& from, const std::string& to) {
            if (from == "LoginBonus") handedTo = to;
        });
        audio_.SetRecording(true);
    }
    ~LoginBonusTest() override { engine::assets::AssetStore::Shared().RemoveRemoteCatalogs(); }

    // The screen loaded as the title loads it after a login with these bonuses.
    LoginBonusAppearance* Open(const LoginBonusAppearance::LoginBonus& bonus)
    {
        Data().StateInfo.LoginBonus = bonus;
        Data().StateInfo.LoginBonusExists = true;
        Common::LoadScene("LoginBonus", true, true);
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "LoginBonus" && !Hub().LoadingSceneGroup(); },
                             1200));
        return Find<LoginBonusAppearance>();
    }

    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    engine::ui::Text* TextOf(const char* name)
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            for (auto* text : scene->FindComponents<engine::ui::Text>(true))
                if (text->Owner()->Name() == name) return text;
        return nullptr;
    }
    bool NextPanelOpen(LoginBonusAppearance& a) { return a.loginBonusAnimator->GetBool("NextBonus"); }

    // Plays the screen through as a player does: a tap on the screen
    // whenever it waits for one, until it hands over to the next screen.
    std::vector<Stop> TapThrough(LoginBonusAppearance& a, int maxStops = 20)
    {
        std::vector<Stop> stops;
        while (static_cast<int>(stops.size()) < maxStops) {
            if (!RunUntil([&] { return a.IsWaitingForTap() || !handedTo.empty(); }, 3000)) {
                ADD_FAILURE() << "the screen neither waits for a tap nor goes on\n" << player.Describe();
                break;
            }
            auto sounds = MenuSoundsSinceTap();
            if (!stops.empty()) stops.back().sounds = std::move(sounds);
            if (!handedTo.empty()) break;
            Stop stop;
            if (NextPanelOpen(a))
                stop.shown = "next " + a.nextRewardNumText->GetText() +
                             (a.plusIconImage->Owner()->IsActiveInHierarchy() ? " +" : "");
            else
                stop.shown = a.rewardNumText->GetText() + " " + a.rewardNameText->GetText();
            stop.prompt = a.touchIconAnimator->GetBool("Entry");
            if (const auto& said = a.messageText->GetText(); balloons.empty() || balloons.back() != said)
                balloons.push_back(said);
            stops.push_back(stop);
            Frames(15);  // the player takes a moment
            shots.Shot("LoginBonus" + std::to_string(stops.size()));
            audio_.ClearEvents();
            EXPECT_TRUE(player.Tap("DirectingSkipButton", 60)) << player.Describe();
        }
        return stops;
    }
    std::vector<std::string> MenuSoundsSinceTap()
    {
        std::vector<std::string> out;
        for (auto& e : audio_.Events()) {
            if (e.kind != AudioEvent::Kind::Play) continue;
            if (e.source == "Voice_Menu") voices.push_back(e.clip);
            if (e.clip == kRewardSound || e.clip == kClosingSound) out.push_back(e.clip);
        }
        return out;
    }

    bool addedArt = false;
    std::string handedTo;
    std::vector<std::string> balloons;  // the balloon's texts at the stops
    std::vector<std::string> voices;    // the voices played
    tn_test::ScreenPlayer player{Eng()};
    tn_test::Screenshots shots{tn_test::Screenshots::FolderFrom("TN_LOGIN_BONUS_SCREENSHOTS")};
};

TEST_F(LoginBonusTest, TheKindsWithRewardsPlayInOrderEachNextLoginOnlyAfterTheDailyAndEventBonusThenHome)
{
    LoginBonusAppearance::LoginBonus bonus;
    bonus.first = Of({Reward(Kind::Coin, 0, 500)}, {Reward(Kind::Item, 1, 3)}, 6);  // its next is never shown
    bonus.normal = Of({Reward(Kind::Coin, 0, 100), Reward(Kind::Item, 2, 1)}, {Reward(Kind::Coin, 0, 200)}, 2);
    bonus.event = Of({Reward(Kind::Interior, 6001, 1)}, {Reward(Kind::NTicket, 0, 5), Reward(Kind::Coin, 0, 1)}, 7);
    auto* a = Open(bonus);
    ASSERT_NE(a, nullptr);
    const auto stops = TapThrough(*a);
    const std::vector<Stop> expected = {
        {"×500 コイン", false, {kRewardSound}},  // no prompt or closing: it has next rewards, though unshown
        {"×100 コイン", false, {kRewardSound}},
        {"×1 ギフトアイテム", false, {kRewardSound}},
        {"next ×200", true, {kClosingSound}},
        {"×1 星空の天井", false, {kRewardSound}},
        {"next ×5 +", true, {kClosingSound}},
    };
    EXPECT_EQ(stops, expected);
    EXPECT_EQ(handedTo, "Home");
    EXPECT_EQ(balloons, (std::vector<std::string>{"はじめまして！これからよろしくね！", "待ってたよ、はいこれ！",
                                                  "夏祭りイベント開催中だよ！"}));
    // The cat of the first kind stays for the others (their rows name other cats).
    EXPECT_EQ(a->CharacterId(), 0);
    EXPECT_EQ(a->characterImage->GetSprite()->Name(), "Tove");
    // Each kind's voice was loaded and played.
    EXPECT_EQ(voices, (std::vector<std::string>{"login_tove_first", "login_orla_01", "login_pell_event"}));
    // The screen changed nothing it was given.
    EXPECT_TRUE(Data().StateInfo.LoginBonusExists);
    EXPECT_TRUE(Data().StateInfo.LoginBonus.IsEventExists());
}

TEST_F(LoginBonusTest, TapsPerRewardSoundsAndPromptFollowTheCountsOfTodayAndTheNextLogin)
{
    struct Case {
        int cur, next;
        std::vector<Stop> stops;
    };
    const auto coins = [](int n, int from) {
        std::vector<Info> out;
        for (int i = 0; i < n; ++i) out.push_back(Reward(Kind::Coin, 0, from + i));
        return out;
    };
    const Case cases[] = {
        {3, 0,
         {{"×10 コイン", false, {kRewardSound}},
          {"×11 コイン", false, {kRewardSound}},
          {"×12 コイン", true, {kRewardSound, kClosingSound}}}},
        {1, 2, {{"×10 コイン", false, {kRewardSound}}, {"next ×20 +", true, {kClosingSound}}}},
        {1, 1, {{"×10 コイン", false, {kRewardSound}}, {"next ×20", true, {kClosingSound}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " today, " << c.next << " next");
        handedTo.clear();
        LoginBonusAppearance::LoginBonus bonus;
        bonus.normal = Of(coins(c.cur, 10), coins(c.next, 20), 2);
        auto* a = Open(bonus);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(TapThrough(*a), c.stops);
        EXPECT_EQ(handedTo, "Home");
        ASSERT_TRUE(SettleLoads(1200));
    }
}

TEST_F(LoginBonusTest, WithoutArtVoicesOrMessagesTheScreenStillPlaysThroughToHome)
{
    engine::assets::AssetStore::Shared().RemoveRemoteCatalogs();  // no art asset, no voices
    LoginBonusAppearance::LoginBonus bonus;
    bonus.normal = Of({Reward(Kind::Coin, 0, 100)}, {}, 999);         // no message row
    bonus.event = Of({Reward(static_cast<Kind>(9), 0, 7)}, {}, -1);  // a kind the art does not know
    bonus.first = Of({}, {Reward(Kind::Coin, 0, 1)}, 6);              // nothing today: not shown
    auto* a = Open(bonus);
    ASSERT_NE(a, nullptr);
    const auto stops = TapThrough(*a);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].shown, "×100 ");  // no art: the count, no kind name, no icon
    EXPECT_EQ(stops[1].shown, "×100 ") << "an unknown kind leaves the panel as it was";
    EXPECT_EQ(handedTo, "Home");
    EXPECT_EQ(a->Items(), nullptr);
    EXPECT_EQ(a->CharacterId(), -1);
    EXPECT_FALSE(a->characterImage->IsEnabled()) << "no picture is drawn as a plain square";
    EXPECT_EQ(a->messageText->GetText(), "");
    EXPECT_EQ(a->Voice(LoginBonusAppearance::BonusType::Normal).clip, nullptr);
}

TEST_F(LoginBonusTest, ATapDuringTheEntranceSkipsItAndTheBalloonsOpening)
{
    LoginBonusAppearance::LoginBonus bonus;
    bonus.normal = Of({Reward(Kind::Coin, 0, 100)}, {}, 2);
    auto* a = Open(bonus);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(player.WaitUntilTappable("DirectingSkipButton", 600)) << player.Describe();
    ASSERT_FALSE(a->IsTyping());
    ASSERT_TRUE(player.Tap("DirectingSkipButton", 1)) << player.Describe();
    // The entrance and the balloon's opening take most of a second when played.
    int frames = 0;
    while (!a->IsTyping() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 5) << "the typing begins as soon as the skipped animations have jumped to their ends";
    EXPECT_FALSE(a->SkipFlag()) << "the tap is used up: the reward still waits for its own";
    EXPECT_EQ(TapThrough(*a).size(), 1u);
    EXPECT_EQ(handedTo, "Home");
}

TEST_F(LoginBonusTest, NoBonusAtAllGoesStraightHome)
{
    auto* a = Open({});
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !handedTo.empty(); }, 600));
    EXPECT_EQ(handedTo, "Home");
    EXPECT_FALSE(a->loginBonusAnimator->GetBool("Speak"));
}

TEST_F(LoginBonusTest, TheLinesWaitForTheMessageTableThatArrivesLate)
{
    auto rows = LoginBonusMessagesMaster::Instance().Items;
    LoginBonusMessagesMaster::Instance().Items = nullptr;
    LoginBonusAppearance::LoginBonus bonus;
    bonus.normal = Of({Reward(Kind::Coin, 0, 100)}, {}, 2);
    auto* a = Open(bonus);
    ASSERT_NE(a, nullptr);
    Frames(60);
    EXPECT_GT(Hub().TouchBlockCount(), 0) << "the screen stays blocked while it waits";
    EXPECT_FALSE(a->loginBonusAnimator->GetBool("Speak"));
    EXPECT_EQ(a->Items(), nullptr) << "the art is loaded only once the lines are there";
    LoginBonusMessagesMaster::Instance().Items = rows;
    ASSERT_TRUE(RunUntil([&] { return a->IsTyping(); }, 600));
    EXPECT_EQ(a->CharacterId(), 1);  // row 2's cat
    EXPECT_EQ(TapThrough(*a).size(), 1u);
    EXPECT_EQ(handedTo, "Home");
}

TEST_F(LoginBonusTest, TheRewardPanelShowsEachKindsIconCountAndName)
{
    LoginBonusAppearance::LoginBonus bonus;
    bonus.normal = Of({Reward(Kind::Coin, 0, 1)}, {}, 2);
    auto* a = Open(bonus);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(RunUntil([&] { return a->Items() != nullptr; }, 600));
    struct Case {
        Info reward;
        std::string num, name, icon;  // what the panel shows afterwards (the icon by its picture's name)
    };
    const Case cases[] = {
        {Reward(Kind::Coin, 0, 500), "×500", "コイン", "Coin"},
        {Reward(Kind::Item, 4, 2), "×2", "ギフトアイテム", "Item"},  // the kind's name, not the gift's
        {Reward(Kind::Interior, 1001, 1), "×1", "木のテーブル", "Interior"},
        {Reward(Kind::Interior, 99999, 3), "×3", "インテリア", "Interior"},  // not in the table
        {Reward(Kind::Stamp, 1, 4), "×4", "スタンプ", "Stamp"},
        {Reward(Kind::Frame, 1, 0), "×4", "フレーム", "Frame"},  // a count of 0 keeps the last
        {Reward(Kind::NTicket, 0, 10), "×10", "Nチケット", "NTicket"},
        {Reward(static_cast<Kind>(6), 0, 8), "×10", "Nチケット", "NTicket"},  // unknown: unchanged
        {Reward(static_cast<Kind>(-1), 0, 8), "×10", "Nチケット", "NTicket"},
    };
    engine::ui::Image* image = a->rewardImage.Get();
    engine::ui::Text* num = a->rewardNumText.Get();
    engine::ui::Text* name = a->rewardNameText.Get();
    for (const Case& c : cases) {
        std::vector<Info> rewards{Reward(Kind::Coin, 0, 9), c.reward};
        a->SetLoginBonusAppearance(a->Items().get(), rewards, 1, image, num, name);
        EXPECT_EQ(num->GetText(), c.num) << static_cast<int>(c.reward.type) << "/" << c.reward.itemId;
        EXPECT_EQ(name->GetText(), c.name) << static_cast<int>(c.reward.type) << "/" << c.reward.itemId;
        ASSERT_NE(image->GetSprite(), nullptr);
        EXPECT_EQ(image->GetSprite()->Name(), c.icon);
    }
    a->SetLoginBonusAppearance(a->Items().get(), {}, 0, image, num, name);  // an index past the end
    EXPECT_EQ(num->GetText(), "×10");
}

}  // namespace

// The balloon's typing, with a typing sound a cat.
namespace {

class LoginBonusTypingTest : public tn_test::GameTest {
protected:
    LoginBonusTypingTest()
    {
        Boot(false);
        auto* object = NewObject("LoginBonus");
        appearance = object->AddComponent<LoginBonusAppearance>();
        appearance->messageText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(*NewObject("Balloon"), "Text"));
        appearance->textPlaybackSpeed = 0.25f;
        const auto folder = std::filesystem::path(TN_BINARY_DIR) / "content" / "sounds";
        for (int cat = 0; cat < 5; ++cat) {
            const std::string file = "se_login_message_" + std::to_string(cat) + ".wav";
            appearance->messageSounds[static_cast<size_t>(cat)] =
                LoadSound(folder, file.c_str(), SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
        }
        audio_.SetRecording(true);
    }
    // The texts the balloon showed, in order, and how many typing sounds played.
    struct Typed {
        std::vector<std::string> texts;
        int sounds = 0;
        double firstPause = 0;  // scaled seconds the first character stood alone
    };
    Typed Type(const std::string& message, int catId, int skipAtFrame = -1)
    {
        Typed out;
        audio_.ClearEvents();
        auto* text = appearance->messageText.Get();
        const double start = engine::Now(engine::DelayType::Scaled);
        auto task = appearance->TextDisplay(message, catId);
        out.texts.push_back(text->GetText());
        for (int frame = 0; frame < 2000 && !task.IsDone(); ++frame) {
            if (frame == skipAtFrame) appearance->SkipMessage();
            Frames(1);
            if (text->GetText() == out.texts.back()) continue;
            if (out.texts.size() == 1) out.firstPause = engine::Now(engine::DelayType::Scaled) - start;
            out.texts.push_back(text->GetText());
        }
        EXPECT_TRUE(task.IsDone());
        for (auto& e : audio_.Events())
            out.sounds += e.kind == AudioEvent::Kind::Play && e.clip.rfind("se_login_message_", 0) == 0;
        return out;
    }

    LoginBonusAppearance* appearance = nullptr;
};

TEST_F(LoginBonusTypingTest, TypesAllButTheLastCharacterOneByOneThenTheWholeText)
{
    ASSERT_NE(appearance, nullptr);
    auto two = Type("あい", 0);
    EXPECT_EQ(two.texts, (std::vector<std::string>{"あ", "あい"}));
    EXPECT_EQ(two.sounds, 2);
    EXPECT_GE(two.firstPause, 0.25 - 1e-6) << "a pause of the typing pace after each character";
    EXPECT_LT(two.firstPause, 0.25 + 0.1);

    // Whole characters only, however many bytes each takes.
    auto four = Type("ねこ🐈よ", 1);
    EXPECT_EQ(four.texts, (std::vector<std::string>{"ね", "ねこ", "ねこ🐈", "ねこ🐈よ"}));
    EXPECT_EQ(four.sounds, 4);
    EXPECT_FALSE(appearance->IsTyping());
}

TEST_F(LoginBonusTypingTest, ASkipShowsTheWholeTextAtOnceAndEmptyOrCatlessMessagesStaySilent)
{
    ASSERT_NE(appearance, nullptr);
    auto skipped = Type("今日も来てくれたんだね！", 2, 3);  // a tap during the first pause
    EXPECT_EQ(skipped.texts, (std::vector<std::string>{"今", "今日も来てくれたんだね！"}));
    EXPECT_EQ(skipped.sounds, 2) << "the first character's sound and the last one";

    auto empty = Type("", 0);
    EXPECT_EQ(empty.texts, (std::vector<std::string>{""}));
    EXPECT_EQ(empty.sounds, 0);

    auto nobody = Type("あい", -1);
    EXPECT_EQ(nobody.texts.back(), "あい");
    EXPECT_EQ(nobody.sounds, 0);
    auto outside = Type("あい", 7);  // a cat id past the sounds
    EXPECT_EQ(outside.sounds, 0);
}

}  // namespace
