// Catalog::LoadMaster: the server's tables from the master tables of the
// content folder, so that what the server sells, gives and counts is what
// the client shows.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include "Catalog.h"

namespace DevServer {
namespace {

using Json = nlohmann::json;

// The rows of a table: an array of objects; none when the file is missing or unreadable.
std::vector<Json> Rows(const std::filesystem::path& folder, const char* table)
{
    std::ifstream in(folder / (std::string(table) + ".json"));
    if (!in) return {};
    // Parsing runs with exceptions off: malformed text gives a discarded value, which is not an
    // array, so it leaves through the next check like a missing file does.
    auto rows = Json::parse(in, nullptr, false);
    if (!rows.is_array()) return {};
    std::vector<Json> out;
    // Entries that are not objects are dropped here because value(), which the readers below call
    // on every row, throws on anything else.
    for (auto& row : rows)
        if (row.is_object()) out.push_back(std::move(row));
    return out;
}

// A missing key reads as 0, so callers that must tell "missing" from 0 call value() with -1
// themselves. A key that is there but holds a string or null makes value() throw.
int Int(const Json& row, const char* key) { return row.value(key, 0); }
std::string Text(const Json& row, const char* key) { return row.value(key, std::string()); }

// The status levels: level L needs threshold(L + 1) - threshold(L); the last row is the top.
void StatusLevels(const std::filesystem::path& folder, Catalog& c)
{
    // Rows are taken in file order. Thresholds 0, 100, 250 give the needs {100, 150}: three rows
    // make two steps, and the top level needs nothing further.
    auto rows = Rows(folder, "mst_character_status_levels");
    if (rows.size() < 2) return;
    std::vector<int> need;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        int from = rows[i].value("threshold", -1), to = rows[i + 1].value("threshold", -1);
        // One missing or falling threshold drops the whole table and leaves the catalogue's own
        // steps in place, since a partial list would shift every later level.
        if (from < 0 || to < from) return;
        need.push_back(to - from);
    }
    c.statusExpPerLevel = std::move(need);
}

// Only fills in the status of trainings the catalogue already has, matched by id. A row with an
// unknown id adds nothing, and a status outside 0 to 4 is never cast to the enum.
void TrainingStatus(const std::filesystem::path& folder, Catalog& c)
{
    for (const auto& row : Rows(folder, "mst_trainings")) {
        int status = row.value("status_type", -1);
        for (auto& t : c.trainings)
            if (t.id == row.value("id", -1) && status >= 0 && status < 5) t.status = static_cast<TN::Data::StatusType>(status);
    }
}

void Fanranks(const std::filesystem::path& folder, Catalog& c)
{
    auto rows = Rows(folder, "mst_fanranks");
    // Two parallel lists: index i of both comes from the same row, so they are replaced together
    // or not at all.
    std::vector<int> thresholds, rooms;
    for (const auto& row : rows) {
        thresholds.push_back(Int(row, "threshold"));
        rooms.push_back(Int(row, "room_rank"));
    }
    // The ranks must start at 0 points and never fall. 0, 100, 100 is accepted; 10, 20 is refused,
    // as points below 10 would belong to no rank.
    if (thresholds.empty() || !std::is_sorted(thresholds.begin(), thresholds.end()) || thresholds.front() != 0) return;
    c.fanrankThresholds = std::move(thresholds);
    c.fanrankRooms = std::move(rooms);
}

void Gifts(const std::filesystem::path& folder, Catalog& c)
{
    std::vector<GiftEntry> gifts;
    for (const auto& row : Rows(folder, "mst_item_uses"))
        gifts.push_back({static_cast<std::uint32_t>(Int(row, "id")), Int(row, "add_follower_num"),
                         Int(row, "add_fanrank_point")});
    // An empty or missing table keeps the gifts the catalogue had.
    if (!gifts.empty()) c.gifts = std::move(gifts);
}

// Joins the shop rows with three side tables, which are indexed by id first. A shop row's item_id
// names a pack or an interior depending on its type.
void Shop(const std::filesystem::path& folder, Catalog& c)
{
    auto shops = Rows(folder, "mst_shops");
    // Without shop rows both lists stay as they were. Once there is a row, both are replaced at
    // the end, even by an empty list.
    if (shops.empty()) return;
    std::map<int, std::vector<PackContent>> contents;
    for (const auto& row : Rows(folder, "mst_pack_items"))
        contents[Int(row, "pack_id")].push_back({static_cast<std::uint32_t>(Int(row, "item_id")), Int(row, "rate")});
    std::map<int, int> interiorTypes;
    for (const auto& row : Rows(folder, "mst_item_interiors")) interiorTypes[Int(row, "id")] = Int(row, "type");
    std::map<int, std::vector<int>> tags;
    for (const auto& row : Rows(folder, "mst_interior_hashtags")) tags[Int(row, "item_id")].push_back(Int(row, "hashtag_id"));

    std::vector<PackEntry> packs;
    std::vector<InteriorEntry> interiors;
    for (const auto& row : shops) {
        int id = Int(row, "item_id");
        SalePeriod period{Text(row, "start_at"), Text(row, "finish_at")};
        // A row without a type reads as 0 and so counts as a pack.
        if (Int(row, "type") == 0) {
            auto it = contents.find(id);
            if (it == contents.end() || it->second.empty()) continue;  // a pack that gives nothing is not sold
            packs.push_back({id, Int(row, "shop_point"), Int(row, "normal_ticket"), 0, it->second, period});
        } else if (auto type = interiorTypes.find(id); type != interiorTypes.end()) {
            // An interior without hashtags gets an empty list, which tags[id] creates. A row whose
            // id is not in the interiors table is left out of the shop.
            interiors.push_back({static_cast<std::uint32_t>(id), Int(row, "shop_point"), Int(row, "normal_ticket"), 0,
                                 type->second, tags[id], period, Text(row, "new_at"), Int(row, "story_id")});
        }
    }
    c.packs = std::move(packs);
    c.interiors = std::move(interiors);
}

void Missions(const std::filesystem::path& folder, Catalog& c)
{
    std::vector<MissionEntry> missions;
    for (const auto& row : Rows(folder, "mst_missions")) {
        int list = Int(row, "mission_type"), counts = Int(row, "count_type");
        // The ranges are checked before the casts below, so a row of an unknown kind is skipped
        // instead of becoming an enum value that no code names.
        if (list < 0 || list > 2 || counts < 0 || counts > 3) continue;
        missions.push_back({Int(row, "id"), static_cast<MissionList>(list), static_cast<MissionCount>(counts),
                            std::max(1, Int(row, "mission_value")), Int(row, "gauge_point"),
                            {Text(row, "start_at"), Text(row, "finish_at")}});
    }
    if (!missions.empty()) c.missions = std::move(missions);
}

// Works in passes: the bonuses first, then their rewards and messages attached by bonus_id, and
// last the bonuses left without a day are removed.
void LoginBonuses(const std::filesystem::path& folder, Catalog& c)
{
    std::vector<LoginBonusEntry> bonuses;
    for (const auto& row : Rows(folder, "mst_login_bonuses")) {
        int kind = Int(row, "type");
        if (kind < 0 || kind > 2) continue;
        bonuses.push_back({Int(row, "id"), static_cast<LoginBonusEntry::Kind>(kind), row.value("is_loop", false),
                           {Text(row, "start_at"), Text(row, "finish_at")}, {}, {}});
    }
    if (bonuses.empty()) return;
    // The pointer goes into the vector, so it holds only while no bonus is added or erased; the
    // passes below change only the members of a bonus.
    auto find = [&](int id) -> LoginBonusEntry* {
        auto it = std::find_if(bonuses.begin(), bonuses.end(), [&](auto& b) { return b.id == id; });
        return it == bonuses.end() ? nullptr : &*it;
    };
    auto rewards = Rows(folder, "mst_login_bonus_rewards");
    // Sorting the rewards of all bonuses together is enough, since each bonus still receives its
    // own in rising "ord". Equal values keep their file order.
    std::stable_sort(rewards.begin(), rewards.end(), [](auto& x, auto& y) { return Int(x, "ord") < Int(y, "ord"); });
    for (const auto& row : rewards) {
        int type = Int(row, "item_type");
        // A day is its position in the list, not its "ord": when the second of three rewards has
        // an unknown type, the third becomes day two.
        if (auto* b = find(Int(row, "bonus_id")); b && type >= 0 && type <= 5)
            b->days.push_back({static_cast<TN::Data::PresentItemType>(type), Int(row, "item_id"), Int(row, "num")});
    }
    for (const auto& row : Rows(folder, "mst_login_bonus_messages"))
        if (auto* b = find(Int(row, "bonus_id"))) b->messageIds.push_back(Int(row, "id"));
    std::erase_if(bonuses, [](const LoginBonusEntry& b) { return b.days.empty(); });
    c.loginBonuses = std::move(bonuses);
}

}  // namespace

// Each step fills different members of the catalogue, so their order does not matter, and a table
// that is missing leaves the values held before the call.
void Catalog::LoadMaster(const std::filesystem::path& masterFolder)
{
    StatusLevels(masterFolder, *this);
    TrainingStatus(masterFolder, *this);
    Fanranks(masterFolder, *this);
    Gifts(masterFolder, *this);
    Shop(masterFolder, *this);
    Missions(masterFolder, *this);
    LoginBonuses(masterFolder, *this);
}

}  // namespace DevServer
