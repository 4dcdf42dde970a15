// The road every request travels: the code mapping, the error window with its
// button sets, the retry loop, the scopes, the address check and the login's
// token, against tn-devserver with injected server codes.

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>

#include "ServerFixture.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/Screenshots.h"
#include "server/Server.h"

using namespace TN::Network;
using tn_test::ServerTest;
using Buttons = Network::WindowButtons;
using Choice = Network::DialogResult;

// Stands outside the unnamed namespace, because a class in there is a type of this file alone that
// a header could not name, for instance as a friend. Both methods pass the code on unchanged, so
// the tests see the mapping without a server.
class NetworkTestPeer {
public:
    static SceneResultCode Map(int code) { return Network::GetResultFromErrorCode(code); }
    static bool Retryable(int code) { return Network::Retryable(code); }
};

namespace {

constexpr SceneResultCode Success = SceneResultCode::Success;
constexpr SceneResultCode Failed = SceneResultCode::Failed;
constexpr SceneResultCode Title = SceneResultCode::ReturnToTitle;

// Every edge of the code mapping: the code, what it maps to, whether it is
// logged as unknown, and whether "リトライ" is offered for it.
struct CodeRow {
    int code;
    SceneResultCode result;
    // Checked against the error line "未実装のエラーコード". A code can map to Failed and still be known, as
    // 400 is, so the result alone does not tell the two apart.
    bool unknown;
    // True for 0 and for 501 to 504 only; 500 and 505 on either side are not retryable.
    bool retryable;
};
// Known ranges are listed with their ends and the nearest codes outside: 10000015 is known and
// 10000016 is not. INT_MIN and INT_MAX check that the mapping holds at the limits of the type. The
// same rows drive the direct mapping test and the test through real calls, so a row added here
// runs in both.
const CodeRow kCodes[] = {
    {INT_MIN, Failed, true, false},   {-1, Failed, true, false},        {0, Failed, false, true},
    {1, Failed, true, false},         {199, Failed, true, false},       {200, Success, false, false},
    {201, Failed, true, false},       {399, Failed, true, false},       {400, Failed, false, false},
    {401, Failed, false, false},      {402, Failed, true, false},       {403, Failed, false, false},
    {405, Failed, false, false},      {406, Failed, true, false},       {428, Failed, true, false},
    {429, Failed, false, false},      {430, Failed, true, false},       {499, Failed, true, false},
    {500, Failed, false, false},      {501, Failed, false, true},       {502, Failed, false, true},
    {503, Failed, false, true},       {504, Failed, false, true},       {505, Failed, true, false},
    {9999999, Failed, true, false},   {10000000, Title, false, false},  {10000002, Title, false, false},
    {10000003, Failed, false, false}, {10000015, Failed, false, false}, {10000016, Failed, true, false},
    {10099999, Failed, true, false},  {10100000, Failed, false, false}, {10100001, Failed, false, false},
    {10100002, Failed, true, false},  {10199999, Failed, true, false},  {10200000, Title, false, false},
    {10200001, Title, false, false},  {10200002, Failed, true, false},  {10299999, Failed, true, false},
    {10300000, Failed, false, false}, {10300001, Failed, false, false}, {10300002, Failed, true, false},
    {10989999, Failed, true, false},  {10990000, Failed, false, false}, {10990001, Failed, true, false},
    {19999999, Failed, true, false},  {20000000, Failed, false, false}, {20000001, Failed, true, false},
    {29999999, Failed, true, false},  {30000000, Failed, false, false}, {30000002, Failed, false, false},
    {30000003, Failed, true, false},  {39999999, Failed, true, false},  {40000000, Failed, false, false},
    {40000004, Failed, false, false}, {40000005, Failed, true, false},  {49999999, Failed, true, false},
    {50000000, Failed, false, false}, {50000010, Failed, false, false}, {50000011, Failed, true, false},
    {50999999, Failed, true, false},  {51000000, Failed, false, false}, {51000003, Failed, false, false},
    {51000004, Failed, true, false},  {59999999, Failed, true, false},  {60000000, Failed, false, false},
    {60000001, Failed, true, false},  {69999999, Failed, true, false},  {70000000, Failed, false, false},
    {70000001, Failed, false, false}, {70000002, Failed, true, false},  {79999999, Failed, true, false},
    {80000000, Failed, false, false}, {80000002, Failed, false, false}, {80000003, Failed, true, false},
    {89999999, Failed, true, false},  {90000000, Failed, false, false}, {90000001, Failed, true, false},
    {INT_MAX, Failed, true, false},
};

// What a failed call gives back when the player presses the window's first
// button: the window's set, and the result (`mapped` meaning the code's own).
struct SetRow {
    Buttons set;
    // Compared with the retryable column of CodeRow to pick the row for a code.
    bool retryable;
    Buttons shown;
    bool mapped;  // false: ReturnToTitle
};
// One row for each set with each value of retryable, so a lookup by the pair finds exactly one. A
// code that may not be retried narrows the window to Ok, but the result still depends on the
// endpoint's set: Reboot goes to the title even from the Ok window, while RebootRetry gives the
// code's own result.
const SetRow kSets[] = {
    {Buttons::Ok, true, Buttons::Ok, true},
    {Buttons::Ok, false, Buttons::Ok, true},
    {Buttons::Reboot, true, Buttons::Reboot, false},
    {Buttons::Reboot, false, Buttons::Ok, false},
    {Buttons::CancelRetry, true, Buttons::CancelRetry, true},  // "キャンセル"
    {Buttons::CancelRetry, false, Buttons::Ok, true},
    {Buttons::RebootRetry, true, Buttons::RebootRetry, false},  // "タイトルへ"
    {Buttons::RebootRetry, false, Buttons::Ok, true},
};

// Builds the order for the server's Fault call, for example
// {"code":503,"count":1,"kind":"code","message":"サーバーのメッセージ","path":"home"}. Going through the
// JSON library escapes whatever the message holds. With a count of 1 the next call to the path is
// answered normally, which the retry tests rely on.
std::string CodeFault(const std::string& path, int code, const std::string& message = "サーバーのメッセージ",
                      int count = 1)
{
    nlohmann::json j = {{"path", path}, {"kind", "code"}, {"code", code}, {"message", message}, {"count", count}};
    return j.dump();
}

class NetworkCoreTest : public ServerTest {
protected:
    // An endpoint of each button set.
    static const char* PathOf(Buttons set)
    {
        // The paths must match the calls in CallWithSet set by set. A further button set needs an
        // entry here, a call there and two rows in kSets.
        switch (set) {
        case Buttons::Ok: return "regist";
        case Buttons::Reboot: return "present/receive";
        case Buttons::CancelRetry: return "present/list";
        case Buttons::RebootRetry: return "home";
        }
        return "";
    }

