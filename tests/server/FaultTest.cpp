// Every fault the devserver can inject, on a call that would change the
// player's state: each gives its error window, the retry where the set offers
// one, and leaves the state as it was; none crashes or hangs.

#include "ServerFixture.h"
#include "server/Server.h"

using namespace TN::Network;
using tn_test::ServerTest;
using Buttons = Network::WindowButtons;
using Choice = Network::DialogResult;

namespace {

// Each row is one fault for "user/edit" together with what the client must then show; both
// FaultTest loops walk the same table, so a new row is run by the first test and, if it offers a
// retry, by the second.
struct FaultCase {
    // The inside of a JSON object without its braces; Inject puts the path before it and closes
    // it.
    const char* fault;     // the fault, without its path
    Buttons shown;         // the window's set ("user/edit" has "タイトルへ" and "リトライ")
    const char* content;   // the window's text
    bool response;         // a response comes back (an empty reply gives none)
};

// Code 503 may be retried, so the endpoint's whole set is shown; code 500 may not, so the set
// shrinks to Ok. Both carry the server's message. The other rows have no usable reply and show the
// client's own text.
const FaultCase kFaults[] = {
    {R"("kind":"code","code":503,"message":"混雑しています")", Buttons::RebootRetry, "混雑しています", true},
    {R"("kind":"code","code":500,"message":"エラーです")", Buttons::Ok, "エラーです", true},
    {R"("kind":"status","status":503)", Buttons::RebootRetry, "通信に失敗しました。", true},
    {R"("kind":"drop")", Buttons::RebootRetry, "通信に失敗しました。", true},
    {R"("kind":"delay","delayMs":5000)", Buttons::RebootRetry, "通信に失敗しました。", true},
    {R"("kind":"notBase64")", Buttons::RebootRetry, "通信に失敗しました。", true},
    {R"("kind":"otherKey")", Buttons::RebootRetry, "通信に失敗しました。", true},
    {R"("kind":"notJson")", Buttons::RebootRetry, "通信に失敗しました。", true},
    {R"("kind":"empty")", Buttons::Ok, "通信に失敗しました。", false},
};

class FaultTest : public ServerTest {
protected:
    FaultTest()
    {
        // A copy is changed and set back whole, so the other settings keep their values. The 300
        // ms bound holds for every call of these tests and lies far below the 5000 ms of the
        // "delay" row, which therefore ends as a timeout.
        auto settings = Eng().GetHttp().Settings();
        settings.totalTimeoutMs = 300;  // the stalled server's bound
        Eng().GetHttp().SetSettings(settings);
    }
    // For the "drop" row this sends {"path":"user/edit","kind":"drop"}. The prefix ends in a
    // comma, so the fragment must start with a key and may not be empty.
    void Inject(const FaultCase& c) { server.Fault(std::string(R"({"path":"user/edit",)") + c.fault + "}"); }
};

TEST_F(FaultTest, EveryFaultShowsItsWindowAndChangesNothing)
{
    auto player = NewPlayer("まえ");
    // Taken once, before the first row: the edit would turn "まえ" into "あと", so an edit that got
    // through shows as a difference.
    const std::string before = server.State();
    for (const auto& c : kFaults) {
        // The list grows over the calls; without this the count below would include the windows of
        // earlier rows.
        windows.shown.clear();
        Inject(c);
        auto response = Await(player->UserEditRequestAsync({"あと", 1, {1990, 1}, TN::Data::CatId::None}));
        EXPECT_EQ(response.has_value(), c.response) << c.fault;
        if (response) {
            EXPECT_NE(response->sceneCode, SceneResultCode::Success) << c.fault;
        }
        // Stops the test here on a mismatch, since the next lines read the first element.
        ASSERT_EQ(windows.shown.size(), 1u) << c.fault;
        EXPECT_EQ(windows.shown[0].buttons, c.shown) << c.fault;
        EXPECT_EQ(windows.shown[0].content, c.content) << c.fault;
        EXPECT_EQ(server.State(), before) << c.fault;
        // A failed call must also give back its touch block, or the player could press nothing
        // afterwards.
        EXPECT_EQ(Hub().TouchBlockCount(), 0) << c.fault;
    }
}

TEST_F(FaultTest, WhereRetryIsOfferedItSendsAgainAndTheSecondAttemptCounts)
{
    auto player = NewPlayer("まえ");
    for (const auto& c : kFaults) {
        // The rows with an Ok window have no retry to press.
        if (c.shown != Buttons::RebootRetry) continue;
        windows.shown.clear();
        // One scripted answer is enough: the fault is used up by the first attempt, so the second
        // reaches the server unharmed and opens no window.
        windows.script = {Choice::Retry};
        Inject(c);
        auto response = Await(player->UserEditRequestAsync({"あと", 2, {1991, 2}, TN::Data::CatId::None}));
        ASSERT_TRUE(response) << c.fault;
        EXPECT_EQ(response->sceneCode, SceneResultCode::Success) << c.fault;
        EXPECT_EQ(windows.shown.size(), 1u) << c.fault;
    }
    // The login's reply carries the stored name, so this checks the server's state and not just
    // the success code of the edits.
    auto login = Await(player->LoginRequestAsync());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->param.membership.name, "あと");
}

