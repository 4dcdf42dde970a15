// The JSON form of the message records: what goes out, what is read back,
// and what a received record keeps as its own.

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "server/bodies/Bodies.h"

using namespace TN::Network;
using engine::json::FromJsonText;
using engine::json::ToJsonText;

namespace {

// The expected texts are compared whole, so a renamed, moved or added member fails here, as does
// any space between tokens.
TEST(Bodies, RequestsAreCompactInDeclarationOrderWithEnumsAsNumbers)
{
    EXPECT_EQ(ToJsonText(LiveResultRequestBody{3, 1, true, 120, 98}),
              R"({"liveId":3,"difficultyLevel":1,"isSuccess":true,"combo":120,"perfect":98})");
    EXPECT_EQ(ToJsonText(UserEditRequestBody{"みけ", 13, {2000, 4}, TN::Data::CatId::None}),
              R"({"userName":"みけ","cityId":13,"birth":{"year":2000,"month":4},"favoriteCatId":-1})");
    // A default record still writes its list, as an empty array and not as null or a missing key.
    EXPECT_EQ(ToJsonText(RoomSettingRequestBody{}), R"({"itemList":[]})");
    EXPECT_EQ(ToJsonText(RoomSettingRequestBody{{{7, 1, engine::Vec3(0.5f, 0, -1)}}}),
              R"({"itemList":[{"usrItemId":7,"roomNo":1,"pos":{"x":0.5,"y":0.0,"z":-1.0}}]})");
    // 4000000000 is above 2147483647, the largest signed 32-bit value. Passed through a 32-bit int
    // it would go out as -294967296.
    EXPECT_EQ(ToJsonText(PresentItemRequestBody{4000000000u, 2}), R"({"itemId":4000000000,"catId":2})");
}

TEST(Bodies, TheGuidCarryingRequestsSendTheShortFormAndTheDevice)
{
    // The device texts must be set before the records are made, because the constructors copy them
    // in: takeover.deviceModel is read below without any serializing. They are static state of the
    // application, so the test ends with a Reset to keep them from later tests.
    engine::Application::SetDeviceModel("TestPhone");
    engine::Application::SetOperatingSystem("TestOS 1");
    auto guid = *engine::Guid::Parse("0123abcd-4567-89ef-0123-456789abcdef");
    RegistRequestBody regist(guid, "みけ", 13, {2000, 4});
    EXPECT_EQ(ToJsonText(regist),
              R"({"uuid":"0123abcd456789ef0123456789abcdef","userName":"みけ","cityId":13,"birth":{"year":2000,"month":4},)"
              R"("deviceModel":"TestPhone","operatingSystem":"TestOS 1","favoriteCatId":-1})");
    LinkProcessingRequestBody takeover(guid, "100000001", "password");
    EXPECT_EQ(takeover.uuid, "0123abcd456789ef0123456789abcdef");
    EXPECT_EQ(takeover.deviceModel, "TestPhone");
    engine::Application::Reset();
}

TEST(Bodies, ANewResponseIsTheClientsOwnEmptyAnswer)
{
    // Code 0 and the Error scene code together keep a record that no server filled from passing as
    // a success.
    HomeResponseBody made;
    EXPECT_EQ(made.error.code, 0);
    EXPECT_TRUE(made.error.message.empty());
    EXPECT_EQ(made.sceneCode, SceneResultCode::Error);
    EXPECT_FALSE(made.IsSuccess());
    EXPECT_EQ(made.param.fanrank, 0);
    EXPECT_TRUE(made.param.photoDecorationList.empty());
}

TEST(Bodies, AReceivedResponseKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes)
{
    // The JSON holds no scene code, and error code 200 is enough for IsSuccess(). Unknown keys are
    // skipped both at the top level and inside param.
    auto r = FromJsonText<RecommendedTrainingsResponseBody>(
        R"({"error":{"code":200},"unknown":[1,2],"param":{"statusValues":[{"curLv":3,"tgtLv":9,"curExp":4,"nextExp":5}],"extra":true}})");
    EXPECT_TRUE(r.IsSuccess());
    ASSERT_EQ(r.param.statusValues.size(), 1u);
    EXPECT_EQ(r.param.statusValues[0].curLv, 3);
    EXPECT_EQ(r.param.statusValues[0].tgtLv, 0);  // not part of the wire form
    EXPECT_EQ(r.param.statusValues[0].nextExp, 5);
    EXPECT_TRUE(r.param.liveName.empty());

    // Wrong types and numbers out of range are errors, never a silent wrap.
    EXPECT_THROW(FromJsonText<ItemListUsesResponseBody>(R"({"param":{"itemList":[{"id":-1}]}})"),
                 engine::json::JsonError);
    // A number in quotes is not converted: "3" throws instead of becoming 3.
    EXPECT_THROW(FromJsonText<HomeResponseBody>(R"({"param":{"fanrank":"3"}})"), engine::json::JsonError);
}

TEST(Bodies, ALoginBonusExistsOnlyWithRewardsForToday)
{
    struct Case {
        const char* json;
        bool first;
    };
    // The cases step from no key, to null, to an object without rewards, to an empty reward list.
    // Only the last, with one entry in cur, counts as a bonus.
    const Case cases[] = {
        {R"({})", false},
        {R"({"first":null})", false},
        {R"({"first":{"messageId":1}})", false},
        {R"({"first":{"cur":[]}})", false},
        {R"({"first":{"cur":[{"type":0,"itemId":0,"num":100}]}})", true},
    };
    for (const auto& c : cases) {
        auto bonus = FromJsonText<LoginResponseBody::LoginBonus>(c.json);
        EXPECT_EQ(bonus.IsFirstExists(), c.first) << c.json;
        EXPECT_FALSE(bonus.IsNormalExists()) << c.json;
        EXPECT_FALSE(bonus.IsEventExists()) << c.json;
    }
    // The empty next list does not matter, since one entry in cur is enough.
    auto both = FromJsonText<LoginResponseBody::LoginBonus>(
        R"({"normal":{"cur":[{"type":5,"itemId":0,"num":1}],"next":[]},"event":{"cur":[{"type":1,"itemId":3,"num":2}]}})");
    EXPECT_TRUE(both.IsNormalExists());
    EXPECT_TRUE(both.IsEventExists());
    EXPECT_EQ(both.event->cur[0].type, TN::Data::PresentItemType::Item);
}

TEST(Bodies, TheDebugPresentDateIsYearMonthDay)
{
    // One-digit month and day show the zero padding, and a time just before midnight shows that
    // the day is cut off, not rounded up to the 10th.
    auto date = *engine::DateTime::FromParts(2026, 3, 9, 23, 59, 1);
    EXPECT_EQ(PresentSendRequestBody::GetExprieAtString(date), "2026-03-09");
    EXPECT_EQ(PresentSendRequestBody(1, 2, 3, 4, date).expireAt, "2026-03-09");
}

}  // namespace
