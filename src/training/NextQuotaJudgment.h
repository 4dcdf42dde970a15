#pragma once
// NextQuotaJudgment: finds the next main-story quota the player has not met
// (the first unmet row of MainStoryConditionsMaster, in table order, else
// the last row) and its five status levels. It only shows the quota; the
// server decides the unlocks.
//
//   int row = judgment->Judgment();        // reads the player data again
//   judgment->QuotaLevels()[static_cast<int>(TN::Data::StatusType::Mental)];

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "server/bodies/SharedRecords.h"

struct MainStoryConditionsMasterData;

namespace TN::Data {
class UserData;
}

class NextQuotaJudgment : public engine::Component {
public:
    static constexpr int kStatusCount = 5;

    /* SNAPSHOT of the player data (GetData) */
    std::vector<TN::Network::LiveHistory> liveHistories;  // one empty history (id 0) when none was played
    int fanrank = 0;
    int followerNum = 0;
    std::vector<TN::Network::StatusValue> statusValues;  // indexed by TN::Data::StatusType

    // Takes the snapshot from the hub's player data (nothing without one).
    void GetData();
    // The index of the next unmet row (the last row when all are met); also
    // sets MasterNum and QuotaLevels. An empty table gives 0 and levels of 0.
    int Judgment();
    // QuotaLevels = the row's levels in TN::Data::StatusType order; levels of
    // 0 for an index outside the table.
    void GetQuotaLevel(int masterIndex);

    int MasterNum() const { return masterNum_; }
    const std::array<int, kStatusCount>& QuotaLevels() const { return quotaLevels_; }

    // The row's five levels in TN::Data::StatusType order.
    static std::array<int, kStatusCount> LevelsOf(const MainStoryConditionsMasterData& row);
    // The status's current level; 0 when the list is short.
    static int CurrentLevel(const std::vector<TN::Network::StatusValue>& values, int statusType);

private:
    bool IsMet(const MainStoryConditionsMasterData& row) const;

    int masterNum_ = 0;
    std::array<int, kStatusCount> quotaLevels_{};
};
