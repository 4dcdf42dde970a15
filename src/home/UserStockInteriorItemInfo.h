#pragma once
// UserStockInteriorItemInfo: the player's interior inventory, by master item
// id: every owned copy of the item and the copies placed in the room.
//
//   auto stock = std::make_shared<UserStockInteriorItemInfo>(owned.param.itemList, placement.param.itemList);
//   if (auto* item = stock->Find(mstItemId)) { … item->Stock() … }

#include <cstdint>
#include <map>
#include <vector>

#include "server/bodies/GameBodies.h"

class UserStockInteriorItemInfo {
public:
    using OwnedItem = TN::Network::ItemListInteriorsResponseBody::Item;
    using PlacedItem = TN::Network::InteriorPlacementResponseBody::Item;

    // One master item: its owned copies and, of those, the placed ones.
    struct StockItem {
        std::uint32_t mstItemId = 0;
        std::vector<OwnedItem> owned;    // in the order of the owned-item list
        std::vector<PlacedItem> placed;  // in the order of the placement list
        // The owned copies not placed in the room.
        int Stock() const { return static_cast<int>(owned.size()) - static_cast<int>(placed.size()); }
    };

    UserStockInteriorItemInfo() = default;
    UserStockInteriorItemInfo(const std::vector<OwnedItem>& interiorItems, const std::vector<PlacedItem>& roomPlaceItems);

    const std::map<std::uint32_t, StockItem>& Items() const { return items_; }
    // The entry of a master item; nullptr when the player owns none.
    const StockItem* Find(std::uint32_t mstItemId) const;

private:
    std::map<std::uint32_t, StockItem> items_;
};