    // One call of that endpoint; the common part of its response.
    std::optional<HomeResponseBody> CallWithSet(Network& player, Buttons set)
    {
        // Each endpoint answers its own type; only the common part is compared here.
        auto common = [](auto r) {
            // Stays empty when the call gave no response, so a caller can still tell "no response"
            // from a failed one. The param is left out, as it differs by endpoint.
            std::optional<HomeResponseBody> out;
            if (r) {
                out.emplace();
                out->error = r->error;
                out->sceneCode = r->sceneCode;
            }
            return out;
        };
        // Calls the endpoint PathOf names for the set; with another one the injected fault would
        // stay unused and the call would get a real answer. The request bodies can be minimal,
        // since the injected code answers the call.
        switch (set) {
        case Buttons::Ok: return common(Await(Network::RegistRequestAsync({})));
        case Buttons::Reboot: return common(Await(player.PresentReceiveRequestAsync({{1}})));
        case Buttons::CancelRetry: return common(Await(player.PresentListRequestAsync()));
        case Buttons::RebootRetry: return Await(player.HomeRequestAsync());
        }
        return std::nullopt;
    }

    // Records the most scopes that were open at once while frames ran.
    struct ScopeWatch {
        int maxConnecting = 0;
        int maxTouchBlock = 0;
    };
    // Samples the counts at the start of each frame and keeps the highest, so an overlap of two
    // scopes is caught even if both are closed again when the call returns.
    void Watch(ScopeWatch& watch)
    {
        Eng().OnFrameBegin.Add([&watch] {
            auto* hub = Common::Instance();
            // Frames without a hub have no scopes to count.
            if (!hub) return;
            watch.maxConnecting = std::max(watch.maxConnecting, hub->ConnectingCount());
            watch.maxTouchBlock = std::max(watch.maxTouchBlock, hub->TouchBlockCount());
        });
    }
};

TEST_F(NetworkCoreTest, TheCodeMappingCoversEveryRangeEdge)
{
    for (const auto& row : kCodes) {
        // Clears what the row before logged, or one unknown code would make every later row look
        // unknown.
        log_.Clear();
        EXPECT_EQ(NetworkTestPeer::Map(row.code), row.result) << row.code;
        // Read before Retryable is called, so the log line can only come from the mapping.
        EXPECT_EQ(log_.Contains(engine::LogLevel::Error, "未実装のエラーコード"), row.unknown) << row.code;
        EXPECT_EQ(NetworkTestPeer::Retryable(row.code), row.retryable) << row.code;
    }
}

// Runs each code through a real exchange. Code 503 on CancelRetry shows that set and gives Failed;
// 500 on RebootRetry shows Ok and gives Failed; 500 on Reboot also shows Ok but gives
// ReturnToTitle; 10000000 gives ReturnToTitle even on the Ok set.
TEST_F(NetworkCoreTest, EveryCodeUnderEveryButtonSetGivesItsWindowAndResult)
{
    // Otherwise the first "regist" would send "version/url" ahead of itself.
    ASSERT_TRUE(Await(Network::MasterShareVersionRequestAsync()));  // the address check is done
    // This player was never registered; that does not matter here, because every call below is
    // answered by an injected code.
    Network player(LoginData(engine::Guid::NewGuid(), "100000001"));
    for (const auto& row : kCodes) {
        for (Buttons set : {Buttons::Ok, Buttons::Reboot, Buttons::CancelRetry, Buttons::RebootRetry}) {
            // Always found, as kSets covers every pair, so it is used below without a check for
            // null.
            const SetRow* expect = nullptr;
            for (const auto& s : kSets)
                if (s.set == set && s.retryable == row.retryable) expect = &s;
            // Where the mapping itself says ReturnToTitle, that stands whatever was pressed.
            SceneResultCode wanted = expect->mapped ? row.result : Title;
            const std::string what = std::to_string(row.code) + " on set " + std::to_string(static_cast<int>(set));

            // The fault must be in place before the call and serves that one call only, so each
            // pass of the loops sets its own.
            server.Fault(CodeFault(PathOf(set), row.code));
            windows.shown.clear();
            auto response = CallWithSet(player, set);
            ASSERT_TRUE(response) << what;
            EXPECT_EQ(response->error.code, row.code) << what;
            // Success is checked apart from the table: for 200 on Reboot the kSets row would ask
            // for a window and ReturnToTitle, but no window opens and no button is pressed.
            if (row.code == 200) {
                EXPECT_EQ(response->sceneCode, Success) << what;
                EXPECT_TRUE(windows.shown.empty()) << what;
                continue;
            }
            EXPECT_EQ(response->sceneCode, wanted) << what;
            ASSERT_EQ(windows.shown.size(), 1u) << what;
            EXPECT_EQ(windows.shown[0].buttons, expect->shown) << what;
            EXPECT_EQ(windows.shown[0].title, "エラー");
            // Code 0 is the client's own text; any other code shows the server's message.
            EXPECT_EQ(windows.shown[0].content, row.code == 0 ? "通信に失敗しました。" : "サーバーのメッセージ") << what;
        }
    }
}

TEST_F(NetworkCoreTest, RetrySendsTheIdenticalRequestAndScopesCloseBeforeTheWindow)
{
    auto player = NewPlayer();
    // A window opened on its own, to know what the window itself holds.
    Await(Network::OpenErrorWindow(Buttons::Ok, "エラー", "単独"));
    ASSERT_EQ(windows.shown.size(), 1u);
    // The open window takes touch blocks of its own. Counting them here lets the check below tell
    // them from a block the attempt failed to release.
    const int windowsOwnBlocks = windows.shown[0].touchBlockCount;
    windows.shown.clear();
    // Forgets the registration's calls, so that just the two attempts are counted.
    server.Clear();

    ScopeWatch watch;
    // Added after the window opened on its own, so the watch covers the edit and its retry alone.
    Watch(watch);
    server.Fault(CodeFault("user/edit", 503));
    windows.script = {Choice::Retry};
    auto response = Await(player->UserEditRequestAsync({"みけ", 1, {1990, 1}, TN::Data::CatId::None}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->sceneCode, Success);

    auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The player's retry repeats the request as it was, with the same token and body, and does not
    // build a new one.
    EXPECT_EQ(calls[0].body, calls[1].body);
    EXPECT_EQ(calls[0].headers, calls[1].headers);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttons, Buttons::RebootRetry);
    // When the window came, the attempt held neither scope; each attempt held one
    // connecting scope, never two at once.
    EXPECT_EQ(windows.shown[0].connectingCount, 0);
    EXPECT_EQ(windows.shown[0].touchBlockCount, windowsOwnBlocks);
    // Exactly 1 says two things: the watch did see an attempt running, and the first attempt's
    // scope was closed before the second opened one.
    EXPECT_EQ(watch.maxConnecting, 1);
    EXPECT_EQ(Hub().ConnectingCount(), 0);
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(NetworkCoreTest, FailuresOfTheExchangeShowTheClientsTextAndOfferRetry)
{
    Network player(LoginData(engine::Guid::NewGuid(), "100000001"));
    // An HTTP error status: code 0, "通信に失敗しました。", the endpoint's full set.
    server.Fault(R"({"path":"home","kind":"status","status":500})");
    // The HTTP status 500 is not the server code 500: it becomes code 0, which may be retried, so
    // the full set is offered, where a code 500 in the reply would leave only Ok.
    auto toTitle = Await(player.HomeRequestAsync());
    ASSERT_TRUE(toTitle);
    EXPECT_EQ(toTitle->error.code, 0);
    EXPECT_EQ(toTitle->sceneCode, Title);  // "タイトルへ"
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttons, Buttons::RebootRetry);
    EXPECT_EQ(windows.shown[0].content, "通信に失敗しました。");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "TN::Network::ServerError(Http)"));

    // A server code on a "キャンセル"/"リトライ" endpoint: "キャンセル" gives Failed.
    server.Fault(CodeFault("present/list", 503, "混雑しています"));
    auto canceled = Await(player.PresentListRequestAsync());
    ASSERT_TRUE(canceled);
    EXPECT_EQ(canceled->sceneCode, Failed);
    // The windows are not cleared between these cases, so the last one belongs to the call just
    // made.
    EXPECT_EQ(windows.shown.back().content, "混雑しています");

    // The server's "sceneCode" is not believed.
    server.Fault(R"({"path":"home","kind":"reply","reply":"{\"error\":{\"code\":500,\"message\":\"x\"},\"sceneCode\":1,\"param\":{}}"})");
    // The reply claims a "sceneCode" of 1 next to the error code 500. The client works out the
    // result from the code, which gives Failed and, as 500 is not retryable, the Ok window.
    auto believed = Await(player.HomeRequestAsync());
    ASSERT_TRUE(believed);
    EXPECT_EQ(believed->sceneCode, Failed);
    EXPECT_EQ(windows.shown.back().buttons, Buttons::Ok);

    // An empty reply on a "タイトルへ" endpoint: the OK window and no response at all.
    server.Fault(R"({"path":"present/receive","kind":"empty"})");
    // With nothing to read there is no body to put an error code in, so the caller gets an empty
    // optional and must check for it.
    auto none = Await(player.PresentReceiveRequestAsync({{1}}));
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(windows.shown.back().buttons, Buttons::Ok);
    EXPECT_EQ(windows.shown.back().content, "通信に失敗しました。");
}

