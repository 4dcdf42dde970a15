#pragma once
// A player's account as the local server keeps it in memory, and the game's
// rules on it: rewards, fan rank, missions, stories and status levels.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Catalog.h"
#include "savedata/Enums.h"
#include "server/bodies/Bodies.h"

namespace DevServer {

inline constexpr int kMaxCoin = 9999999;
inline constexpr int kMaxTicket = 99999;
struct InteriorCopy {
    int usrItemId = 0;
    std::uint32_t mstItemId = 0;
    int roomNo = -1;  // -1: not placed
    float x = 0, y = 0, z = 0;
    bool placedOnce = false;  // placed by some "room/setting", whatever has happened since
};

struct Present {
    int userPresentId = 0;
    TN::Data::PresentItemType type = TN::Data::PresentItemType::Coin;
    int presentId = 0;
    int num = 0;
    int messageId = 0;
    std::string expireAt;
    std::string sentAt;
    std::string receivedAt;  // empty while not received
};

enum class MissionStatus : int { InProgress = 0, Achieved = 1, Collected = 2 };

struct MissionState {
    int id = 0;
    int curCnt = 0;
    MissionStatus status = MissionStatus::InProgress;
};

struct Story {
    TN::Data::StoryType type = TN::Data::StoryType::Main;
    int id = 0;
    bool read = false;
};

// The currency a purchase is paid with ("purchaseType").
enum class Currency : int { ShopPoint = 0, NormalTicket = 1, PremiumTicket = 2 };

struct Account {
    std::string loginId;
    std::string uuid;  // 32 lower-case hexadecimal digits
    std::string token;
    std::string password;  // the takeover password; empty: none set
    std::string name;
    int cityId = 0;
    TN::Network::Birth birth;
    TN::Data::CatId favoriteCatId = TN::Data::CatId::None;
    TN::Data::TutorialStepType tutorialStep = TN::Data::TutorialStepType::None;
    int shopPoint = 0;
    int normalTicket = 0;
    int premiumTicket = 0;
    int fanrankPoints = 0;
    int followers = 0;
    int dokidoki = 0;
    int maxDokidoki = 0;
    std::map<std::uint32_t, int> gifts;
    std::vector<InteriorCopy> interiors;
    int nextUsrItemId = 1;
    std::vector<Present> presents;
    int nextUserPresentId = 1;
    std::vector<TN::Network::LiveHistory> lives;
    int nextLiveId = 1;
    std::vector<TN::Network::StatusValue> status;  // indexed by TN::Data::StatusType
    std::map<int, int> trainingPlays;
    std::vector<MissionState> missions;
    std::vector<Story> stories;
    std::set<int> catsGifted;
    std::set<int> eventStoriesGiven;
    int livesPlayed = 0;
    int trainingsPlayed = 0;
    int giftsGiven = 0;
    int packDraws = 0;
    // The daily missions count from the day's first login on.
    std::string missionDay;
    int dayLives = 0, dayTrainings = 0, dayGifts = 0;  // the counters then
    int gaugeNormal = 0;  // mission points toward the next gauge reward
    int gaugeEvent = 0;
    std::string lastBonusDay;
    std::map<int, int> bonusDays;  // login bonus id -> days given
};

struct FanrankChange {
    bool up = false;
    int newStoryId = 0;
};

// A fresh account: the starting balances, gifts, presents and first story.
Account NewAccount(const Catalog& catalog);

// value clamped to [0, max].
int Cap(long long value, int max);
// How many copies of the interior item the player holds.
int Owned(const Account& a, std::uint32_t mstItemId);
void AddInterior(Account& a, std::uint32_t mstItemId, int count = 1);
// Unlocks a story; false when it was unlocked already.
bool Unlock(Account& a, TN::Data::StoryType type, int id);
// Gives a present's or a reward's item (stamps and frames are not kept here).
void ApplyReward(Account& a, TN::Data::PresentItemType type, int itemId, int num);
// Whether the reward would pass the cap of what can be held.
bool OverCap(const Account& a, TN::Data::PresentItemType type, int num);
// On the first call of a new day: the daily missions start again.
void StartMissionDay(Account& a, const Catalog& catalog, const std::string& today);
// Progress of every mission from the play counters and the fan rank.
void UpdateMissions(Account& a, const Catalog& catalog);
// Collects an achieved mission: its points go to its gauge; each filled gauge
// gives its reward (appended to `granted`).
void CollectMission(Account& a, const Catalog& catalog, MissionState& m, std::vector<TN::Network::MissionReward>& granted);
// A gift item drawn from a pack by its rates (the account's draws in turn, reproducible).
std::uint32_t DrawFromPack(Account& a, const PackEntry& pack);
// Today's login bonuses, given into the account (at most once a day).
TN::Network::LoginResponseBody::LoginBonus GiveLoginBonuses(Account& a, const Catalog& catalog, const std::string& today,
                                                             const std::string& now);
// Adds fan points; a new rank unlocks the next main story.
FanrankChange AddFanPoints(Account& a, const Catalog& catalog, int points);
void AddFollowers(Account& a, int followers);
// Experience into a status value, levelling up as it fills.
// The experience level `level` needs; 0 at the top of the table (no level beyond it).
int NextExp(const Catalog& catalog, int level);
void LevelUp(TN::Network::StatusValue& s, const Catalog& catalog, int exp);

/* THE REPLIES' VIEWS */
std::vector<TN::Network::BeforePresentItem> BeforeList(const Account& a);
std::vector<TN::Network::AfterPresentItem> AfterList(const Account& a);
std::vector<TN::Network::MissionData> MissionDataList(const Account& a, const Catalog& catalog, MissionList list);
TN::Network::MissionGauge Gauge(const Account& a, const Catalog& catalog, MissionList list);

}  // namespace DevServer
