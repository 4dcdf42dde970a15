// The twenty-eight endpoints end to end against tn-devserver: the request
// record goes out as JSON under the cipher, the server reads exactly that JSON,
// answers, and the answer comes back as the response record.

#include <nlohmann/json.hpp>

#include <algorithm>

#include "ServerFixture.h"
#include "engine/json/Json.h"
#include "server/Server.h"

using namespace TN::Network;
using tn_test::ServerTest;

namespace {

// The helpers tie both ends of a call together. Ok waits for the answer and checks that the client
// counts it as a success, then ExpectSent looks at what the server logged. A test that expects a
// refusal uses Await directly, because Ok would report it as a failure.
class EndpointsTest : public ServerTest {
protected:
    // The last call the server received, which must be `path` with exactly `json`.
    void ExpectSent(const std::string& path, const std::string& json)
    {
        // Only the newest entry is compared, so this must follow its request before any other call
        // goes out. The body is the logged one, so secrets have to be given in their masked form.
        // A failed ASSERT leaves this helper only, and the calling test runs on.
        auto calls = Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().path, path);
        EXPECT_EQ(calls.back().body, json) << path;
    }

    // ASSERT macros need a function returning void, so this one uses EXPECT and hands back a
    // default record when there was no answer. The caller can then read its fields without
    // touching an empty optional, and the failure is already recorded.
    template <typename R>
    R Ok(engine::Task<std::optional<R>> task, const char* what)
    {
        auto r = Await(std::move(task));
        EXPECT_TRUE(r.has_value()) << what;
        if (!r) return R{};
        EXPECT_EQ(r->sceneCode, SceneResultCode::Success) << what << ": " << r->error.code << " " << r->error.message;
        EXPECT_TRUE(r->IsSuccess()) << what;
        return *r;
    }
};

