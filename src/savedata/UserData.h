#pragma once
// The player data of one run: status and currencies, items, room, training
// and live information, the state of this run and the settings.
//
// Plain records: their properties are public fields. The hub holds one
// UserData and makes a new one at start and at each return to the logo
// screen; only Config and the login record reach the disk (save files).
//
// Fields that hold server message records (the registered profile, banners,
// the login bonus, gift items, the interior stock, status values, live
// histories) join these records together with the message records.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "savedata/ConfigData.h"
#include "savedata/Enums.h"
#include "savedata/RewardStories.h"
#include "server/bodies/AccountBodies.h"
#include "server/bodies/GameBodies.h"
#include "server/bodies/SharedRecords.h"

class UserStockInteriorItemInfo;

namespace TN::Data {

// The player's status.
struct UserInfo {
    int fanrank = 1;
    int currentFanrankPoint = 0;  // absolute scale: value within the rank plus the rank's threshold
    int nextFanrankPoint = 0;     // where the next rank begins, same scale
    int shopPoint = 0;            // in-game currency of the shop
    int nTicket = 0;
    int followers = 0;
    int currentDokidoki = 0;      // training stamina
    int maxDokidoki = 0;
    std::string playerID;         // the user ID shown to the player
    TN::Network::LoginResponseBody::Membership membership;  // the registered profile, from the login
};

// The state of this run.
class GameStateInfo {
public:
    bool HomeVisited = false;
    bool IsNewPlayer = false;  // no valid login identity was found at the title
    int NewLiveId = 0;         // a newly unlocked live; 0 or less for none
    TN::Data::RewardStories RewardStories;
    int DiffFollowers = 0;     // followers gained since the home screen last showed them
    std::string NoticeLink;
    std::vector<int> WeatherCodes;  // as the server sends them
    bool LoginBonusExists = false;
    TutorialStepType TutorialStep = TutorialStepType::None;
    bool IsPlayEnterVoice = false;
    std::vector<TN::Network::LoginResponseBody::Banner> Banners;  // the home-screen banners of the login
    TN::Network::LoginResponseBody::LoginBonus LoginBonus;         // today's login bonuses

    // True while the hub holds a server client (Common::Network).
    bool LoggedIn() const;
};

// The player's items of the run.
struct ItemInfo {
    // The gift items held, as the gift scene last read them ("item/uses/list").
    std::vector<TN::Network::ItemListUsesResponseBody::Item> usesItems;
};

struct InteriorInfo {
    int roomGrade = 0;
    int cost = 0;
    std::vector<int> allTagIds;  // hashtag ids of all owned interior items
    // The owned interior items with their placement; absent until the
    // post-login loading has built it.
    std::shared_ptr<::UserStockInteriorItemInfo> userStockInteriorInfo;
};

struct TrainingInfo {
    std::vector<TN::Network::StatusValue> statusValues;  // the cats' status records
};

struct LiveInfo {
    int liveId = 1;  // the last selected live
    LiveDifficulty difficultyLevel = LiveDifficulty::Normal;
    std::vector<TN::Network::LiveHistory> histories;  // the played lives
};

class UserData {
public:
    TN::Data::UserInfo Info;
    TN::Data::ItemInfo ItemInfo;
    TN::Data::InteriorInfo InteriorInfo;
    TN::Data::TrainingInfo TrainingInfo;
    TN::Data::LiveInfo LiveInfo;
    TN::Data::GameStateInfo StateInfo;
    TN::Data::ConfigData Config = TN::Data::ConfigData::Default();
};

}  // namespace TN::Data
