#pragma once
// The interior inventory: the interior items the player owns, by kind (one
// master id), each kind with its owned instances and their placements in the
// room. A plain model of the player data: no objects, no loads, no requests.
//
//   auto& stock = *data.InteriorInfo.userStockInteriorInfo;
//   ItemListInteriorsResponseBody::Item next;
//   if (stock.TryGetNotPlaceItem(mstId, next)) room.Place(UserStockInteriorItemInfo::ConvertPlaceItem(next));
//   network.RoomSettingRequestAsync(stock.CreateRoomSettingRequest());
//
// The kinds keep the order in which they were added, and every visit of the
// kinds (the request list, the room build, counts, copies, equality) goes in
// that order. Kinds are only ever added, or all cleared by a full Refresh.
//
// A kind whose master id has no row in the interior item table is kept (its
// placements are still sent with the layout) but has no type: it is built
// into no room object and shown in no list, and costs nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "master/InteriorItemMaster.h"
#include "server/bodies/GameBodies.h"

class UserStockInteriorItem {
public:
    using OwnedItem = TN::Network::ItemListInteriorsResponseBody::Item;
    using PlacedItem = TN::Network::InteriorPlacementResponseBody::Item;

    std::uint32_t mstItemId = 0;
    // The kind's type from the interior item table; none when the table has no row.
    std::optional<::InteriorType> cacheInteriorType;
    // The tag ids of the first owned record of the kind; none when made without.
    std::optional<std::vector<int>> tagIds;
    std::vector<OwnedItem> responseInteriorItemList;    // owned instances, as received
    std::vector<PlacedItem> responseRoomPlaceItemList;  // placements, as received or added
    // Raised when an owned record changed (SetParamHasItem).
    engine::Event<> OnParamUpdated;

    UserStockInteriorItem(std::uint32_t mstItemId, std::optional<std::vector<int>> tagIds);
    // A copy with copies of both lists and an event without listeners.
    UserStockInteriorItem(const UserStockInteriorItem& otherItem);
    UserStockInteriorItem& operator=(const UserStockInteriorItem&) = delete;

    /* COUNTS */
    int GetCount() const { return static_cast<int>(responseInteriorItemList.size()); }
    int GetPlaceItemCount() const { return static_cast<int>(responseRoomPlaceItemList.size()); }
    // Owned minus placed; not clamped (it may be negative).
    int GetNotPlaceItemCount() const { return GetCount() - GetPlaceItemCount(); }
    // True when no owned record was ever placed (also when there is none).
    bool IsNeverUsed() const;

    /* PLACEMENTS */
    // Replaces the instance's placement when it has one (nothing else
    // changes); otherwise appends it and marks the owned record placed and used.
    void PlaceItem(const PlacedItem& item);
    // Replaces the first placement of the same instance; false when there is none.
    bool UpdatePlaceItem(const PlacedItem& roomPlace);
    // The first owned record of the instance gets the room number and, when
    // given, the used flag; then OnParamUpdated. Nothing without the record.
    void SetParamHasItem(int usrItemId, int roomNo, std::optional<bool> isAlready);
    // Removes the instance's first placement; its owned record goes back to
    // stock (roomNo -1) and stays used. Nothing without a placement.
    void RemovalItem(int usrItemId);

    // The instance to place next: a stocked one never placed before (lowest
    // id first), else a stocked one (lowest id first). The owned list is
    // left in its order. False with the all-zero record when none is stocked.
    bool TryGetNotPlaceItem(std::uint32_t mstId, OwnedItem& item) const;

    // The same master id and the same lists element by element (floats
    // exactly); the type, the kind's tag ids and listeners are not compared.
    bool operator==(const UserStockInteriorItem& other) const;
};

class UserStockInteriorItemInfo {
public:
    using OwnedItem = UserStockInteriorItem::OwnedItem;
    using PlacedItem = UserStockInteriorItem::PlacedItem;
    using Kind = std::shared_ptr<UserStockInteriorItem>;

    UserStockInteriorItemInfo() = default;
    // The post-login build from the two server lists (a full Refresh).
    UserStockInteriorItemInfo(const std::vector<OwnedItem>& interiorItems, const std::vector<PlacedItem>& roomPlaceItems);
    // A deep copy: the same kinds in the same order, sharing no list.
    UserStockInteriorItemInfo(const UserStockInteriorItemInfo& copy);
    UserStockInteriorItemInfo& operator=(const UserStockInteriorItemInfo&) = delete;

    /* REFRESHES */
    // Rebuilds everything: kinds from the owned records in order, then their
    // placements; a placement of a kind not owned is dropped.
    void Refresh(const std::vector<OwnedItem>& interiorItems, const std::vector<PlacedItem>& roomPlaceItems);
    // Replaces the owned records only: the kinds, their order and their
    // placements stay; a new kind is added at the end.
    void Refresh(const std::vector<OwnedItem>& interiorItems);

    /* QUERIES BY KIND (0, false or nothing for a kind not owned) */
    bool IsNeverUsed(std::uint32_t mstId) const;
    // True as soon as a never-used kind has one of the types.
    bool IsNeverUsed(const std::vector<::InteriorType>& types) const;
    bool TryGetNotPlaceItem(std::uint32_t mstId, OwnedItem& item) const;
    // The stored kind, or a new empty one that is not stored (false).
    std::pair<bool, Kind> TryGetItem(std::uint32_t mstId) const;
    void PlaceItem(const PlacedItem& roomPlaceItem);
    void RemovalItem(const PlacedItem& roomPlaceItem);
    int GetItemCount(std::uint32_t mstId) const;
    int GetNotPlaceItemCount(std::uint32_t mstId) const;
    int GetPlaceItemCount(std::uint32_t mstId) const;

    /* THE WHOLE */
    int GetTypeNum() const { return static_cast<int>(kinds_.size()); }
    // The kinds in order (the stored objects).
    std::vector<Kind> GetValues() const;
    int GetTotalItemCount() const;
    // Every placement, kind by kind.
    std::vector<PlacedItem> GetPlaceItemList() const;
    // The placement of a new room object for an owned instance: its ids and
    // room number at the position (0, 0, 0).
    static PlacedItem ConvertPlaceItem(const OwnedItem& item);
    // The "room/setting" list: one entry per placement, kind by kind.
    std::vector<TN::Network::RoomSettingRequestBody::Item> CreateRoomSettingRequest() const;

    // The same kinds in the same order, each equal.
    bool operator==(const UserStockInteriorItemInfo& other) const;

private:
    UserStockInteriorItem* Find(std::uint32_t mstId) const;
    UserStockInteriorItem& Add(std::uint32_t mstId, std::optional<std::vector<int>> tagIds);

    std::vector<std::pair<std::uint32_t, Kind>> kinds_;  // in the order added
};
