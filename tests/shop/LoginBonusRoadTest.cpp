// The login bonus in the running client against a tn-devserver of its own: a
// known player's first login of a new day goes from the title through the
// day's bonus, tapped through on the screen, to the home screen, whose header
// shows the balance the server holds after the bonus.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/assets/AssetStore.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "server/RegistFlow.h"
#include "server/ServerFixture.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/Screenshots.h"

namespace {

using TN::Network::SceneResultCode;

class LoginBonusRoadTest : public tn_test::ServerTest {
protected:
    LoginBonusRoadTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        MasterTables::ResetAll();
        Common::InitializeData();
    }
    ~LoginBonusRoadTest() override
    {
        MasterTables::ResetAll();
        engine::assets::AssetStore::Shared().RemoveRemoteCatalogs();
    }

    // A player who registered and saw the introduction today: today's
    // bonuses are taken; the title will log in with the saved identity.
    void KnownPlayer()
    {
        auto player = NewPlayer();
        TN::Network::TutorialUpdateRequestBody step;
        step.step = TN::Data::TutorialStepType::IntroductionAdv;
        auto done = Await(player->TutorialUpdateRequestAsync(step));
        ASSERT_TRUE(done && done->sceneCode == SceneResultCode::Success);
        RegistFlow::SaveLoginData(TN::Data::LoginSaveData(player->loginData));
    }
    const std::string& Screen() { return Loader().CurrentGroupName(); }
    bool Reached(const std::string& group, int maxFrames = 6000)
    {
        return RunUntil([&] { return Screen() == group && !Hub().LoadingSceneGroup(); }, maxFrames);
    }
    nlohmann::json Me() { return nlohmann::json::parse(server.State()).back(); }

    tn_test::ScreenPlayer player{Eng()};
    // The road leaves a picture of the screen in build/<preset>/test-output/loginbonus.
    tn_test::Screenshots shots{std::filesystem::path(TN_BINARY_DIR) / "test-output" / "loginbonus"};
};

TEST_F(LoginBonusRoadTest, TheFirstLoginOfANewDayShowsItsBonusAndThenHome)
{
    KnownPlayer();
    const long long coinsYesterday = Me()["balances"][0];
    server.AdvanceDays(1);

    Common::LoadScene("Title", false, false);
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player.Tap("HomeButton", 3000)) << player.Describe();
    ASSERT_TRUE(player.Tap("はい", 6000)) << player.Describe();  // the assets' download
    ASSERT_TRUE(Reached("LoginBonus")) << player.Describe();
    // The second day of the first days' bonus (three gift items) and of the
    // daily one (a gift item today, 200 coins next time).
    const auto& bonus = Hub().UserData()->StateInfo.LoginBonus;
    ASSERT_TRUE(bonus.IsFirstExists() && bonus.IsNormalExists());
    ASSERT_EQ(bonus.normal->next.size(), 1u);
    // The cat's line typed out, then the first reward.
    ASSERT_TRUE(player.WaitForText("はじめまして！これからよろしくね！")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("DirectingSkipButton")) << player.Describe();
    Frames(30);
    EXPECT_TRUE(player.Shows("ギフトアイテム")) << player.Describe();
    EXPECT_TRUE(player.Shows("×3")) << player.Describe();
    shots.Shot("LoginBonus");
    // A tap whenever the screen takes one (during an entrance it skips it).
    for (int taps = 0; taps < 20 && Screen() == "LoginBonus"; ++taps) {
        if (!player.WaitUntilTappable("DirectingSkipButton", 600)) break;
        player.Tap("DirectingSkipButton");
        Frames(10);
    }
    ASSERT_TRUE(Reached("Home")) << player.Describe();

    // What the home screen's header shows is what the server holds.
    const auto me = Me();
    EXPECT_EQ(me["balances"][0].get<long long>(), coinsYesterday) << "gift items, no coins today";
    EXPECT_EQ(Hub().UserData()->Info.shopPoint, me["balances"][0].get<long long>());
    ASSERT_TRUE(player.WaitForText(std::to_string(me["balances"][0].get<long long>()))) << player.Describe();
    EXPECT_TRUE(windows.shown.empty());
}

}  // namespace
