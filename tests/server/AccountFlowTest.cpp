// The login, registration and tutorial-step flows against tn-devserver: what
// they send, what they copy into the player data and what a failure leaves.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "frame/Common.h"
#include "savedata/UserData.h"
#include "server/LoginFlow.h"
#include "server/Network.h"
#include "server/RegistFlow.h"
#include "server/TutorialStepUpdateFlow.h"
#include "ServerFixture.h"

namespace {

using TN::Data::StoryType;
using TN::Data::TutorialStepType;
using TN::Network::SceneResultCode;
using Json = nlohmann::json;

// Runs the flows against the test server with faults set per test. Login() uses the fixture's own
// client, while flows that take no client use the one installed in the hub.
class AccountFlowTest : public tn_test::ServerTest {
protected:
    AccountFlowTest() { Common::InitializeData(); }
    // Fetched from the hub on every call and not kept, because a test may call
    // Common::InitializeData again in between.
    TN::Data::UserData& Data() { return *Hub().UserData(); }

    // A "login" reply of code 200 with the given param fields.
    void LoginReply(Json param)
    {
        // Added here so that the tests list only the fields they are about. The parameter is a
        // copy, so the caller's object is not changed.
        param["accessToken"] = "token";
        Json reply = {{"error", {{"code", 200}, {"message", ""}}}, {"param", param}};
        // The reply is dumped to a string first and then placed as a string inside the fault,
        // which is dumped again: the server receives JSON text nested in JSON.
        server.Fault(Json{{"path", "login"}, {"kind", "reply"}, {"reply", reply.dump()}}.dump());
    }
    SceneResultCode Login()
    {
        // The flow is a local object and has to live until Await has returned.
        LoginFlow flow(player.get());
        return Await(flow.Execute());
    }