TEST_F(EndpointsTest, AccountEndpointsRegisterLogInEditAndTakeOver)
{
    // version/url: the server names itself; the check then keeps that address.
    auto version = Ok(Network::VersionUrlRequestAsync(), "version/url");
    EXPECT_EQ(version.param.baseUrl, server.BaseUrl());
    ExpectSent("version/url", "{}");

    auto guid = engine::Guid::NewGuid();
    RegistRequestBody regist(guid, "ねこ好き", 13, {2001, 7});
    auto registered = Ok(Network::RegistRequestAsync(regist), "regist");
    EXPECT_FALSE(registered.param.loginId.empty());
    // The log of calls keeps the identity, the token and passwords masked.
    using tn_test::DevServer;
    // The sent record stays as it is and a copy gets the masked value, because the request needs
    // the real identity and only the log hides it.
    RegistRequestBody registLogged = regist;
    registLogged.uuid = DevServer::Masked(guid.ToStringN());
    ExpectSent("regist", engine::json::ToJsonText(registLogged));
    EXPECT_TRUE(Server::SetActualBaseUrl());

    // The login pairs the guid that was registered with the login id the server gave for it, so
    // the registration has to come first.
    Network player(LoginData(guid, registered.param.loginId));
    auto login = Ok(player.LoginRequestAsync(), "login");
    ExpectSent("login", R"({"uuid":")" + DevServer::Masked(guid.ToStringN()) + R"("})");
    // The login id travels in a header and not in the body. No token exists yet, so its header
    // carries the placeholder text HEADER_EMPTY.
    EXPECT_EQ(Calls().back().headers["X-LOGIN-ID"], registered.param.loginId);
    EXPECT_EQ(Calls().back().headers["X-USER-TOKEN"], "HEADER_EMPTY");
    EXPECT_FALSE(login.param.accessToken.empty());
    EXPECT_EQ(login.param.membership.name, "ねこ好き");
    EXPECT_EQ(login.param.membership.birth.year, 2001);
    EXPECT_TRUE(login.param.loginBonus.IsFirstExists());
    EXPECT_FALSE(login.param.weather.empty());
    ASSERT_EQ(login.param.unreadStoryList.size(), 1u);

    UserEditRequestBody edit{"しろねこ", 27, {1999, 12}, TN::Data::CatId::None};
    Ok(player.UserEditRequestAsync(edit), "user/edit");
    ExpectSent("user/edit", engine::json::ToJsonText(edit));
    // From the login on, the player's calls carry the access token, which the log shows masked.
    EXPECT_EQ(Calls().back().headers["X-USER-TOKEN"], DevServer::Masked(login.param.accessToken));

    // The steps are flags joined with OR, and the pair goes out as the single number 3.
    Ok(player.TutorialUpdateRequestAsync({TN::Data::TutorialStepType::IntroductionAdv | TN::Data::TutorialStepType::Home}),
       "tutorial/update");
    ExpectSent("tutorial/update", R"({"step":3})");

    auto master = Ok(Network::MasterShareVersionRequestAsync(), "master/share/version");
    EXPECT_EQ(master.param.version, 1);
    EXPECT_EQ(master.param.resourceUrl, server.BaseUrl() + "content/assets/");
    ExpectSent("master/share/version", "{}");

    Ok(player.LinkSettingRequestAsync("secret-pass"), "link/setting");
    ExpectSent("link/setting", R"({"password":"***"})");

    // The takeover moves the account to a new device identity.
    auto newDevice = engine::Guid::NewGuid();
    // The takeover needs the old login id and the password stored by link/setting just before. It
    // is a static call with no player behind it, hence the empty login id header checked below.
    LinkProcessingRequestBody takeover(newDevice, registered.param.loginId, "secret-pass");
    Ok(Network::LinkProcessingRequestAsync(takeover), "link/processing");
    LinkProcessingRequestBody takeoverLogged = takeover;
    takeoverLogged.uuid = DevServer::Masked(newDevice.ToStringN());
    takeoverLogged.password = "***";
    ExpectSent("link/processing", engine::json::ToJsonText(takeoverLogged));
    EXPECT_EQ(Calls().back().headers["X-LOGIN-ID"], "HEADER_EMPTY");

    // Same login id, new guid. The edited name, and not the registered one, shows that the account
    // itself moved with its later changes, and the tutorial steps came along too.
    Network moved(LoginData(newDevice, registered.param.loginId));
    auto relogin = Ok(moved.LoginRequestAsync(), "login on the new device");
    EXPECT_EQ(relogin.param.membership.name, "しろねこ");
    EXPECT_EQ(relogin.param.tutorialStep, TN::Data::TutorialStepType::IntroductionAdv | TN::Data::TutorialStepType::Home);
    EXPECT_EQ(relogin.param.membership.favoriteCatId, TN::Data::CatId::None);
}

TEST_F(EndpointsTest, HomePresentsAndTrainingsAnswerFromThePlayersState)
{
    auto player = NewPlayer();
    auto home = Ok(player->HomeRequestAsync(), "home");
    ExpectSent("home", "{}");
    EXPECT_EQ(home.param.fanrank, 1);
    EXPECT_TRUE(home.param.inPresentBox);
    // Kept as the balance before any present is taken, to be compared with the one after.
    const int coins = home.param.shopPoint;

    auto presents = Ok(player->PresentListRequestAsync(), "present/list");
    ASSERT_EQ(presents.param.beforeList.size(), 4u);  // the welcome presents
    EXPECT_TRUE(presents.param.afterList.empty());

    // One real id and one the server does not know. The call as a whole succeeds: the real present
    // moves from the first list to the second (4 becomes 3 and 0 becomes 1), while the unknown id
    // is reported in errorCodes.
    PresentReceiveRequestBody receive{{presents.param.beforeList[0].userPresentId, 9999}};
    auto received = Ok(player->PresentReceiveRequestAsync(receive), "present/receive");
    ExpectSent("present/receive", engine::json::ToJsonText(receive));
    EXPECT_EQ(received.param.beforeList.size(), 3u);
    EXPECT_EQ(received.param.afterList.size(), 1u);
    EXPECT_EQ(received.param.errorCodes, std::vector<int>{40000002});  // the unknown one
    // Received before: refused with its own code, nothing given twice.
    auto again = Ok(player->PresentReceiveRequestAsync(receive), "present/receive again");
    // The codes follow the order of the ids in the request: already received first, unknown
    // second.
    EXPECT_EQ(again.param.errorCodes, (std::vector<int>{40000003, 40000002}));
    EXPECT_EQ(again.param.shopPoint, received.param.shopPoint);
    // The first welcome present pays out in shop points, so its num is exactly the rise in the
    // balance.
    EXPECT_EQ(received.param.shopPoint, coins + presents.param.beforeList[0].num);

    auto advice = Ok(player->RecommendedTrainingRequestAsync(), "training/advice");
    ExpectSent("training/advice", "{}");
    ASSERT_EQ(advice.param.statusValues.size(), 5u);
    ASSERT_EQ(advice.param.trainingIds.size(), 2u);

    // The last value is the success rate; 95 is enough for a great success.
    TrainingResultRequestBody training{advice.param.trainingIds[0], 10, 95};
    auto result = Ok(player->TrainingResultRequestAsync(training), "training/result");
    ExpectSent("training/result", engine::json::ToJsonText(training));
    EXPECT_EQ(result.param.successType, TN::Data::ResultType::GreatSuccess);
    EXPECT_GT(result.param.upValue, 0);
    EXPECT_EQ(result.param.statusValues.size(), 5u);
}

