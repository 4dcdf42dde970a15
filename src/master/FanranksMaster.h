#pragma once
// FanranksMaster: one row per fan rank: the fan-rank points where the rank begins and the room it gives.
// Readers look rows up by Rank (GetItemFromFanrank), never by Id; the last row is the highest rank.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct FanranksMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t rank = 0;
        std::int32_t threshold = 0;
        std::int32_t room_rank = 0;
        std::int32_t room_cost = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t Rank = 0;       // the fan rank the row describes
    std::uint32_t Threshold = 0;  // fan-rank points where the rank begins, counted from zero
    std::uint8_t RoomRank = 0;    // the room grade at this rank
    std::uint16_t RoomCost = 0;   // the room's interior cost limit at this rank

    static FanranksMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Rank, 2 Threshold, 3 RoomRank, 4 RoomCost.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(FanranksMasterData::Data);

class FanranksMaster : public Master<FanranksMaster, FanranksMasterData> {
public:
    static constexpr const char* fileName = "mst_fanranks";
    const std::string masterPath;  // "/DataMaster/mst_fanranks"

    FanranksMaster();

    // The one row whose Rank equals fanrank. Throws MasterLookupError for no
    // row, several rows or a table never loaded; a rank above 65535 matches none.
    FanranksMasterData GetItemFromFanrank(std::uint32_t fanrank) const;
    // As GetItemFromFanrank; a miss is logged and gives no row.
    std::optional<FanranksMasterData> FindItemFromFanrank(std::uint32_t fanrank) const;
};
extern template class Master<FanranksMaster, FanranksMasterData>;
