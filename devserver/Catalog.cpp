#include "Catalog.h"

#include <algorithm>

namespace DevServer {

namespace {
template <typename T, typename Id>
const T* Find(const std::vector<T>& rows, Id id)
{
    auto it = std::find_if(rows.begin(), rows.end(), [&](const T& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}
}  // namespace

const PackEntry* Catalog::Pack(int id) const { return Find(packs, id); }
const InteriorEntry* Catalog::Interior(std::uint32_t id) const { return Find(interiors, id); }
const GiftEntry* Catalog::Gift(std::uint32_t id) const { return Find(gifts, id); }
const TrainingEntry* Catalog::Training(int id) const { return Find(trainings, id); }
const LiveEntry* Catalog::Live(int id) const { return Find(lives, id); }
const MissionEntry* Catalog::Mission(int id) const { return Find(missions, id); }

int Catalog::FanrankOf(int points) const
{
    int rank = 1;
    for (size_t i = 1; i < fanrankThresholds.size(); ++i)
        if (points >= fanrankThresholds[i]) rank = static_cast<int>(i) + 1;
    return rank;
}

int Catalog::RankStart(int rank) const
{
    if (rank < 1 || fanrankThresholds.empty()) return 0;
    return fanrankThresholds[std::min<size_t>(static_cast<size_t>(rank - 1), fanrankThresholds.size() - 1)];
}

int Catalog::NextRankStart(int rank) const
{
    if (rank < static_cast<int>(fanrankThresholds.size())) return fanrankThresholds[static_cast<size_t>(rank)];
    return RankStart(rank);  // the top rank has no next
}

Catalog Catalog::Default()
{
    Catalog c;
    c.packs = {
        {1, 300, 0, 0, {101, 102, 103}},
        {2, 0, 5, 0, {104, 105}},
        {3, 0, 0, 3, {106}},
    };
    c.interiors = {
        {1001, 200, 0, 0, 1, {1, 2}},
        {1002, 500, 0, 0, 1, {2}},
        {1003, 0, 3, 0, 2, {3}},
        {1004, 800, 0, 0, 3, {1, 3}},
    };
    c.gifts = {{101, 10}, {102, 20}, {103, 30}, {104, 15}, {105, 25}, {106, 50}};
    using TN::Data::StatusType;
    c.trainings = {
        {1, 10, StatusType::Vocal, 30},   {2, 10, StatusType::Performance, 30}, {3, 10, StatusType::Teamwork, 30},
        {4, 15, StatusType::Mental, 40},  {5, 15, StatusType::Intelligence, 40},
    };
    // The songs of the songs table (content/master/mst_lives.json): id, note counts, name.
    c.lives = {
        {1, 120, 240, "はじめてのステージ"},
        {2, 150, 300, "にゃんだふる・デイズ"},
        {3, 180, 360, "月夜のセレナーデ"},
        {4, 200, 400, "しっぽでリズム"},
        {5, 240, 480, "五つ星ハーモニー"},
    };
    using TN::Data::PresentItemType;
    c.missions = {
        {1, MissionList::Daily, MissionCount::Lives, 1, PresentItemType::Coin, 0, 100},
        {2, MissionList::Daily, MissionCount::Trainings, 3, PresentItemType::NTicket, 0, 1},
        {11, MissionList::Normal, MissionCount::Gifts, 1, PresentItemType::Item, 101, 1},
        {21, MissionList::Event, MissionCount::Lives, 5, PresentItemType::Coin, 0, 500},
    };
    // The story ids of the content's story tables (content/master).
    c.mainStories = {1, 2, 3, 4, 5};
    c.eventStories = {1, 2};
    c.presentItemStories = {1, 2, 3, 4, 5};
    c.fanrankThresholds = {0, 100, 300, 600, 1000, 1500};
    c.statusExpPerLevel = {100, 150, 200, 300, 400, 500};
    return c;
}

}  // namespace DevServer
