/*
 * Drives the hub and the static helpers of Common on a booted game and checks what the player
 * would see as well as the counters behind it. Each test starts from the fixture's boot, changes
 * state through Common, and then lets time pass with Frames, RunFor or SettleLoads before it looks
 * again. Checks placed straight after a call, with no frame between, pin down what must happen
 * inside that call. The clock tests first store a server reply together with the present real
 * time, because the game's date is worked out from that pair.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/text/Guid.h"
#include "server/Network.h"
#include "savedata/UserData.h"
#include "server/Server.h"
#include "support/game/GameFixture.h"
#include "ui/TopScreenLayer.h"

using tn_test::GameTest;

namespace {

class CommonTest : public GameTest {
protected:
    void SetUp() override { Boot(false); }
    // Reads the block from the top layer, as the player meets it. It can be shown while no scope
    // is open, so tests check it apart from IsEnableTouchBlock.
    bool BlockShown() { return Hub().TopScreenLayer()->TouchBlock(); }
};

struct Argument : SceneArgumentRecord<Argument> {
    int value = 0;
};

}  // namespace

TEST_F(CommonTest, TouchBlockScopesCountAndClampAtZero)
{
    {
        Common::TouchBlockRegion a, b;
        {
            Common::TouchBlockRegion c;
            EXPECT_EQ(Hub().TouchBlockCount(), 3);
        }
        EXPECT_TRUE(BlockShown());
        // Two scopes are open here, so the first Dispose leaves 1. At the closing brace the
        // destructors of a and of the already disposed b run, and the count has to end at 0, not
        // at -1.
        b.Dispose();
        b.Dispose();  // a second dispose of one scope does not close another
        EXPECT_EQ(Hub().TouchBlockCount(), 1);
        EXPECT_TRUE(BlockShown());
        EXPECT_TRUE(Hub().IsEnableTouchBlock());
    }
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
    EXPECT_FALSE(BlockShown());
    EXPECT_FALSE(Hub().IsEnableTouchBlock());
}

TEST_F(CommonTest, SceneLoadShowsTheBlockWithoutCountingAsAScope)
{
    AddScene("A");
    AddGroup("GroupA", {"A"});
    Common::LoadScene("GroupA", false, false);
    // No frame has run since LoadScene, so the block must go up inside the call; otherwise a touch
    // could still get through before the load begins.
    EXPECT_TRUE(Hub().LoadingSceneGroup());
    EXPECT_TRUE(BlockShown());
    EXPECT_FALSE(Hub().IsEnableTouchBlock());
    ASSERT_TRUE(SettleLoads());
    EXPECT_FALSE(BlockShown());
}

TEST_F(CommonTest, ConnectingIconFlagChangesOnlyOnEdges)
{
    auto* icon = Hub().TopScreenLayer()->ConnectingIcon();
    auto* animator = icon->ConnectingAnimator();
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Flag"));
    {
        Common::ConnectingRegion one, two;
        Frames(1);
        EXPECT_TRUE(animator->GetBool("Flag"));
        // Sets the opposite of what the open scopes call for. One scope is still open after the
        // next line, so code that wrote the flag in each frame would turn it back to true.
        animator->SetBool("Flag", false);  // written only on a change: stays as set
        one.Dispose();
        Frames(1);
        EXPECT_FALSE(animator->GetBool("Flag"));
        // Raised by hand again, so that the final false can come only from the closing of the last
        // scope.
        animator->SetBool("Flag", true);
    }
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Flag"));
}

TEST_F(CommonTest, TimeKindIndexBounds)
{
    // Index 0 runs from 6:00 to 11:59, 1 from 12:00 to 17:59, and 2 from 18:00 over midnight to
    // 5:59. The cases stand on both sides of each boundary.
    struct Case {
        int hour, minute, expected;
    } cases[] = {{5, 59, 2}, {6, 0, 0}, {11, 59, 0}, {12, 0, 1}, {17, 59, 1}, {18, 0, 2}, {0, 0, 2}, {23, 59, 2}};
    for (auto c : cases) {
        // Pairing the date with the current real time makes the elapsed time zero, so the clock
        // reads exactly the hour and minute of the case.
        TN::Network::Server::SetLastResponse(*engine::DateTime::FromParts(2026, 12, 27, c.hour, c.minute),
                                             Eng().GetTime().RealtimeSinceStartup());
        EXPECT_EQ(Common::GetTimeKindIndex(), c.expected) << c.hour << ":" << c.minute;
    }
}

TEST_F(CommonTest, ServerClockAddsTheRealTimeSinceTheLastResponse)
{
    Frames(10);
    TN::Network::Server::SetLastResponse(*engine::DateTime::FromParts(2026, 12, 27, 10, 0, 0),
                                         Eng().GetTime().RealtimeSinceStartup());
    Eng().GetTime().SetTimeScale(0);  // game time does not matter
    Eng().RunFor(90);
    // 10:00:00 plus 90 real seconds gives 10:01:30, although the time scale of 0 holds game time
    // still.
    EXPECT_EQ(Common::GetDateTime().ToString(), "2026-12-27 10:01:30");
}

TEST_F(CommonTest, ReturnToTitleClearsTheArgumentEvenWhenTheLoadIsRefused)
{
    AddScene("A");
    AddGroup("Logo2", {"A"});
    Hub().SetSceneArgument(Argument{});
    // The group "Logo" is loading (current or pending): the change is refused.
    Common::LoadScene("Logo", false, false);
    Common::ReturnToTitle();
    // Checked before the loads settle: the argument is dropped at once, whatever becomes of the
    // scene change.
    EXPECT_EQ(Hub().SceneArgument(), nullptr);
    ASSERT_TRUE(SettleLoads());
    EXPECT_EQ(Loader().CurrentGroupName(), "Logo");
    Common::ReturnToTitle();  // current group: refused, nothing fades
    EXPECT_FALSE(Hub().TopScreenLayer()->FadeInAndOut()->IsFading());
}

TEST_F(CommonTest, SceneArgumentIsReadByExactType)
{
    struct Derived : Argument {};
    Argument arg;
    arg.value = 5;
    Hub().SetSceneArgument(arg);
    ASSERT_NE(Hub().SceneArgumentAs<Argument>(), nullptr);
    EXPECT_EQ(Hub().SceneArgumentAs<Argument>()->value, 5);
    // The held object is a plain Argument. A read that merely cast the pointer would hand it out
    // as a Derived instead of giving null.
    EXPECT_EQ(Hub().SceneArgumentAs<Derived>(), nullptr);
}

TEST_F(CommonTest, ResetDeviceOnPauseReenablesTheMapsOfEnabledActions)
{
    auto& input = Eng().GetInput();
    auto* ui = input.AddActionMap("UI");
    auto* click = ui->AddAction("Click");
    ui->AddAction("Point");
    auto* player = input.AddActionMap("Player");
    player->AddAction("Move");
    click->Enable();  // only one action of "UI"
    int removed = 0, added = 0;
    // Counts a removal on one side and any other change on the other, so an unexpected kind of
    // change would also upset the expected single addition.
    input.OnDeviceChange.Add([&](engine::input::InputDevice*, engine::input::DeviceChange change) {
        (change == engine::input::DeviceChange::Removed ? removed : added)++;
    });
    Eng().SetApplicationPause(true);
    // No frame has run since the pause, so the device is taken out and put back within the call
    // itself.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(ui->IsEnabled());       // the whole map of an enabled action
    EXPECT_FALSE(player->IsEnabled());  // untouched
    Eng().SetApplicationPause(false);   // resuming does nothing
    EXPECT_EQ(removed, 1);

    input.RemoveDevice(input.Touchscreen());
    Common::ResetDevice();  // no current device: nothing
    EXPECT_EQ(input.CurrentTouchscreen(), nullptr);
}

TEST_F(CommonTest, ASecondHubDestroysItselfAndLeavesTheFirst)
{
    Common* first = &Hub();
    // The Ref turns empty once its component is destroyed, which lets the test ask about the
    // second hub without touching a dead object.
    engine::Ref<Common> second(NewObject("AnotherHub")->AddComponent<Common>());
    Frames(1);
    EXPECT_EQ(Common::Instance(), first);
    EXPECT_FALSE(second);
}

TEST_F(CommonTest, InitializeDataReplacesThePlayerDataAndDropsTheClient)
{
    Hub().UserData()->Info.playerID = "123456789";
    Hub().UserData()->Info.fanrank = 9;
    Hub().SetNetwork(std::make_unique<Network>(TN::Network::LoginData(engine::Guid::NewGuid(), "123456789")));
    // Shows that setting the client logs the player in; without this the last check could pass
    // with nothing having been reset.
    ASSERT_TRUE(Hub().UserData()->StateInfo.LoggedIn());
    Common::InitializeData();
    ASSERT_NE(Hub().UserData(), nullptr);
    EXPECT_TRUE(Hub().UserData()->Info.playerID.empty());
    EXPECT_EQ(Hub().UserData()->Info.fanrank, 1);
    EXPECT_EQ(Hub().Network(), nullptr);
    EXPECT_FALSE(Hub().UserData()->StateInfo.LoggedIn());
}

TEST_F(CommonTest, HubInstallsTheServerStringCipherIntoTheTransport)
{
    ASSERT_TRUE(TN::Network::Server::EncFunction);
    ASSERT_TRUE(TN::Network::Server::DecFunction);
    // Mixes ASCII with multi-byte UTF-8 text, so the round trip has to keep every byte and not
    // just plain letters.
    std::string body = R"({"loginId":"ABC","text":"こんにちは"})";
    auto cipher = TN::Network::Server::EncFunction(body);
    EXPECT_NE(cipher, body);
    EXPECT_EQ(TN::Network::Server::DecFunction(cipher), body);
}
