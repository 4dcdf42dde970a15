#pragma once
// Records shared by several messages of the game server. Plain values; a
// missing key keeps the default shown.

#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace TN::Network {

struct Birth {
    int year = 0;
    int month = 0;
};

// One status value of the cats' training; status arrays are indexed by
// TN::Data::StatusType.
struct StatusValue {
    int curLv = 0;    // current level
    int tgtLv = 0;    // the client's own: not part of the JSON, so 0 in a received record
    int curExp = 0;   // experience gathered within the level
    int nextExp = 0;  // experience of the next level
};

struct PlayableTraining {
    int trainingId = 0;
    int cntPlay = 0;  // times played
};

// A present not yet received.
struct BeforePresentItem {
    int type = 0;           // a TN::Data::PresentItemType value
    int presentId = 0;
    int userPresentId = 0;  // the id by which it is received
    int num = 0;
    int messageId = 0;
    std::string expireAt;
    std::string sentAt;
};

// A present already received.
struct AfterPresentItem {
    int type = 0;
    int presentId = 0;
    int num = 0;
    int messageId = 0;
    std::string receivedAt;
};

// A pack on sale, priced in shop points, normal tickets and premium tickets.
struct ItemPack {
    int id = 0;
    int shopPoint = 0;
    int nTicket = 0;
    int pTicket = 0;
    std::string startAt;  // the sale period
    std::string finishAt;
};

// An interior item on sale.
struct InteriorItem {
    int id = 0;
    int shopPoint = 0;
    int nTicket = 0;
    int pTicket = 0;
    std::string startAt;
    std::string finishAt;
    bool isNew = false;
    bool isStoryNew = false;
    int type = 0;
    int num = 0;  // how many the player owns
};

// One content of a pack.
struct ShopPackItem {
    int id = 0;
    int num = 0;
};

// Stories unlocked by a gift (0 = none).
struct NewStoryList {
    int mainStoryId = 0;
    int presentItemStoryId = 0;
    int presentGradeStoryId = 0;
};

// The player's record of a song at one difficulty.
struct LiveData {
    int notesCnt = 0;
    int comboCnt = 0;
    int perfectCnt = 0;
    int playCnt = 0;
};

// One played song.
struct LiveHistory {
    int id = 0;
    LiveData normal;
    LiveData hard;
};

struct MissionData {
    int id = 0;
    int curCnt = 0;  // progress
    int maxCnt = 0;  // goal
    int status = 0;
    std::string finishAt;
};

struct MissionReward {
    int type = 0;  // a TN::Data::PresentItemType value
    int itemId = 0;
    int num = 0;
};

struct MissionGauge {
    int curPoint = 0;
    int maxPoint = 0;
    std::vector<MissionReward> rewardList;
};

TN_JSON_DECLARE(Birth);
TN_JSON_DECLARE(StatusValue);
TN_JSON_DECLARE(PlayableTraining);
TN_JSON_DECLARE(BeforePresentItem);
TN_JSON_DECLARE(AfterPresentItem);
TN_JSON_DECLARE(ItemPack);
TN_JSON_DECLARE(InteriorItem);
TN_JSON_DECLARE(ShopPackItem);
TN_JSON_DECLARE(NewStoryList);
TN_JSON_DECLARE(LiveData);
TN_JSON_DECLARE(LiveHistory);
TN_JSON_DECLARE(MissionData);
TN_JSON_DECLARE(MissionReward);
TN_JSON_DECLARE(MissionGauge);

}  // namespace TN::Network
