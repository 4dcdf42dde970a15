#include "home/UserStockInteriorItemInfo.h"

UserStockInteriorItemInfo::UserStockInteriorItemInfo(const std::vector<OwnedItem>& interiorItems,
                                                     const std::vector<PlacedItem>& roomPlaceItems)
{
    for (const auto& item : interiorItems) {
        auto& entry = items_[item.mstItemId];
        entry.mstItemId = item.mstItemId;
        entry.owned.push_back(item);
    }
    // A placement of an item the owned list does not hold still counts: the
    // room shows it, so the inventory knows of it.
    for (const auto& item : roomPlaceItems) {
        auto& entry = items_[item.mstItemId];
        entry.mstItemId = item.mstItemId;
        entry.placed.push_back(item);
    }
}

const UserStockInteriorItemInfo::StockItem* UserStockInteriorItemInfo::Find(std::uint32_t mstItemId) const
{
    auto it = items_.find(mstItemId);
    return it == items_.end() ? nullptr : &it->second;
}
