/*
 * Holds the lookups over the server's tables and the built-in rows they start from. The id lookups
 * share one linear search and return null for an unknown id, which callers must check. The rank
 * functions read fanrankThresholds, where index 0 belongs to rank 1, and expect it in ascending
 * order. Sale periods are compared as parsed dates, not as text.
 */
#include "Catalog.h"

#include <algorithm>

#include "engine/text/DateTime.h"

namespace DevServer {

namespace {
template <typename T, typename Id>
const T* Find(const std::vector<T>& rows, Id id)
{
    // The first row with the id wins. The pointer looks into the vector itself, so it must not be
    // kept across a change to that table.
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
    // The last threshold reached decides: with 0, 100, 300, 600, a total of 299 is rank 2 and 300
    // is rank 3. An empty table gives rank 1.
    for (size_t i = 1; i < fanrankThresholds.size(); ++i)
        if (points >= fanrankThresholds[i]) rank = static_cast<int>(i) + 1;
    return rank;
}

int Catalog::RankStart(int rank) const
{
    if (rank < 1 || fanrankThresholds.empty()) return 0;
    // Ranks past the end of the table are held at the last threshold.
    return fanrankThresholds[std::min<size_t>(static_cast<size_t>(rank - 1), fanrankThresholds.size() - 1)];
}

int Catalog::NextRankStart(int rank) const
{
    // Ranks count from 1 and indexes from 0, so the rank itself is the index of the next one: rank
    // 2 reads index 2, which is 300 in the built-in set.
    if (rank < static_cast<int>(fanrankThresholds.size())) return fanrankThresholds[static_cast<size_t>(rank)];
    return RankStart(rank);  // the top rank has no next
}

int Catalog::MaxRooms() const
{
    int rooms = 1;
    for (int r : fanrankRooms) rooms = std::max(rooms, r);
    return rooms;
}

bool SalePeriod::OnSale(const std::string& now) const
{
    auto at = engine::DateTime::Parse(now);
    if (!at) return true;
    auto start = engine::DateTime::Parse(startAt);
    auto finish = engine::DateTime::Parse(finishAt);
    // The start is included and the finish is not, so a product ending at midnight is already off
    // sale at that second.
    return (!start || *start <= *at) && (!finish || *at < *finish);
}

// The built-in set, a part of what the shipped master tables hold (same ids,
// prices and rewards), for a server started without them.
Catalog Catalog::Default()
{
    Catalog c;
    const SalePeriod always{"2026-01-01 00:00:00", ""};
    // The rates of each pack here add up to 1000, matching tenths of a percent; DrawFromPack works
    // from the actual sum.
    c.packs = {
        {1, 300, 1, 0, {{1, 300}, {2, 250}, {3, 200}, {4, 150}, {5, 100}}, always},
        {2, 1000, 3, 0, {{2, 125}, {3, 125}, {4, 250}, {5, 250}, {6, 200}, {7, 50}}, always},
    };
    c.interiors = {
        {1001, 300, 0, 0, 0, {1}, always, "", 0},
        {1002, 600, 0, 0, 0, {2}, always, "", 0},
        {2001, 300, 0, 0, 1, {3}, always, "", 0},
        {4001, 150, 0, 0, 2, {3}, always, "", 0},
    };
    c.gifts = {{1, 10, 5}, {2, 10, 5}, {3, 10, 5}, {4, 20, 10}, {5, 20, 10}, {6, 20, 10}, {7, 30, 15}, {8, 30, 15}};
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
    c.missions = {
        {1, MissionList::Daily, MissionCount::Lives, 1, 10, always},
        {2, MissionList::Daily, MissionCount::Trainings, 1, 10, always},
        {3, MissionList::Daily, MissionCount::Gifts, 1, 5, always},
        {4, MissionList::Normal, MissionCount::Lives, 10, 30, always},
        {5, MissionList::Normal, MissionCount::Fanrank, 5, 30, always},
    };
    using TN::Data::PresentItemType;
    using Kind = LoginBonusEntry::Kind;
    c.loginBonuses = {
        {1, Kind::First, false, {}, {{PresentItemType::Coin, 0, 500}, {PresentItemType::Item, 1, 3}}, {6}},
        {2, Kind::Normal, true, always, {{PresentItemType::Coin, 0, 100}, {PresentItemType::Item, 2, 1}}, {1, 2, 3, 4, 5}},
    };
    // The story ids of the content's story tables (content/master).
    c.mainStories = {1, 2, 3, 4, 5};
    c.eventStories = {1, 2};
    c.presentItemStories = {1, 2, 3, 4, 5};
    c.fanrankThresholds = {0, 100, 300, 600, 1000, 1500};
    c.fanrankRooms = {1, 1, 1, 1, 2, 2};
    // LevelUp stops after the last entry: six entries lead up to level 7, where NextExp returns 0.
    c.statusExpPerLevel = {100, 150, 200, 300, 400, 500};
    return c;
}

}  // namespace DevServer
