/*
 * Holds the JSON field lists of the game messages and the one request constructor that has to
 * convert a value. Requests and nested records list their own members, while a response lists
 * `param` and takes `error` and `sceneCode` from CommonResponseBody. The nested `Body` has a list
 * of its own, so a change to what an endpoint returns is made in that list and in the header's
 * struct, not in the list of the enclosing response. The lists hold no checks or conversions;
 * those are left to the code that fills or reads the records.
 */
#include "server/bodies/GameBodies.h"

#include "engine/json/JsonDefine.h"

namespace TN::Network {

// Copies the four numbers unchecked and turns the date into text at once, so later changes to the
// caller's DateTime do not reach the request. GetExprieAtString is static and reads no member,
// which makes it usable here while the object is still being built.
PresentSendRequestBody::PresentSendRequestBody(int type_, int presentId_, int num_, int messageId_,
                                               const engine::DateTime& expireAt_)
    : type(type_), presentId(presentId_), num(num_), messageId(messageId_), expireAt(GetExprieAtString(expireAt_))
{
}

// Kept apart from the constructor and static so that a date can be shown in the form in which it
// would be sent, without building a request.
std::string PresentSendRequestBody::GetExprieAtString(const engine::DateTime& date)
{
    // The time of day is dropped: 00:00 and 23:59 of one day give the same text. Month and day are
    // padded to two digits, so 5 March ends in "-03-05". The case of the letters matters, since MM
    // stands for the month and mm, in this style of pattern, for minutes.
    return date.Format("yyyy-MM-dd");
}

// Names in a list are both the struct members and the JSON keys, so renaming a member also changes
// the message. A StoryDoneRequestBody with story 7 of type 1, for example, travels as
// {"storyId":7,"storyType":1}. Odd spellings in type names do not travel, but those in members do,
// as with `hasNotificate`. A member missing from its list still compiles but takes no part in the
// JSON.
TN_JSON_DEFINE(HomeResponseBody::PhotoDecoration, type, id, name)
TN_JSON_DEFINE(HomeResponseBody::Body, hasNotificate, inPresentBox, hasMission, newLive, newProducts, fanrank,
               curFanrankPoint, nextFanrankPoint, curDokidoki, maxDokidoki, shopPoint, normalTicket, followers,
               timeToDelivery, photoDecorationList, newStoryId)
TN_JSON_DEFINE_DERIVED(HomeResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(PresentListResponseBody::Body, beforeList, afterList)
TN_JSON_DEFINE_DERIVED(PresentListResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(PresentReceiveRequestBody, userPresentIds)
TN_JSON_DEFINE(PresentReceiveResponseBody::Body, beforeList, afterList, errorCodes, shopPoint, normalTicket)
TN_JSON_DEFINE_DERIVED(PresentReceiveResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(PresentSendRequestBody, type, presentId, num, messageId, expireAt)

TN_JSON_DEFINE(RecommendedTrainingsResponseBody::Body, trainingIds, liveName, statusValues, list)
TN_JSON_DEFINE_DERIVED(RecommendedTrainingsResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(TrainingResultRequestBody, trainingId, useDokidoki, successRate)
TN_JSON_DEFINE(TrainingResultResponseBody::Body, successType, statusType, upValue, statusValues, isFanrankUp,
               fanrankPoint, follower, newStoryId, newLiveId)
TN_JSON_DEFINE_DERIVED(TrainingResultResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(ShopListResponseBody::Body, packs, interior)
TN_JSON_DEFINE_DERIVED(ShopListResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(ShopPackListRequestBody, packId)
TN_JSON_DEFINE(ShopPackListResponseBody::Body, itemList)
TN_JSON_DEFINE_DERIVED(ShopPackListResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(ShopBuyPackRequestBody, packId, purchaseType, price)
TN_JSON_DEFINE(ShopBuyItemIteriorRequestBody, itemId, purchaseType, price)
TN_JSON_DEFINE(ShopBuyPackResponseBody::Body, itemId, shopPoint, normalTicket)
TN_JSON_DEFINE_DERIVED(ShopBuyPackResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(ShopBuyItemIteriorResponseBody::Body, num, shopPoint, normalTicket)
TN_JSON_DEFINE_DERIVED(ShopBuyItemIteriorResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(ItemListUsesResponseBody::Item, id, num)
TN_JSON_DEFINE(ItemListUsesResponseBody::Body, itemList)
TN_JSON_DEFINE_DERIVED(ItemListUsesResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(ItemListInteriorsResponseBody::Item, mstItemId, usrItemId, roomNo, isAlready, tagIds)
TN_JSON_DEFINE(ItemListInteriorsResponseBody::Body, itemList, allTagIds)
TN_JSON_DEFINE_DERIVED(ItemListInteriorsResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(PresentItemRequestBody, itemId, catId)
TN_JSON_DEFINE(PresentItemResponseBody::Body, curFollower, isFanrankUp, newStoryList, newLiveId)
TN_JSON_DEFINE_DERIVED(PresentItemResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(LiveListResponseBody::Body, nextLiveId, pastLives)
TN_JSON_DEFINE_DERIVED(LiveListResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(LiveResultRequestBody, liveId, difficultyLevel, isSuccess, combo, perfect)
TN_JSON_DEFINE(LiveResultResponseBody::Body, isNewRecord, isFanrankUp, fanrankPoint, follower, newStoryId, newLiveId)
TN_JSON_DEFINE_DERIVED(LiveResultResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(MissionListResponseBody::Body, dailyList, normalList, eventList, gaugeNormal, gaugeEvent)
TN_JSON_DEFINE_DERIVED(MissionListResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(MissionRewardRequestBody, missionIds, type)
TN_JSON_DEFINE(MissionRewardResponseBody::Body, rewardList, missionList, missionGauge)
TN_JSON_DEFINE_DERIVED(MissionRewardResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(RoomSettingRequestBody::Item, usrItemId, roomNo, pos)
TN_JSON_DEFINE(RoomSettingRequestBody, itemList)
TN_JSON_DEFINE(RoomSettingResponseBody::Body, curFollower, isFanrankUp, newStoryId, newLiveId)
TN_JSON_DEFINE_DERIVED(RoomSettingResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(InteriorPlacementResponseBody::Item, mstItemId, usrItemId, roomNo, posX, posY, posZ)
TN_JSON_DEFINE(InteriorPlacementResponseBody::Body, itemList)
TN_JSON_DEFINE_DERIVED(InteriorPlacementResponseBody, CommonResponseBody, param)

TN_JSON_DEFINE(StoryEventDecisionResponseBody::Body, newStoryId)
TN_JSON_DEFINE_DERIVED(StoryEventDecisionResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(StoryDoneRequestBody, storyId, storyType)
TN_JSON_DEFINE(StoryDoneResponseBody::Body, curFollower, isFanrankUp, newStoryId, newLiveId)
TN_JSON_DEFINE_DERIVED(StoryDoneResponseBody, CommonResponseBody, param)

}  // namespace TN::Network