TEST_F(EndpointsTest, ShopAndItemsChargeTheServersOwnPrices)
{
    auto player = NewPlayer();
    auto shop = Ok(player->ShopListRequestAsync(), "shop/list");
    ExpectSent("shop/list", "{}");
    ASSERT_FALSE(shop.param.packs.empty());
    ASSERT_FALSE(shop.param.interior.empty());
    // The entries are copied, so the prices and the owned count stay as they were listed before
    // the purchases.
    const ItemPack pack = shop.param.packs[0];
    const InteriorItem interior = shop.param.interior[0];

    auto contents = Ok(player->ShopPackListRequestAsync(pack.id), "shop/pack/list");
    ExpectSent("shop/pack/list", R"({"packId":)" + std::to_string(pack.id) + "}");
    ASSERT_FALSE(contents.param.itemList.empty());

    // Read right before the purchase, so the difference afterwards is the pack's price alone.
    const int coins = Ok(player->HomeRequestAsync(), "home").param.shopPoint;
    // The last argument is the price the client believes in. It takes the value from the list
    // here, and the refused purchase below passes 1 instead.
    auto bought = Ok(player->ShopBuyPackRequestAsync(pack.id, 0, pack.shopPoint), "shop/buy/pack");
    ExpectSent("shop/buy/pack", engine::json::ToJsonText(ShopBuyPackRequestBody{pack.id, 0, pack.shopPoint}));
    EXPECT_EQ(bought.param.shopPoint, coins - pack.shopPoint);
    // The pack gives one of its items and the test does not know which, so it checks membership
    // and not a fixed id.
    EXPECT_TRUE(std::any_of(contents.param.itemList.begin(), contents.param.itemList.end(),
                            [&](const ShopPackItem& i) { return i.id == bought.param.itemId; }))
        << "the drawn item is one of the pack's";

    auto furniture = Ok(player->ShopBuyInteriorRequestAsync(interior.id, 0, interior.shopPoint), "shop/buy/interior");
    ExpectSent("shop/buy/interior",
               engine::json::ToJsonText(ShopBuyItemIteriorRequestBody{interior.id, 0, interior.shopPoint}));
    // The num in the shop list is how many the player held before, so one purchase gives num + 1.
    EXPECT_EQ(furniture.param.num, interior.num + 1);
    EXPECT_EQ(furniture.param.shopPoint, bought.param.shopPoint - interior.shopPoint);

    // A price that is not the shop's is refused and charges nothing.
    windows.script = {Network::DialogResult::Ok};
    // The refusal opens a window, which the scripted Ok answers. Await replaces Ok() here because
    // the answer arrives but is no success.
    auto cheap = Await(player->ShopBuyPackRequestAsync(pack.id, 0, 1));
    ASSERT_TRUE(cheap);
    EXPECT_EQ(cheap->error.code, 51000000);
    EXPECT_EQ(cheap->sceneCode, SceneResultCode::ReturnToTitle);  // a "Reboot" endpoint
    // The balance is asked for anew, since it must still be the one left after the furniture was
    // paid for.
    EXPECT_EQ(Ok(player->HomeRequestAsync(), "home").param.shopPoint, furniture.param.shopPoint);

    auto uses = Ok(player->ItemListUsesRequestAsync(), "item/uses/list");
    ExpectSent("item/uses/list", "{}");
    ASSERT_FALSE(uses.param.itemList.empty());

    auto interiors = Ok(player->ItemListInteriorsRequestAsync(), "item/interiors/list");
    ExpectSent("item/interiors/list", "{}");
    EXPECT_EQ(interiors.param.itemList.size(), 2u);  // the starting item and the one bought
    EXPECT_FALSE(interiors.param.allTagIds.empty());
    // An item that stands in no room is listed with room number -1.
    EXPECT_EQ(interiors.param.itemList[0].roomNo, -1);

    auto gift = Ok(player->PresentItemRequestAsync(uses.param.itemList[0].id, 2), "item/present");
    ExpectSent("item/present", R"({"itemId":)" + std::to_string(uses.param.itemList[0].id) + R"(,"catId":2})");
    EXPECT_GT(gift.param.curFollower, 0);
    EXPECT_EQ(gift.param.newStoryList.presentItemStoryId, 3);  // the story of cat 2
}

