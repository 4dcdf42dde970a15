#pragma once
// The local game server's own tables: what things cost, what they give and
// what unlocks what. Every price and reward the server applies comes from
// here, never from the client's request.

#include <cstdint>
#include <string>
#include <vector>

#include "savedata/Enums.h"

namespace DevServer {

// The mission lists: the tabs of the mission dialog ("type" of mission/reward).
enum class MissionList : int { Daily = 0, Normal = 1, Event = 2 };

// What a mission counts.
enum class MissionCount { Lives, Trainings, Gifts };

struct PackEntry {
    int id;
    int shopPoint;  // price in shop points; 0: not sold for them
    int nTicket;    // price in normal tickets; 0: not sold for them
    int pTicket;    // price in premium tickets; 0: not sold for them
    std::vector<std::uint32_t> giftItems;  // the gift items the pack gives, in turn
};

struct InteriorEntry {
    std::uint32_t id;
    int shopPoint;
    int nTicket;
    int pTicket;
    int type;
    std::vector<int> tagIds;
};

struct GiftEntry {
    std::uint32_t id;
    int followers;  // gained by the cat's fans when given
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
    int maxCnt;  // goal
    TN::Data::PresentItemType rewardType;
    int rewardItemId;
    int rewardNum;
};

struct Catalog {
    std::vector<PackEntry> packs;
    std::vector<InteriorEntry> interiors;
    std::vector<GiftEntry> gifts;
    std::vector<TrainingEntry> trainings;
    std::vector<LiveEntry> lives;
    std::vector<MissionEntry> missions;
    std::vector<int> mainStories;   // in order; the first is unlocked at registration
    std::vector<int> eventStories;  // handed out by "story/event/decision"
    std::vector<int> presentItemStories;  // by cat: the first gift to a cat opens its story
    std::vector<int> fanrankThresholds;  // points at which each rank begins, from rank 1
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

    static Catalog Default();
};

}  // namespace DevServer