TEST_F(NetworkCoreTest, AStalledServerEndsInTheTimeOutWithRetry)
{
    auto player = NewPlayer();
    // Set after NewPlayer, so the registration still ran under the usual bound. Only
    // totalTimeoutMs changes, and 300 ms ends the call long before the 5000 ms delay is over.
    auto settings = Eng().GetHttp().Settings();
    settings.totalTimeoutMs = 300;
    Eng().GetHttp().SetSettings(settings);
    server.Fault(R"({"path":"home","kind":"delay","delayMs":5000})");
    // The delay applies to the first attempt alone, so the retry is answered in time and ends in
    // Success.
    windows.script = {Choice::Retry};
    auto response = Await(player->HomeRequestAsync());
    ASSERT_TRUE(response);
    EXPECT_EQ(response->sceneCode, Success);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttons, Buttons::RebootRetry);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "TN::Network::ServerError(Timeout)"));
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(NetworkCoreTest, ARequestThatMayNotBeSentFailsTheAttemptAndSendsNothing)
{
    Network typed(LoginData(engine::Guid::NewGuid(), "1000\n00001"));  // a line break typed into the ID
    auto home = Await(typed.HomeRequestAsync());
    ASSERT_TRUE(home);
    // Code 0 marks a failure on the client's side, handled like a broken exchange: the window
    // offers "リトライ" although the server answered nothing.
    EXPECT_EQ(home->error.code, 0);
    EXPECT_EQ(windows.shown.back().buttons, Buttons::RebootRetry);

    auto player = NewPlayer();
    // Needed for the last check, which would otherwise find the registration's calls.
    server.Clear();
    // JSON has no form for NaN, so the body cannot be written; that must end as a failed attempt
    // and not as an exception out of the call.
    RoomSettingRequestBody room{{{1, 0, engine::Vec3(std::nanf(""), 0, 0)}}};  // not writable as JSON
    auto placed = Await(player->RoomSettingRequestAsync(room));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->error.code, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(NetworkCoreTest, TheServersMessageIsShownAsItCameNotAsMarkup)
{
    Network player(LoginData(engine::Guid::NewGuid(), "100000001"));
    const std::string message = "<size=900><color=#ff00ff>X";
    server.Fault(CodeFault("home", 503, message));
    // Windows now stay open until Press is called, which leaves time to look at the screen. The
    // call is therefore started without Await, which would wait for an answer nobody has given
    // yet.
    windows.hold = true;
    auto call = player.HomeRequestAsync();
    // Waits for the block to be released as well as for the window, so the picture is not taken
    // while the window is still opening.
    ASSERT_TRUE(RunUntil([&] { return windows.OpenCount() == 1 && !Hub().IsEnableTouchBlock(); }, 3000));
    Frames(30);  // opened and resting
    tn_test::ScreenPlayer view(Eng());
    // The whole string with its tags must be on the screen as text.
    EXPECT_TRUE(view.Shows(message)) << view.Describe();
    tn_test::Screenshots shots(tn_test::Screenshots::FolderFrom("TN_SERVER_SCREENSHOTS"));
    const auto picture = shots.Take("ErrorWindowWithMarkup");
    // The colour in the tag is one the screen does not otherwise show, so a single pixel of it
    // means the markup was applied.
    EXPECT_EQ(tn_test::Screenshots::CountOf(picture, 0xff00ff), 0) << "the tags were read";
    // Lets the held window go; without it the call would never finish.
    windows.Press(0, Choice::Cancel);
    EXPECT_TRUE(Await(std::move(call)));
}

TEST_F(NetworkCoreTest, TwoOverlappingFailuresStackTwoWindows)
{
    Network player(LoginData(engine::Guid::NewGuid(), "100000001"));
    // The faults lie on different paths, so each call meets its own whichever reaches the server
    // first.
    server.Fault(CodeFault("home", 503, "一つ目"));
    server.Fault(CodeFault("present/list", 503, "二つ目"));
    windows.hold = true;
    // Both calls are started before either is awaited, so that they run at the same time.
    auto first = player.HomeRequestAsync();
    auto second = player.PresentListRequestAsync();
    ASSERT_TRUE(RunUntil([&] { return windows.OpenCount() == 2; }, 3000));
    ASSERT_EQ(windows.shown.size(), 2u);
    // Both windows are still open here, so no call may keep the block while it waits for the
    // player, or the windows could not be pressed.
    ASSERT_TRUE(RunUntil([&] { return !Hub().IsEnableTouchBlock(); }, 600));  // no attempt holds the block
    EXPECT_EQ(Hub().ConnectingCount(), 0);

    // The later window lies on top and is answered first; each answers its own call.
    windows.Press(1, Choice::Cancel);
    ASSERT_TRUE(RunUntil([&] { return windows.OpenCount() == 1; }, 600));
    // Answering the upper window must not close the one below.
    EXPECT_TRUE(windows.shown[0].open);
    windows.Press(0, Choice::Cancel);
    // Cancel stands for the first button of either window, so the same press gives different
    // results: ReturnToTitle on "home", whose set is RebootRetry, and Failed on "present/list",
    // whose set is CancelRetry.
    auto r1 = Await(std::move(first));
    auto r2 = Await(std::move(second));
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(r1->sceneCode, Title);   // "タイトルへ" of home
    EXPECT_EQ(r2->sceneCode, Failed);  // "キャンセル" of the present box
}

// The steps depend on their order: the check must fail twice before it succeeds, and NewPlayer
// comes last because its first request would pass the check for the rest of the run.
TEST_F(NetworkCoreTest, TheAddressCheckRunsOncePerRunAndOnlyAfterItSucceeded)
{
    // A failed "version/url": the login is not sent, and its "タイトルへ" is no ReturnToTitle.
    Network player(LoginData(engine::Guid::NewGuid(), "100000001"));
    server.Fault(CodeFault("version/url", 503));
    auto failed = Await(player.LoginRequestAsync());
    ASSERT_TRUE(failed);
    // Error is neither Failed nor ReturnToTitle, so a caller can tell that its own request was
    // never sent.
    EXPECT_EQ(failed->sceneCode, SceneResultCode::Error);
    EXPECT_EQ(failed->error.code, 0);
    EXPECT_EQ(CallPaths(), std::vector<std::string>{"version/url"});
    // Gives false as long as no check has succeeded.
    EXPECT_FALSE(Server::SetActualBaseUrl());

    // An address that is not http(s) fails the check too, and is not taken.
    server.Clear();
    server.Fault(R"({"path":"version/url","kind":"reply","reply":"{\"error\":{\"code\":200,\"message\":\"\"},\"sceneCode\":1,\"param\":{\"baseUrl\":\"file:///etc/passwd\"}}"})");
    auto refused = Await(Network::MasterShareVersionRequestAsync());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sceneCode, SceneResultCode::Error);
    // The base URL is still the test server's, so the refused address left nothing behind and
    // later calls go where they went before.
    EXPECT_EQ(Server::BaseURL(), server.BaseUrl());
    EXPECT_FALSE(Server::SetActualBaseUrl());
    EXPECT_EQ(windows.shown.back().content, "通信に失敗しました。");

    // Then the check asks again, succeeds once, and is not asked for the rest of the run.
    server.Clear();
    auto registered = NewPlayer();
    Await(Network::MasterShareVersionRequestAsync());
    Await(registered->LoginRequestAsync());
    // The first three come from NewPlayer: the check, the registration and its login. The two
    // calls after it go out with no further "version/url".
    EXPECT_EQ(CallPaths(), (std::vector<std::string>{"version/url", "regist", "login", "master/share/version", "login"}));
}