TEST_F(EndpointsTest, LivesMissionsRoomAndStoriesKeepTheirProgress)
{
    auto player = NewPlayer();
    auto lives = Ok(player->LiveListRequestAsync(), "live/list");
    ExpectSent("live/list", "{}");
    EXPECT_EQ(lives.param.nextLiveId, 1);
    EXPECT_TRUE(lives.param.pastLives.empty());

    // The first clear of live 1 sets a record and opens live 2. With difficulty 0 the result is
    // kept under normal, as the second list shows.
    LiveResultRequestBody live{1, 0, true, 100, 80};
    auto result = Ok(player->LiveResultRequestAsync(live), "live/result");
    ExpectSent("live/result", R"({"liveId":1,"difficultyLevel":0,"isSuccess":true,"combo":100,"perfect":80})");
    EXPECT_TRUE(result.param.isNewRecord);
    EXPECT_EQ(result.param.newLiveId, 2);
    // A second request is needed: the first list was taken before the live and does not change
    // with it.
    auto after = Ok(player->LiveListRequestAsync(), "live/list");
    ASSERT_EQ(after.param.pastLives.size(), 1u);
    EXPECT_EQ(after.param.pastLives[0].normal.comboCnt, 100);
    EXPECT_EQ(after.param.pastLives[0].normal.playCnt, 1);

    auto missions = Ok(player->MissionListRequestAsync(), "mission/list");
    ExpectSent("mission/list", "{}");
    ASSERT_FALSE(missions.param.dailyList.empty());
    EXPECT_EQ(missions.param.dailyList[0].status, 1);  // one live played: achieved

    // Claiming moves the mission from status 1 to status 2, and its 10 points land on the normal
    // gauge, which is why the check adds 10 to the earlier gaugeNormal value.
    auto reward = Ok(player->MissionRewardRequestAsync({missions.param.dailyList[0].id}, 0), "mission/reward");
    ExpectSent("mission/reward", R"({"missionIds":[)" + std::to_string(missions.param.dailyList[0].id) + R"(],"type":0})");
    // The mission's points go to the gauge; a reward comes only with a full gauge.
    EXPECT_TRUE(reward.param.rewardList.empty());
    EXPECT_EQ(reward.param.missionGauge.curPoint, missions.param.gaugeNormal.curPoint + 10);
    EXPECT_EQ(reward.param.missionList[0].status, 2);

    auto stock = Ok(player->ItemListInteriorsRequestAsync(), "item/interiors/list");
    ASSERT_FALSE(stock.param.itemList.empty());
    // The item id comes from the player's own stock. 1.5 and -2.25 have exact binary forms, so the
    // trip through JSON text cannot blur them. The room is sent with one pos object but comes back
    // as separate posX and posZ.
    RoomSettingRequestBody room{{{stock.param.itemList[0].usrItemId, 1, engine::Vec3(1.5f, 0, -2.25f)}}};
    Ok(player->RoomSettingRequestAsync(room), "room/setting");
    ExpectSent("room/setting", engine::json::ToJsonText(room));
    auto placement = Ok(player->RoomPlacementRequestAsync(), "room/placement");
    ExpectSent("room/placement", "{}");
    ASSERT_EQ(placement.param.itemList.size(), 1u);
    EXPECT_EQ(placement.param.itemList[0].roomNo, 1);
    EXPECT_FLOAT_EQ(placement.param.itemList[0].posX, 1.5f);
    EXPECT_FLOAT_EQ(placement.param.itemList[0].posZ, -2.25f);

    auto decision = Ok(player->StoryEventDecisionRequestAsync(), "story/event/decision");
    ExpectSent("story/event/decision", "{}");
    EXPECT_NE(decision.param.newStoryId, 0);

    // Finishing story 1 opens story 2 and also gains followers.
    auto done = Ok(player->StoryDoneRequestAsync(1, 0), "story/done");
    ExpectSent("story/done", R"({"storyId":1,"storyType":0})");
    EXPECT_EQ(done.param.newStoryId, 2);
    EXPECT_GT(done.param.curFollower, 0);
}