TEST_F(FaultTest, AMissingOrGarbledDateHeaderLeavesTheServerClock)
{
    auto player = NewPlayer();
    // The calls inside NewPlayer have already set the clock, so there is a value to keep.
    const auto date = Server::lastResponseDateTime();
    const double realtime = Server::lastResponseRealtime();
    for (const char* kind : {"noDate", "badDate"}) {
        // Frames pass between the saved values and the next reply, so a clock stamped anew would
        // not pass for the old one.
        Frames(10);
        server.Fault(std::string(R"({"path":"home","kind":")") + kind + "\"}");
        auto home = Await(player->HomeRequestAsync());
        ASSERT_TRUE(home) << kind;
        EXPECT_EQ(home->sceneCode, SceneResultCode::Success) << kind;
        EXPECT_EQ(Server::lastResponseDateTime(), date) << kind;
        EXPECT_EQ(Server::lastResponseRealtime(), realtime) << kind;
    }
    // A reply without a readable date is still a success, so no window may open.
    EXPECT_TRUE(windows.shown.empty());
}

TEST(DevServerFaults, TheControlPlaneExistsOnlyWhenAskedFor)
{
    // The second argument leaves the control plane out; each control call then throws and does not
    // quietly do nothing.
    tn_test::DevServer plain({}, false);
    EXPECT_THROW(plain.Fault(R"({"path":"home","kind":"empty"})"), std::runtime_error);
    EXPECT_THROW(plain.State(), std::runtime_error);
    EXPECT_THROW(plain.AdvanceDays(1), std::runtime_error);
    EXPECT_THROW(plain.SetNextDelivery(0), std::runtime_error);
}

TEST_F(ServerTest, MovingTheServersClockOnADayGivesThatDaysLoginBonus)
{
    auto player = NewPlayer();  // its first login took today's bonus
    auto again = Await(player->LoginRequestAsync());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->param.loginBonus.IsNormalExists());  // none twice a day
    const auto today = Server::lastResponseDateTime();

    // Zero, negative and far too large steps are refused. They must not move the clock either, or
    // the hours measured below would leave their range.
    for (int refused : {0, -1, 100000}) EXPECT_THROW(server.AdvanceDays(refused), std::runtime_error) << refused;
    EXPECT_FALSE(server.AdvanceDays(1).empty());
    auto tomorrow = Await(player->LoginRequestAsync());
    ASSERT_TRUE(tomorrow);
    EXPECT_TRUE(tomorrow->param.loginBonus.IsNormalExists());
    // One day forward gives 24 hours plus the time the test itself took, hence the range from 24
    // to below 25.
    const double hours = Server::lastResponseDateTime().SecondsSince(today) / 3600;
    EXPECT_GE(hours, 24);
    EXPECT_LT(hours, 25);
}

// The event story's delivery time: an hour after each home visit unless a
// test sets it; set, it stays put over visits until the story is handed out.
TEST_F(ServerTest, TheNextEventStorysDeliveryCanBeSet)
{
    auto player = NewPlayer();
    // Gives the seconds from the server's clock at the reply to the delivery. It returns a value,
    // so it cannot use ASSERT; a missing reply or unreadable time gives 0.0, which also fails the
    // callers' check against 3600.
    auto deliveryAfterAHome = [&] {
        auto home = Await(player->HomeRequestAsync());
        EXPECT_TRUE(home && home->IsSuccess());
        auto at = home ? engine::DateTime::Parse(home->param.timeToDelivery) : std::nullopt;
        EXPECT_TRUE(at) << (home ? home->param.timeToDelivery : "no reply");
        return at ? at->SecondsSince(Server::lastResponseDateTime()) : 0.0;
    };
    EXPECT_NEAR(deliveryAfterAHome(), 3600, 5);

    // These are 4000 days back and 4000 days ahead, both outside what the server accepts.
    for (long long refused : {-400LL * 86400 * 10, 400LL * 86400 * 10})
        EXPECT_THROW(server.SetNextDelivery(refused), std::runtime_error) << refused;
    // Five seconds in the past, so the story is already due; the two visits must still report this
    // very time, and the decision can then hand the story out.
    const auto due = server.SetNextDelivery(-5);
    for (int visit = 0; visit < 2; ++visit) {
        auto home = Await(player->HomeRequestAsync());
        ASSERT_TRUE(home);
        EXPECT_EQ(home->param.timeToDelivery, due) << "visit " << visit;
    }
    auto decision = Await(player->StoryEventDecisionRequestAsync());
    ASSERT_TRUE(decision && decision->IsSuccess());
    EXPECT_GE(decision->param.newStoryId, 1);
    EXPECT_NEAR(deliveryAfterAHome(), 3600, 5);  // the next one at the usual time
}

}  // namespace
