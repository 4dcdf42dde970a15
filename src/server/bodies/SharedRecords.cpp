/*
 * Binds the plain records to JSON: each definition matches a declaration in the header and lists
 * the members that take part. LiveHistory holds two LiveData, and MissionGauge a list of
 * MissionReward, so their conversion builds on the definitions of those records. A member left out
 * of its list keeps its default when read.
 */
#include "server/bodies/SharedRecords.h"

#include "engine/json/JsonDefine.h"

namespace TN::Network {

TN_JSON_DEFINE(Birth, year, month)
TN_JSON_DEFINE(StatusValue, curLv, curExp, nextExp)  // tgtLv stays the client's own
TN_JSON_DEFINE(PlayableTraining, trainingId, cntPlay)
TN_JSON_DEFINE(BeforePresentItem, type, presentId, userPresentId, num, messageId, expireAt, sentAt)
TN_JSON_DEFINE(AfterPresentItem, type, presentId, num, messageId, receivedAt)
TN_JSON_DEFINE(ItemPack, id, shopPoint, nTicket, pTicket, startAt, finishAt)
TN_JSON_DEFINE(InteriorItem, id, shopPoint, nTicket, pTicket, startAt, finishAt, isNew, isStoryNew, type, num)
TN_JSON_DEFINE(ShopPackItem, id, num)
TN_JSON_DEFINE(NewStoryList, mainStoryId, presentItemStoryId, presentGradeStoryId)
TN_JSON_DEFINE(LiveData, notesCnt, comboCnt, perfectCnt, playCnt)
TN_JSON_DEFINE(LiveHistory, id, normal, hard)
TN_JSON_DEFINE(MissionData, id, curCnt, maxCnt, status, finishAt)
TN_JSON_DEFINE(MissionReward, type, itemId, num)
TN_JSON_DEFINE(MissionGauge, curPoint, maxPoint, rewardList)

}  // namespace TN::Network