TEST_F(EndpointsTest, CallsAfterTheLoginAreRefusedWithoutItsToken)
{
    auto player = NewPlayer();
    // The login id is a real one, so what this caller lacks is the token that only a login brings.
    Network stranger(LoginData(engine::Guid::NewGuid(), player->loginData.loginId));  // never logged in
    windows.script = {Network::DialogResult::Ok};
    auto home = Await(stranger.HomeRequestAsync());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->error.code, 10000001);
    EXPECT_EQ(home->sceneCode, SceneResultCode::ReturnToTitle);
    EXPECT_EQ(Calls().back().headers["X-USER-TOKEN"], "HEADER_EMPTY");
    // Exactly one window: the call was not tried again after the Ok, and no retry was offered.
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Ok);  // not retryable
    EXPECT_EQ(windows.shown[0].content, "ログインし直してください");
}

}  // namespace

namespace {

// The error code a call is answered with (-1: no answer).
template <typename R>
engine::Task<int> CodeOf(engine::Task<std::optional<R>> call)
{
    // The task is taken by value, so the coroutine's frame keeps it alive while it waits. An empty
    // answer becomes -1, which the test below tells apart from a code the server sent.
    auto r = co_await call;
    co_return r ? r->error.code : -1;
}

}  // namespace

// Each case is wrong in one respect and sound otherwise, so a refusal can be put down to the value
// named. The server's state is compared before and after each, and a few calls at the end show
// that values near the limits are still taken.
TEST_F(EndpointsTest, ImpossibleValuesAreRefusedAndChangeNothing)
{
    auto player = NewPlayer();
    Ok(player->HomeRequestAsync(), "home");
    // These helpers send nothing themselves. They return a closure that makes the call later, and
    // it holds copies of the arguments because the parameters are gone once the helper returns.
    // Only player is held by reference, and it outlives the loop.
    auto edit = [&](std::string name, Birth birth, TN::Data::CatId cat = TN::Data::CatId::None) {
        return [&player, name, birth, cat] { return CodeOf(player->UserEditRequestAsync({name, 13, birth, cat})); };
    };
    // Why a combo of 4 cannot go with 100 perfects: at most 20 of the 120 notes can break the
    // chain, which splits the perfects into at most 21 runs. 21 runs of 4 make 84, so some run
    // must be longer.
    auto live = [&](bool success, int combo, int perfect) {
        return [&player, success, combo, perfect] {
            return CodeOf(player->LiveResultRequestAsync({1, 0, success, combo, perfect}));  // 120 notes
        };
    };
    auto training = [&](int rate) {
        return [&player, rate] { return CodeOf(player->TrainingResultRequestAsync({1, 0, rate})); };
    };
    auto stock = Ok(player->ItemListInteriorsRequestAsync(), "item/interiors/list");
    ASSERT_FALSE(stock.param.itemList.empty());
    // An item the player really holds, so only the position can be the reason for a refusal.
    const int usrItemId = stock.param.itemList[0].usrItemId;
    // 1e38 still fits a float, whose limit is about 3.4e38, so it is sent as a finite number and
    // not lost as an infinity.
    auto place = [&](engine::Vec3 pos) {
        return [&player, usrItemId, pos] {
            return CodeOf(player->RoomSettingRequestAsync(RoomSettingRequestBody{{{usrItemId, 0, pos}}}));
        };
    };
    // The call is stored and not started, so the state can be read first. The nickname with a NUL
    // gives its length of 10 (three characters of 3 bytes and the NUL), because without it the
    // string would end at the NUL and be a valid name.
    struct Case {
        const char* what;
        std::function<engine::Task<int>()> call;
    } cases[] = {
        {"a gift the player does not hold", [&] { return CodeOf(player->PresentItemRequestAsync(8, 0)); }},
        {"a cleared live without a hit note", live(true, 0, 0)},
        {"every note perfect in a combo of one", live(false, 1, 120)},
        {"100 of 120 perfect, a longest combo of 4", live(true, 4, 100)},
        {"a success rate of 1000", training(1000)},
        {"a success rate of -50", training(-50)},
        {"born in the year -5", edit("たまこ", {-5, 4})},
        {"born in the year 99999", edit("たまこ", {99999, 4})},
        {"a favourite cat 99", edit("たまこ", {2001, 4}, static_cast<TN::Data::CatId>(99))},
        {"a nickname with a NUL", edit(std::string("たま\0こ", 10), {2001, 4})},
        {"a nickname with a line break", edit("たま\nこ", {2001, 4})},
        {"a nickname turning the writing", edit("たま\u202Eこ", {2001, 4})},
        {"a nickname that is not UTF-8", edit("たま\xff", {2001, 4})},
        {"a password of eight blanks", [&] { return CodeOf(player->LinkSettingRequestAsync("        ")); }},
        {"a password with a control character", [&] { return CodeOf(player->LinkSettingRequestAsync("pass\tword1")); }},
        {"a registration with a favourite cat 99",
         [] {
             RegistRequestBody body(engine::Guid::NewGuid(), "みけ", 13, {2001, 4});
             // Set after construction, because the constructor takes no favourite cat and leaves
             // it at None.
             body.favoriteCatId = static_cast<TN::Data::CatId>(99);
             return CodeOf(Network::RegistRequestAsync(body));
         }},
        {"an item placed at x 1e38", place({1e38f, 0, 0})},
        {"an item placed at y -1e38", place({0, -1e38f, 0})},
        {"an item placed at z 1e38", place({0, 0, 1e38f})},
        {"an item placed a thousand units along the row", place({1000, 0, 0})},
        {"an item placed before the first area", place({-31, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken inside the loop, right before the call, so each case is held against its own
        // starting point.
        const std::string before = server.State();
        const int code = Await(c.call());
        // Both checks are needed: a call that got no answer yields -1, which would pass as "not
        // 200".
        EXPECT_NE(code, 200) << "refused";
        EXPECT_NE(code, -1) << "with an answer";
        EXPECT_EQ(server.State(), before) << "a refused call changes nothing";
    }
    // What a player can do is still taken.
    Ok(player->LiveResultRequestAsync({1, 0, true, 120, 120}), "a live of all perfects");
    // 40 is possible here: two breaks leave 118 notes, which fit into runs of 40, 40 and 38, with
    // room for 100 perfects.
    Ok(player->LiveResultRequestAsync({1, 0, true, 40, 100}), "most perfect in three runs");
    Ok(player->TrainingResultRequestAsync({1, 0, 100}), "a whole success");
    // Year 0 with month 0 stands for no birth given and is taken, unlike the years -5 and 99999
    // above.
    Ok(player->UserEditRequestAsync({"たまこ", 13, {0, 0}, TN::Data::CatId::None}), "no birth given");
    // Blanks are refused only when nothing else is there, as in the case of eight blanks above.
    Ok(player->LinkSettingRequestAsync("ねこ ねこ 2222"), "a password with blanks inside");
    // The same item and room as in the refused placements, so it is the position alone that
    // decides.
    Ok(player->RoomSettingRequestAsync(RoomSettingRequestBody{{{usrItemId, 0, engine::Vec3(44.5f, 14.4f, 11.2f)}}}), "at the back corner of the second area");
}
