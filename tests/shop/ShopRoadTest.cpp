// The shop as a player reaches it, by taps on what is drawn: from the home
// screen's footer to the shop (its tutorial read first), a pack bought with
// coins, its box and result, the gift scene with the drawn item's cat choice,
// and home again; the server's record agrees with what the header shows.

#include <gtest/gtest.h>

#include <optional>

#include "ShopFixture.h"
#include "master/FanranksMaster.h"
#include "savedata/UserData.h"
#include "server/PostLoginFlow.h"
#include "support/game/MasterRows.h"
#include "support/game/ScreenPlayer.h"

namespace {

class ShopRoadTest : public tn_test::ShopTest {
protected:
    std::string Group() { return Loader().CurrentGroupName(); }
    tn_test::ScreenPlayer player{Eng()};
};

}  // namespace

TEST_F(ShopRoadTest, FromHomeToTheShopAPackAGiftAndHomeAgain)
{
    tn_test::LoadContentRows<FanranksMaster>();
    // The title's road after the login: the player's data from the server.
    ASSERT_EQ(Await(PostLoginFlow(Hub().Network()).Execute()), TN::Network::SceneResultCode::Success);
    Data().StateInfo.TutorialStep |= TN::Data::TutorialStepType::Home;  // the home screen was seen before
    Common::LoadScene("Home", false, false);
    ASSERT_TRUE(RunUntil([&] { return Group() == "Home" && !Hub().LoadingSceneGroup(); }, 3000));
    ASSERT_TRUE(player.Tap("ShopButton")) << player.Describe();
    ASSERT_TRUE(RunUntil([&] { return Group() == "Shop"; }, 3000));
    // The shop's tutorial, read through.
    ASSERT_TRUE(player.Tap("つぎへ")) << player.Describe();
    ASSERT_TRUE(player.Tap("とじる")) << player.Describe();
    const int coins = Data().Info.shopPoint;
    ASSERT_TRUE(player.WaitUntilTappable("購入")) << player.Describe();
    shots.Shot("RoadShop");
    // The first pack's button: the topmost of the list.
    std::optional<tn_test::ScreenPlayer::Control> first;
    for (const auto& c : player.Controls())
        if (c.label == "購入" && c.reachable && (!first || c.rect.y > first->rect.y)) first = c;
    ASSERT_TRUE(first) << player.Describe();
    player.TapAt({first->rect.x + first->rect.width / 2, first->rect.y + first->rect.height / 2});
    ASSERT_TRUE(player.Tap("コインで購入")) << player.Describe();
    ASSERT_TRUE(player.Tap("購入する")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("プレゼントする")) << player.Describe();
    shots.Shot("RoadPackResult");
    EXPECT_LT(Data().Info.shopPoint, coins);
    EXPECT_TRUE(player.Shows(std::to_string(Data().Info.shopPoint))) << "the header shows the new balance";
    EXPECT_EQ(Player()["balances"][0], Data().Info.shopPoint);
    ASSERT_TRUE(player.Tap("プレゼントする")) << player.Describe();
    ASSERT_TRUE(RunUntil([&] { return Group() == "ItemGift"; }, 3000));
    ASSERT_TRUE(player.WaitUntilTappable("Pell")) << player.Describe();
    ASSERT_TRUE(player.Tap("Pell")) << player.Describe();
    shots.Shot("RoadGift");
    const int given = Player()["counters"][2];
    ASSERT_TRUE(player.Tap("PresentButton")) << player.Describe();
    ASSERT_TRUE(RunUntil([&] { return Group() == "Home"; }, 3000)) << player.Describe();
    EXPECT_EQ(Player()["counters"][2], given + 1) << "the server counted the gift";
    EXPECT_EQ(Player()["balances"][4], Data().Info.followers);
}
