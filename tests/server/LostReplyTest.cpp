// A reply lost after the server handled the call (the connection closes
// before a byte of it, as a proxy that gives up on an idle connection does):
// a call that changes the player's state reaches the server exactly once,
// whatever connection the client kept, and the player gets the endpoint's
// error window with its retry; only the player's "リトライ" sends it again.

#include <functional>

#include "ServerFixture.h"
#include "server/Server.h"

using namespace TN::Network;
using tn_test::ServerTest;
using Buttons = Network::WindowButtons;

namespace {

class LostReplyTest : public ServerTest {
protected:
    LostReplyTest() : player(NewPlayer("まえ")) {}

    // Calls of `path` the server received since the last Clear.
    int Received(const std::string& path)
    {
        int n = 0;
        for (const auto& c : Calls()) n += c.path == path;
        return n;
    }

    std::unique_ptr<Network> player;
};

TEST_F(LostReplyTest, ACallThatChangesStateIsHandledOnceAndGivesItsErrorWindow)
{
    const auto guid = engine::Guid::NewGuid();
    struct Case {
        const char* path;
        Buttons buttons;  // the endpoint's set: a lost reply is retryable, so offered whole
        bool changesState;  // false: the change is not in the state the server reports
        std::function<void()> call;
    };
    const Case cases[] = {
        {"regist", Buttons::Ok, true, [&] { Await(Network::RegistRequestAsync({guid, "もうひとり", 13, {2000, 4}})); }},
        {"login", Buttons::RebootRetry, false, [&] { Await(player->LoginRequestAsync()); }},
        {"user/edit", Buttons::RebootRetry, true,
         [&] { Await(player->UserEditRequestAsync({"あと", 2, {1991, 2}, TN::Data::CatId::None})); }},
        {"tutorial/update", Buttons::CancelRetry, true,
         [&] { Await(player->TutorialUpdateRequestAsync({TN::Data::TutorialStepType::Home})); }},
        {"present/receive", Buttons::Reboot, true,
         [&] {
             auto list = Await(player->PresentListRequestAsync());
             ASSERT_TRUE(list && !list->param.beforeList.empty());
             Await(player->PresentReceiveRequestAsync({{list->param.beforeList[0].userPresentId}}));
         }},
        {"training/result", Buttons::Reboot, true,
         [&] {
             auto advice = Await(player->RecommendedTrainingRequestAsync());
             ASSERT_TRUE(advice && !advice->param.trainingIds.empty());
             Await(player->TrainingResultRequestAsync({advice->param.trainingIds[0], 1, 95}));
         }},
        {"shop/buy/pack", Buttons::Reboot, true,
         [&] {
             auto shop = Await(player->ShopListRequestAsync());
             ASSERT_TRUE(shop && !shop->param.packs.empty());
             const auto& pack = shop->param.packs[0];
             Await(player->ShopBuyPackRequestAsync(pack.id, 0, pack.shopPoint));
         }},
        {"shop/buy/interior", Buttons::Reboot, true,
         [&] {
             auto shop = Await(player->ShopListRequestAsync());
             ASSERT_TRUE(shop && !shop->param.interior.empty());
             const auto& item = shop->param.interior[0];
             Await(player->ShopBuyInteriorRequestAsync(item.id, 0, item.shopPoint));
         }},
        {"item/present", Buttons::Reboot, true,
         [&] {
             auto uses = Await(player->ItemListUsesRequestAsync());
             ASSERT_TRUE(uses && !uses->param.itemList.empty());
             Await(player->PresentItemRequestAsync(uses->param.itemList[0].id, 2));
         }},
        {"live/result", Buttons::Reboot, true, [&] { Await(player->LiveResultRequestAsync({1, 0, true, 100, 80})); }},
        {"mission/reward", Buttons::Reboot, true,
         [&] {
             auto missions = Await(player->MissionListRequestAsync());
             ASSERT_TRUE(missions && !missions->param.dailyList.empty());
             Await(player->MissionRewardRequestAsync({missions->param.dailyList[0].id}, 0));
         }},
        {"room/setting", Buttons::RebootRetry, true,
         [&] {
             auto stock = Await(player->ItemListInteriorsRequestAsync());
             ASSERT_TRUE(stock && !stock->param.itemList.empty());
             Await(player->RoomSettingRequestAsync(
                 RoomSettingRequestBody{{{stock->param.itemList[0].usrItemId, 1, engine::Vec3(1.5f, 0, -2.25f)}}}));
         }},
        {"story/event/decision", Buttons::CancelRetry, true, [&] { Await(player->StoryEventDecisionRequestAsync()); }},
        {"story/done", Buttons::RebootRetry, true, [&] { Await(player->StoryDoneRequestAsync(1, 0)); }},
        {"link/setting", Buttons::RebootRetry, true, [&] { Await(player->LinkSettingRequestAsync("secret-pass")); }},
        {"link/processing", Buttons::Reboot, true,
         [&] {
             Await(Network::LinkProcessingRequestAsync(
                 LinkProcessingRequestBody(engine::Guid::NewGuid(), player->loginData.loginId, "secret-pass")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_FALSE(Server::IsReadOnly(c.path));
        // A read first: the client keeps its connection for the next call.
        ASSERT_TRUE(Await(player->HomeRequestAsync()));
        server.Clear();
        windows.shown.clear();
        const std::string before = server.State();
        server.Fault(std::string(R"({"path":")") + c.path + R"(","kind":"lostReply"})");
        c.call();
        EXPECT_EQ(Received(c.path), 1);
        if (c.changesState) {
            EXPECT_NE(server.State(), before);
        }
        ASSERT_EQ(windows.shown.size(), 1u);
        EXPECT_EQ(windows.shown[0].buttons, c.buttons);
        EXPECT_EQ(windows.shown[0].content, Network::Error_0000);
        // The lost login's new token ended the player's session: log in again.
        if (std::string(c.path) == "login") {
            ASSERT_TRUE(Await(player->LoginRequestAsync()));
        }
    }
}

TEST_F(LostReplyTest, OnlyThePlayersRetrySendsTheChangeAgain)
{
    windows.script = {Network::DialogResult::Retry};
    ASSERT_TRUE(Await(player->HomeRequestAsync()));
    server.Clear();
    server.Fault(R"({"path":"user/edit","kind":"lostReply"})");
    auto edit = Await(player->UserEditRequestAsync({"あと", 2, {1991, 2}, TN::Data::CatId::None}));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->sceneCode, SceneResultCode::Success);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(Received("user/edit"), 2);  // the lost one and the player's retry
}

// Reads share the connection the client keeps; every call that changes
// state goes on a connection of its own, never on one kept from before.
TEST_F(LostReplyTest, ReadsShareAKeptConnectionAndEachChangeHasItsOwn)
{
    server.Clear();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Await(player->HomeRequestAsync()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Await(player->TutorialUpdateRequestAsync({TN::Data::TutorialStepType::Home})));
    ASSERT_TRUE(Await(player->PresentListRequestAsync()));
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].connection, calls[0].connection);
    EXPECT_EQ(calls[2].connection, calls[0].connection);
    for (size_t i = 3; i < 6; ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_NE(calls[i].connection, calls[j].connection) << i << " " << j;
}

// A server that ends each connection after its reply: every read still
// gets its answer, each on a new connection, and the client keeps the next
// one the server leaves open.
TEST_F(LostReplyTest, ReadsGoOnWhenTheServerClosesEachConnectionAfterItsReply)
{
    ASSERT_TRUE(Await(player->HomeRequestAsync()));
    server.Clear();
    server.Fault(R"({"path":"home","kind":"closeAfterReply","count":3})");
    for (int i = 0; i < 5; ++i) {
        auto home = Await(player->HomeRequestAsync());
        ASSERT_TRUE(home && home->IsSuccess()) << i;
    }
    EXPECT_TRUE(windows.shown.empty());
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 5u);
    for (size_t i = 1; i < 4; ++i) EXPECT_NE(calls[i].connection, calls[i - 1].connection) << i;
    EXPECT_EQ(calls[4].connection, calls[3].connection);
}

}  // namespace