TEST_F(NetworkCoreTest, TheLoginKeepsItsTokenOnlyFromASuccess)
{
    auto player = NewPlayer();
    // Shows the token the client holds by sending a "home" and reading the header the server
    // recorded. The call must be the last one made, since the last record is read.
    auto tokenOf = [&] {
        Await(player->HomeRequestAsync());
        return Calls().back().headers["X-USER-TOKEN"];
    };
    const std::string first = tokenOf();
    // "HEADER_EMPTY" is what the header holds when no token is sent.
    EXPECT_NE(first, "HEADER_EMPTY");

    ASSERT_TRUE(Await(player->LoginRequestAsync()));
    auto login = Calls().back();
    EXPECT_EQ(login.headers["X-USER-TOKEN"], "HEADER_EMPTY");  // also when a token is held
    // The server masks the identity in what it records, so the expected value is masked the same
    // way before the two are compared.
    EXPECT_EQ(nlohmann::json::parse(login.body)["uuid"].get<std::string>(),
              tn_test::DevServer::Masked(player->loginData.Guid().ToStringN()));
    const std::string second = tokenOf();
    // Every successful login brings a new token, which makes it visible whether the client took it
    // over.
    EXPECT_NE(second, first);

    server.Fault(CodeFault("login", 500));
    auto refused = Await(player->LoginRequestAsync());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sceneCode, Failed);
    // The refused login must neither clear the held token nor replace it, or the player's next
    // call would fail.
    EXPECT_EQ(tokenOf(), second);
}

