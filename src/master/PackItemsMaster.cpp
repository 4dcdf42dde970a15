/*
 * Builds pack content rows and looks one up by its pack and item pair. Both lookups share one
 * predicate and one description text, and differ in whether Single or FindSingle deals with a
 * miss.
 */
#include "master/PackItemsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(PackItems::Data, id, pack_id, item_id, rate)

PackItems PackItems::Convert(const Data& data)
{
    PackItems row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.PackId = static_cast<std::uint32_t>(data.pack_id);
    row.ItemId = static_cast<std::uint32_t>(data.item_id);
    row.Rate = static_cast<std::uint32_t>(data.rate);
    return row;
}

void PackItems::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    PackId = csv.U32(1);
    ItemId = csv.U32(2);
    Rate = csv.U32(3);
}

PackItemsMaster::PackItemsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

namespace {
auto PackAndItemAre(std::int32_t packId, std::int32_t itemId)
{
    // The ids are captured by value because the lambda outlives this call.
    return [packId, itemId](const PackItems& row) {
        // Widening both sides to 64 bits keeps the sign: -1 stays -1 and cannot equal a stored
        // 4294967295, as it would in a 32-bit unsigned comparison.
        return static_cast<std::int64_t>(row.PackId) == packId && static_cast<std::int64_t>(row.ItemId) == itemId;
    };
}
std::string PackAndItemText(std::int32_t packId, std::int32_t itemId)
{
    return "pack " + std::to_string(packId) + " item " + std::to_string(itemId);
}
}  // namespace

PackItems PackItemsMaster::GetItemFromPackAndItemId(std::int32_t packId, std::int32_t itemId) const
{
    return Single(PackAndItemAre(packId, itemId), PackAndItemText(packId, itemId));
}

std::optional<PackItems> PackItemsMaster::FindItemFromPackAndItemId(std::int32_t packId, std::int32_t itemId) const
{
    return FindSingle(PackAndItemAre(packId, itemId), PackAndItemText(packId, itemId));
}

template class Master<PackItemsMaster, PackItems>;
