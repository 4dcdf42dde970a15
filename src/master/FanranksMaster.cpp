/*
 * Fills fan rank rows from JSON records or CSV lines and finds a row by its rank. Both lookups
 * share one predicate and differ in the base method they call, which decides how a miss is
 * handled.
 */
#include "master/FanranksMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(FanranksMasterData::Data, id, rank, threshold, room_rank, room_cost)

FanranksMasterData FanranksMasterData::Convert(const Data& data)
{
    // Values are narrowed without a range check; a room_rank of 256 would become 0.
    FanranksMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Rank = static_cast<std::uint16_t>(data.rank);
    row.Threshold = static_cast<std::uint32_t>(data.threshold);
    row.RoomRank = static_cast<std::uint8_t>(data.room_rank);
    row.RoomCost = static_cast<std::uint16_t>(data.room_cost);
    return row;
}

void FanranksMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Rank = csv.U16(1);
    Threshold = csv.U32(2);
    RoomRank = csv.U8(3);
    RoomCost = csv.U16(4);
}

FanranksMaster::FanranksMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

namespace {
auto RankIs(std::uint32_t fanrank)
{
    // The row's rank is widened instead of narrowing the argument; otherwise 65537 would turn into
    // 1 and match rank 1.
    return [fanrank](const FanranksMasterData& row) { return static_cast<std::uint32_t>(row.Rank) == fanrank; };
}
}  // namespace

FanranksMasterData FanranksMaster::GetItemFromFanrank(std::uint32_t fanrank) const
{
    return Single(RankIs(fanrank), "rank " + std::to_string(fanrank));
}

std::optional<FanranksMasterData> FanranksMaster::FindItemFromFanrank(std::uint32_t fanrank) const
{
    return FindSingle(RankIs(fanrank), "rank " + std::to_string(fanrank));
}

template class Master<FanranksMaster, FanranksMasterData>;
