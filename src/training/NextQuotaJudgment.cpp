/*
 * Works out which table row the player has to meet next and keeps that row's levels for display.
 * Judgment first copies the player data through GetData, then runs the rows through IsMet, which
 * compares against that copy and not the live data. The index it stops at goes to GetQuotaLevel,
 * which looks the row up again for its levels.
 */
#include "training/NextQuotaJudgment.h"

#include <algorithm>
#include <cstdint>

#include "frame/Common.h"
#include "master/MainStoryConditionsMaster.h"
#include "savedata/Enums.h"
#include "savedata/UserData.h"

using TN::Data::StatusType;

std::array<int, NextQuotaJudgment::kStatusCount> NextQuotaJudgment::LevelsOf(const MainStoryConditionsMasterData& row)
{
    // Indexing by the enum's value gives the order that statusValues has, so IsMet can compare
    // both lists with one loop index.
    std::array<int, kStatusCount> levels{};
    levels[static_cast<int>(StatusType::Vocal)] = row.vocal_lv;
    levels[static_cast<int>(StatusType::Performance)] = row.performance_lv;
    levels[static_cast<int>(StatusType::Teamwork)] = row.teamwork_lv;
    levels[static_cast<int>(StatusType::Mental)] = row.mental_lv;
    levels[static_cast<int>(StatusType::Intelligence)] = row.intelligence_lv;
    return levels;
}

int NextQuotaJudgment::CurrentLevel(const std::vector<TN::Network::StatusValue>& values, int statusType)
{
    if (statusType < 0 || static_cast<size_t>(statusType) >= values.size()) return 0;
    return values[static_cast<size_t>(statusType)].curLv;
}

void NextQuotaJudgment::GetData()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) {
        // Without player data the fields are reset, not left over from an earlier call. The single
        // history with id 0 cannot match a non-zero live_clear.
        liveHistories.assign(1, TN::Network::LiveHistory{});
        fanrank = 0;
        followerNum = 0;
        statusValues.clear();
        return;
    }
    liveHistories = data->LiveInfo.histories;
    if (liveHistories.empty()) liveHistories.assign(1, TN::Network::LiveHistory{});
    fanrank = data->Info.fanrank;
    followerNum = data->Info.followers;
    statusValues = data->TrainingInfo.statusValues;
}

bool NextQuotaJudgment::IsMet(const MainStoryConditionsMasterData& row) const
{
    auto levels = LevelsOf(row);
    for (int s = 0; s < kStatusCount; ++s) {
        if (CurrentLevel(statusValues, s) < levels[static_cast<size_t>(s)]) return false;
    }
    // A live_clear of 0 means the row asks for no live.
    if (row.live_clear != 0) {
        bool played = std::any_of(liveHistories.begin(), liveHistories.end(),
                                  [&](const TN::Network::LiveHistory& h) { return h.id == row.live_clear; });
        if (!played) return false;
    }
    if (fanrank < row.fanrank) return false;
    // As numbers: a negative follower count never meets the quota.
    return static_cast<std::int64_t>(followerNum) >= static_cast<std::int64_t>(row.follower_num);
}

int NextQuotaJudgment::Judgment()
{
    GetData();
    masterNum_ = 0;
    auto items = MainStoryConditionsMaster::Instance().Items;
    if (items) {
        for (size_t k = 0; k < items->size(); ++k) {
            // Set before the test, so a break leaves the unmet row's index and a full run leaves
            // the last one: of 3 rows, row 1 unmet gives 1 and all met gives 2.
            masterNum_ = static_cast<int>(k);
            if (!IsMet((*items)[k])) break;
        }
    }
    GetQuotaLevel(masterNum_);
    return masterNum_;
}

void NextQuotaJudgment::GetQuotaLevel(int masterIndex)
{
    // Cleared first, so an index outside the table does not keep the levels of an earlier call.
    quotaLevels_ = {};
    auto items = MainStoryConditionsMaster::Instance().Items;
    if (!items || masterIndex < 0 || static_cast<size_t>(masterIndex) >= items->size()) return;
    quotaLevels_ = LevelsOf((*items)[static_cast<size_t>(masterIndex)]);
}