TEST_F(NetworkCoreTest, AClientDroppedWhileItsCallsRunLeavesThemToEndSafely)
{
    // The hub drops its client on a return to the title, maybe while calls run.
    auto player = NewPlayer();
    auto home = player->HomeRequestAsync();
    // Destroys the client while its call is still running. The call has to keep what it needs
    // alive by itself, as it may not reach back into the client.
    player.reset();
    auto homed = Await(std::move(home));
    ASSERT_TRUE(homed);
    EXPECT_EQ(homed->sceneCode, Success);

    player = NewPlayer();
    // The harder case: a successful login stores its token at the end, when the client it was
    // called on is gone.
    auto login = player->LoginRequestAsync();  // keeps its token when it ends
    player.reset();
    auto loggedIn = Await(std::move(login));
    ASSERT_TRUE(loggedIn);
    EXPECT_EQ(loggedIn->sceneCode, Success);
}

TEST_F(NetworkCoreTest, TheLogNeverHoldsTheTokenTheIdentityThePasswordOrABody)
{
    auto player = NewPlayer();
    auto login = Await(player->LoginRequestAsync());
    ASSERT_TRUE(login);
    // Copied now, because the logins and failures that follow could change what the client holds.
    const std::string token = login->param.accessToken;  // the one held from now on
    ASSERT_FALSE(token.empty());
    Await(player->HomeRequestAsync());
    const std::string password = "pass-word-123";
    // From here on each call fails in another way (HTTP status, dropped connection, unreadable
    // reply, failing encryption), because each way writes its own error lines.
    server.Fault(R"({"path":"link/setting","kind":"status","status":500})");
    Await(player->LinkSettingRequestAsync(password));
    server.Fault(R"({"path":"link/setting","kind":"drop"})");
    Await(player->LinkSettingRequestAsync(password));
    server.Fault(R"({"path":"login","kind":"notJson"})");
    Await(player->LoginRequestAsync());
    // Comes last, since no request can be encrypted after it. The exception must end as a failed
    // attempt, again without the password in the log.
    Server::EncFunction = [](const std::string&) -> std::string { throw std::runtime_error("no key"); };
    Await(player->LinkSettingRequestAsync(password));

    // Makes sure the failures were logged at all; with an empty log the search below would pass
    // without checking anything.
    ASSERT_GE(log_.Count(engine::LogLevel::Error), 6);
    const auto guid = player->loginData.Guid();
    for (const auto& entry : log_.Entries()) {
        // The identity is searched in both of its spellings, and {"password" is how the body of
        // the link request begins before encryption.
        for (const std::string& secret :
             {token, password, guid.ToString(), guid.ToStringN(), std::string(R"({"password")")})
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
}

TEST_F(NetworkCoreTest, WithoutAWindowToShowTheLoopEndsInsteadOfResending)
{
    // Takes away the place where windows are opened, so the player cannot be asked.
    Hub().menuLayerRoot = {};
    Network player(LoginData(engine::Guid::NewGuid(), "100000001"));
    server.Fault(CodeFault("home", 503));
    auto response = Await(player.HomeRequestAsync());
    ASSERT_TRUE(response);
    // On "home" the first button would give ReturnToTitle, but no button was pressed, so the
    // code's own result stands.
    EXPECT_EQ(response->sceneCode, Failed);
    // The fault is used up by the first call, so a loop that took the missing window for a retry
    // would show here as a second call.
    EXPECT_EQ(CallPaths().size(), 1u);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "エラーウィンドウを表示できません"));
}

}  // namespace