    // A test that moves this client into the hub leaves a null pointer here and must not call
    // Login() afterwards.
    std::unique_ptr<Network> player = NewPlayer();
};

TEST_F(AccountFlowTest, LoginCopiesThePlayersDataOfTheRun)
{
    // Held before the login to tell merging from replacing: this story has to survive, while the
    // three tutorial flags set next must give way to the single flag the server sends.
    Data().StateInfo.RewardStories.Add(StoryType::Main, 2);
    Data().StateInfo.TutorialStep = TutorialStepType::Home | TutorialStepType::Interior | TutorialStepType::Live;
    Json bonus = {{"cur", {{{"type", 1}, {"itemId", 3}, {"num", 100}}}}, {"next", Json::array()}, {"messageId", 4}};
    // The unread list deliberately mixes usable entries with ids of 0 and -1 and a repeated one.
    // After the login Main still gives 2, the story held before, and Event gives 9 from the entry
    // of type 3.
    LoginReply({{"tutorialStep", 1},
                {"weather", {800, 9999, 500}},
                {"membership", {{"name", "ねこ"}, {"cityId", 13}, {"birth", {{"year", 2001}, {"month", 4}}},
                                {"cardNo", 77}, {"favoriteCatId", 2}}},
                {"loginBonus", {{"normal", bonus}}},
                {"noticeUrl", "https://example.invalid/notice"},
                {"bannerList", {{{"asset", "banner_a"}, {"type", 1}}}},
                {"unreadStoryList", {{{"type", 0}, {"storyId", 5}},
                                     {{"type", 0}, {"storyId", 0}},
                                     {{"type", 0}, {"storyId", -1}},
                                     {{"type", 3}, {"storyId", 9}},
                                     {{"type", 0}, {"storyId", 5}}}}});
    ASSERT_EQ(Login(), SceneResultCode::Success);

    const auto& state = Data().StateInfo;
    EXPECT_EQ(state.WeatherCodes, (std::vector<int>{800, 9999, 500}));  // raw codes
    EXPECT_EQ(state.TutorialStep, TutorialStepType::IntroductionAdv);  // the server's flags replace
    EXPECT_EQ(state.RewardStories.Get(StoryType::Main), 2);           // held stories stay
    EXPECT_EQ(state.RewardStories.Get(StoryType::Event), 9);
    EXPECT_EQ(Data().Info.membership.name, "ねこ");
    EXPECT_EQ(Data().Info.membership.birth.year, 2001);
    EXPECT_EQ(Data().Info.membership.cardNo, 77);
    EXPECT_EQ(state.NoticeLink, "https://example.invalid/notice");
    ASSERT_EQ(state.Banners.size(), 1u);
    EXPECT_EQ(state.Banners[0].asset, "banner_a");
    ASSERT_TRUE(state.LoginBonus.normal);
    EXPECT_EQ(state.LoginBonus.normal->messageId, 4);
    EXPECT_TRUE(state.LoginBonusExists);
    // Whatever touch blocks the flow took must have been given back by the time it finishes.
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(AccountFlowTest, LoginBonusExistsOnlyWithRewardsForToday)
{
    const Json today = {{"cur", {{{"type", 1}, {"itemId", 3}, {"num", 1}}}}};
    const Json tomorrowOnly = {{"cur", Json::array()}, {"next", {{{"type", 1}, {"itemId", 3}, {"num", 1}}}}};
    struct Case {
        Json bonus;
        bool exists;
    };
    // Only a non-empty "cur" list counts: rewards for tomorrow alone or a bare message id do not,
    // and one kind of bonus with rewards today is enough. The false cases stand before the true
    // ones because a bonus that was received is kept until it is seen, and could come back in a
    // later login that brings none.
    for (const Case& c : {Case{Json::object(), false}, Case{{{"first", tomorrowOnly}}, false},
                          Case{{{"event", {{"messageId", 1}}}}, false}, Case{{{"event", today}}, true},
                          Case{{{"first", tomorrowOnly}, {"normal", today}}, true}}) {
        SCOPED_TRACE(c.bonus.dump());
        LoginReply({{"loginBonus", c.bonus}});
        ASSERT_EQ(Login(), SceneResultCode::Success);
        EXPECT_EQ(Data().StateInfo.LoginBonusExists, c.exists);
    }
}

// The day's bonus comes with the day's first login reply only. A return to
// the title before the player has seen it (a declined download) loses
// nothing: the next login of the same player gets it back, until the home
// screen's first visit has shown it; another player's login does not.
TEST_F(AccountFlowTest, TheDaysBonusOutlivesAReturnToTheTitleUntilItIsSeen)
{
    const Json bonus = {{"cur", {{{"type", 1}, {"itemId", 3}, {"num", 100}}}}, {"messageId", 4}};
    // Returns a copy of the state, so the results stay usable after the next call has initialized
    // the data again. It uses EXPECT because a failing ASSERT returns without a value and does not
    // compile in a function that returns one.
    auto loginAfterTheTitle = [&](Network* who, Json loginBonus) {
        Common::InitializeData();  // what the logo screen does after a return to the title
        LoginReply({{"loginBonus", loginBonus}});
        LoginFlow flow(who);
        EXPECT_EQ(Await(flow.Execute()), SceneResultCode::Success);
        return Data().StateInfo;
    };
    auto first = loginAfterTheTitle(player.get(), {{"normal", bonus}});
    ASSERT_TRUE(first.LoginBonusExists);
    // Two rounds show that giving the bonus back does not use it up.
    for (int again = 0; again < 2; ++again) {
        auto state = loginAfterTheTitle(player.get(), Json::object());
        EXPECT_TRUE(state.LoginBonusExists) << again;
        ASSERT_TRUE(state.LoginBonus.normal) << again;
        EXPECT_EQ(state.LoginBonus.normal->messageId, 4);
    }
    // A second account on the same hub: its login brings no bonus, and the one kept for the first
    // player must not appear in its data.
    auto other = NewPlayer("ほか");
    EXPECT_FALSE(loginAfterTheTitle(other.get(), Json::object()).LoginBonusExists);

    Hub().SetLoginBonusSeen();
    EXPECT_FALSE(loginAfterTheTitle(player.get(), Json::object()).LoginBonusExists);
}

TEST_F(AccountFlowTest, FailedLoginChangesNothing)
{
    // Recognizable values, so that a flow which cleared or overwrote a field before knowing the
    // outcome would be noticed. They are compared after both failures below.
    Data().StateInfo.WeatherCodes = {1, 2};
    Data().StateInfo.NoticeLink = "before";
    Data().StateInfo.TutorialStep = TutorialStepType::Home;

    // An error the player answers with "タイトルへ".
    server.Fault(R"({"path":"login","kind":"code","code":503,"message":"x"})");
    EXPECT_EQ(Login(), SceneResultCode::ReturnToTitle);
    // No reply at all.
    server.Fault(R"({"path":"login","kind":"empty"})");
    // A missing reply gives Failed, while the error code above gives ReturnToTitle; callers can
    // tell the two apart.
    EXPECT_EQ(Login(), SceneResultCode::Failed);

    EXPECT_EQ(Data().StateInfo.WeatherCodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(Data().StateInfo.NoticeLink, "before");
    EXPECT_EQ(Data().StateInfo.TutorialStep, TutorialStepType::Home);
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(AccountFlowTest, LoginWithoutAClientSendsNothing)
{
    // Forgets the calls made so far, such as those from setting up the fixture's client, so an
    // empty list means that this flow sent nothing.
    server.Clear();
    LoginFlow flow;
    EXPECT_EQ(Await(flow.Execute()), SceneResultCode::ReturnToTitle);
    EXPECT_TRUE(CallPaths().empty());
}

TEST_F(AccountFlowTest, RegistrationSavesTheNewIdentityThatTheLoginReads)
{
    EXPECT_FALSE(LoginFlow::LoadData().IsValid());  // no save file yet
    EXPECT_TRUE(LoginFlow::LoadData().uuid.empty());
    server.Clear();
    RegistFlow flow;
    auto result = Await(flow.Execute("しろ", 27, {1999, 12}));
    ASSERT_EQ(result.sceneResult, SceneResultCode::Success);
    ASSERT_TRUE(result.loginData.IsValid());
    // The usual text form of a GUID: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(result.loginData.uuid.size(), 36u);

    auto saved = LoginFlow::LoadData();
    EXPECT_EQ(saved.uuid, result.loginData.uuid);
    EXPECT_EQ(saved.loginId, result.loginData.loginId);

    auto calls = Calls();
    ASSERT_EQ(calls.back().path, "regist");
    auto sent = Json::parse(calls.back().body);
    // The identity is saved with hyphens but sent without them and masked, so the saved uuid goes
    // through the same two steps before it is compared with the request body.
    std::string hyphenless = saved.uuid;
    std::erase(hyphenless, '-');
    EXPECT_EQ(sent["uuid"], tn_test::DevServer::Masked(hyphenless));
    EXPECT_EQ(sent["userName"], "しろ");
    EXPECT_EQ(sent["cityId"], 27);

    // The saved identity logs in.
    Hub().SetNetwork(std::make_unique<Network>(saved));
    LoginFlow login(Hub().Network());
    EXPECT_EQ(Await(login.Execute()), SceneResultCode::Success);
}

TEST_F(AccountFlowTest, FailedRegistrationWritesNothing)
{
    server.Fault(R"({"path":"regist","kind":"code","code":400,"message":"x"})");
    RegistFlow flow;
    auto result = Await(flow.Execute("しろ", 27, {1999, 12}));
    // For an error code only "not Success" is required, whereas the missing reply below has to
    // give exactly Error. In both cases the returned identity must be empty, so that a caller
    // cannot take it for a new account.
    EXPECT_NE(result.sceneResult, SceneResultCode::Success);
    EXPECT_TRUE(result.loginData.uuid.empty());
    EXPECT_TRUE(LoginFlow::LoadData().uuid.empty());

    server.Fault(R"({"path":"regist","kind":"empty"})");
    // Cleared between the attempts, so the entries checked at the end can only come from the
    // second one.
    log_.Clear();
    result = Await(flow.Execute("しろ", 27, {1999, 12}));
    EXPECT_EQ(result.sceneResult, SceneResultCode::Error);
    EXPECT_TRUE(result.loginData.uuid.empty());
    EXPECT_FALSE(log_.Entries().empty());
}

TEST_F(AccountFlowTest, RegistrationWhoseIdentityCannotBeSavedIsNoSuccess)
{
    // The data folder lies under a plain file, so no save file can be made.
    const auto blocker = dataDir_.Path() / "blocker";
    std::ofstream(blocker) << "x";
    // A folder cannot be created below a plain file, whatever rights the user has. Taking away
    // write permission instead would not stop a test run as root.
    engine::Application::SetDataPath(blocker / "data");
    RegistFlow flow;
    auto result = Await(flow.Execute("しろ", 27, {1999, 12}));
    EXPECT_EQ(result.sceneResult, SceneResultCode::Error);
    // The result carries the new identity even though it says Error: the registration itself went
    // through and only the saving failed, so dropping the identity would lose the account.
    EXPECT_TRUE(result.loginData.IsValid());
    // Kept for the run: the next title start finds it.
    EXPECT_EQ(LoginFlow::LoadData().loginId, result.loginData.loginId);
}

TEST_F(AccountFlowTest, TutorialStepSendsEveryStepDoneOnlyWhenSomethingIsNew)
{
    // ExecuteAsync takes no client, so the player's one has to be installed in the hub first.
    Hub().SetNetwork(std::move(player));
    Data().StateInfo.TutorialStep = TutorialStepType::IntroductionAdv | TutorialStepType::Home;
    struct Case {
        TutorialStepType step;
        bool sends;
    };
    // None, one held flag and exactly the held set add nothing new. The flow then reports Success
    // without a request, so callers need not check beforehand.
    for (const Case& c : {Case{TutorialStepType::None, false}, Case{TutorialStepType::Home, false},
                          Case{TutorialStepType::IntroductionAdv | TutorialStepType::Home, false}}) {
        server.Clear();
        EXPECT_EQ(Await(TutorialStepUpdateFlow::ExecuteAsync(c.step)), SceneResultCode::Success);
        EXPECT_TRUE(CallPaths().empty());
    }
    server.Clear();
    EXPECT_EQ(Await(TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType::Interior)), SceneResultCode::Success);
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "tutorial/update");
    // The request carries the whole set and not just the new step: IntroductionAdv, Home and
    // Interior together make 7. The local flags must hold the same value once the reply is in.
    EXPECT_EQ(Json::parse(calls[0].body)["step"], 7);
    EXPECT_EQ(static_cast<int>(Data().StateInfo.TutorialStep), 7);

    // A set with one flag not held sends the union.
    server.Clear();
    EXPECT_EQ(Await(TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType::Home | TutorialStepType::Shop)),
              SceneResultCode::Success);
    // 39 is the 7 already held plus 32 for Shop. Home was held before and changes nothing in the
    // union.
    EXPECT_EQ(Json::parse(Calls().at(0).body)["step"], 39);
}

TEST_F(AccountFlowTest, FailedTutorialStepKeepsTheFlagsSoItIsSentAgain)
{
    Hub().SetNetwork(std::move(player));
    Data().StateInfo.TutorialStep = TutorialStepType::IntroductionAdv;
    server.Fault(R"({"path":"tutorial/update","kind":"code","code":500,"message":"x"})");
    EXPECT_NE(Await(TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType::Home)), SceneResultCode::Success);
    // The flags may be stored only after a successful reply. If Home were added before that, the
    // next call would find nothing new and report Success without sending, and the server would
    // not learn of the step.
    EXPECT_EQ(Data().StateInfo.TutorialStep, TutorialStepType::IntroductionAdv);
    server.Fault(R"({"path":"tutorial/update","kind":"empty"})");
    EXPECT_EQ(Await(TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType::Home)), SceneResultCode::Failed);
    EXPECT_EQ(Data().StateInfo.TutorialStep, TutorialStepType::IntroductionAdv);
    // Drops the two failed requests from the record, so that the single path expected below is the
    // repeated one.
    server.Clear();
    EXPECT_EQ(Await(TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType::Home)), SceneResultCode::Success);
    EXPECT_EQ(CallPaths(), std::vector<std::string>{"tutorial/update"});
}

}  // namespace
