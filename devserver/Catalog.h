#pragma once
// The local game server's own tables: what things cost, what they give and
// what unlocks what. Every price and reward the server applies comes from
// here, never from the client's request.
//
// Default() is a small built-in set; LoadMaster then takes what the content
// folder's master tables say (the tables the client reads too): the shop's
// products with their prices and sale periods, the packs' contents and rates,
// the gift items, the missions, the login bonuses, the status levels and the
// trainings' status. A table that is missing or unreadable leaves that part
// as it was.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "savedata/Enums.h"

namespace DevServer {

// The mission lists: the tabs of the mission dialog ("type" of mission/reward).
enum class MissionList : int { Daily = 0, Normal = 1, Event = 2 };

// What a mission counts (the "count_type" of the missions table).
enum class MissionCount { Lives = 0, Trainings = 1, Gifts = 2, Fanrank = 3 };

// A gift item a pack can give, and its chance in tenths of a percent.
struct PackContent {
    std::uint32_t giftItem;
    int rate;
};

// The sale period of a product: dates as the tables write them ("yyyy-MM-dd
// HH:mm:ss", server time); empty: no bound on that side.
struct SalePeriod {
    std::string startAt;
    std::string finishAt;

    // On sale at `now` (an unreadable date counts as no bound).
    bool OnSale(const std::string& now) const;
};

struct PackEntry {
    int id;
    int shopPoint;  // price in shop points; 0: not sold for them
    int nTicket;    // price in normal tickets; 0: not sold for them
    int pTicket;    // price in premium tickets; 0: not sold for them
    std::vector<PackContent> contents;  // what a purchase draws from
    SalePeriod period;
};

struct InteriorEntry {
    std::uint32_t id;
    int shopPoint;
    int nTicket;
    int pTicket;
    int type;
    std::vector<int> tagIds;
    SalePeriod period;
    std::string newAt;  // new in the shop from then on, for kNewDays; empty: never new
    int storyId = 0;    // a main story that makes it new once read; 0: none
};

inline constexpr int kNewDays = 30;

struct GiftEntry {
    std::uint32_t id;
    int followers;  // gained by the cat's fans when given
    int fanPoints = 0;
};

struct TrainingEntry {
    int id;
    int dokidoki;                 // the hearts a play suggests (the player chooses what to spend)
    TN::Data::StatusType status;  // the status it raises (the trainings master table's, when the server has it)
    int exp;                      // experience of a success with one heart (half on a failure, 1.5 times on a
                                  // great success; times the hearts spent)
};

struct LiveEntry {
    int id;
    int notesNormal;
    int notesHard;
    std::string name;
};

struct MissionEntry {
    int id;
    MissionList list;
    MissionCount counts;
    int maxCnt;      // goal
    int gaugePoint;  // what collecting it adds to its gauge
    SalePeriod period;  // when it is offered
};

// A reward of the mission answers: type 0 shop points, 1 normal tickets.
struct GaugeReward {
    int type;
    int num;
};

// Daily and normal missions fill the normal gauge, event missions the event
// gauge; each time a gauge fills, its reward is given and it starts again.
struct MissionGaugeEntry {
    int maxPoint;
    GaugeReward reward;
};

struct LoginReward {
    TN::Data::PresentItemType type;
    int itemId;
    int num;
};

// A login bonus: one reward a day, in order ("ord"); a loop starts again
// after its last day, else it ends there.
struct LoginBonusEntry {
    enum class Kind : int { First = 0, Normal = 1, Event = 2 };
    int id;
    Kind kind;
    bool loop;
    SalePeriod period;
    std::vector<LoginReward> days;
    std::vector<int> messageIds;  // the message table's rows of this bonus, one a day in turn
};
struct Catalog {
    std::vector<PackEntry> packs;
    std::vector<InteriorEntry> interiors;
    std::vector<GiftEntry> gifts;
    std::vector<TrainingEntry> trainings;
    std::vector<LiveEntry> lives;
    std::vector<MissionEntry> missions;
    MissionGaugeEntry normalGauge{100, {0, 500}};
    MissionGaugeEntry eventGauge{100, {1, 3}};
    std::vector<LoginBonusEntry> loginBonuses;
    std::vector<int> mainStories;   // in order; the first is unlocked at registration
    std::vector<int> eventStories;  // handed out by "story/event/decision"
    std::vector<int> presentItemStories;  // by cat: the first gift to a cat opens its story
    std::vector<int> fanrankThresholds;  // points at which each rank begins, from rank 1
    std::vector<int> fanrankRooms;       // room areas of each rank, from rank 1
    std::vector<int> statusExpPerLevel;  // experience of each level, from level 1

    const PackEntry* Pack(int id) const;
    const InteriorEntry* Interior(std::uint32_t id) const;
    const GiftEntry* Gift(std::uint32_t id) const;
    const TrainingEntry* Training(int id) const;
    const LiveEntry* Live(int id) const;
    const MissionEntry* Mission(int id) const;

    // The rank of a point total, and where that rank and the next begin.
    int FanrankOf(int points) const;
    int RankStart(int rank) const;
    int NextRankStart(int rank) const;
    // The most room areas any rank gives (at least one).
    int MaxRooms() const;

    static Catalog Default();
    // Takes over what the master tables of `masterFolder` say.
    void LoadMaster(const std::filesystem::path& masterFolder);
};

}  // namespace DevServer
