/*
 * Keeps an ordered list of item kinds, each holding its owned records and its room placements as
 * two separate lists joined by instance id. A full Refresh fills both lists; PlaceItem and
 * RemovalItem then look up the kind by master id and hand the change on to it. A first placement
 * and a removal also write the room number into the owned record, and that number, not the
 * placement list, decides what TryGetNotPlaceItem offers. CreateRoomSettingRequest reads the
 * placements alone.
 */
#include "home/UserStockInteriorItemInfo.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace {

using OwnedItem = UserStockInteriorItem::OwnedItem;
using PlacedItem = UserStockInteriorItem::PlacedItem;

bool SameOwned(const OwnedItem& a, const OwnedItem& b)
{
    return a.mstItemId == b.mstItemId && a.usrItemId == b.usrItemId && a.roomNo == b.roomNo &&
           a.isAlready == b.isAlready && a.tagIds == b.tagIds;
}

// Positions are compared exactly, without a tolerance, so the smallest move of an item makes two
// inventories unequal.
bool SamePlaced(const PlacedItem& a, const PlacedItem& b)
{
    return a.mstItemId == b.mstItemId && a.usrItemId == b.usrItemId && a.roomNo == b.roomNo && a.posX == b.posX &&
           a.posY == b.posY && a.posZ == b.posZ;
}

// The order of the placing choice: stocked (roomNo -1) before placed (0 or
// more) before any other room number, then never used before used, then the
// lower instance id. A total order, so that any owned list has one first.
bool PlaceOrder(const OwnedItem& a, const OwnedItem& b)
{
    // Rooms -1, 0, 7 and -2 get the ranks 0, 1, 1 and 2; comparing the bare numbers would put -2
    // ahead of the stocked items.
    auto rank = [](int roomNo) { return roomNo == -1 ? 0 : roomNo >= 0 ? 1 : 2; };
    if (rank(a.roomNo) != rank(b.roomNo)) return rank(a.roomNo) < rank(b.roomNo);
    if (a.isAlready != b.isAlready) return !a.isAlready;
    return a.usrItemId < b.usrItemId;
}

}  // namespace

/* ------------------------------------------------------------ one kind */

UserStockInteriorItem::UserStockInteriorItem(std::uint32_t mstItemId, std::optional<std::vector<int>> tagIds)
    : mstItemId(mstItemId), tagIds(std::move(tagIds))
{
    // Without a row cacheInteriorType stays empty, and the IsNeverUsed check by types passes over
    // the kind.
    if (auto row = InteriorItemMaster::Instance().FindItem(mstItemId))
        cacheInteriorType = row->InteriorType;
    else
        engine::Log::Warning("インテリア在庫: マスターにないアイテム {} は部屋にも一覧にも出しません", mstItemId);
}

// The type is copied rather than looked up again, so copying a kind without a master row logs no
// second warning.
UserStockInteriorItem::UserStockInteriorItem(const UserStockInteriorItem& otherItem)
    : mstItemId(otherItem.mstItemId),
      cacheInteriorType(otherItem.cacheInteriorType),
      tagIds(otherItem.tagIds),
      responseInteriorItemList(otherItem.responseInteriorItemList),
      responseRoomPlaceItemList(otherItem.responseRoomPlaceItemList)
{
}

bool UserStockInteriorItem::IsNeverUsed() const
{
    return std::none_of(responseInteriorItemList.begin(), responseInteriorItemList.end(),
                        [](const OwnedItem& i) { return i.isAlready; });
}

void UserStockInteriorItem::PlaceItem(const PlacedItem& item)
{
    // An instance that already has a placement is only moved: its owned record is not touched and
    // OnParamUpdated is not raised.
    if (UpdatePlaceItem(item)) return;
    responseRoomPlaceItemList.push_back(item);
    SetParamHasItem(item.usrItemId, item.roomNo, true);
}

bool UserStockInteriorItem::UpdatePlaceItem(const PlacedItem& roomPlace)
{
    // Matching is by instance id alone, and the whole record is overwritten in its old position,
    // so the order of the request list does not change when an item moves.
    for (auto& p : responseRoomPlaceItemList)
        if (p.usrItemId == roomPlace.usrItemId) {
            p = roomPlace;
            return true;
        }
    return false;
}

void UserStockInteriorItem::SetParamHasItem(int usrItemId, int roomNo, std::optional<bool> isAlready)
{
    for (auto& owned : responseInteriorItemList)
        if (owned.usrItemId == usrItemId) {
            owned.roomNo = roomNo;
            // An empty isAlready leaves the flag as it is; RemovalItem relies on this to keep a
            // returned item marked as used.
            if (isAlready) owned.isAlready = *isAlready;
            // The record is complete before listeners run, and the loop is left right after, so it
            // does not go on over a list that a listener may have changed.
            OnParamUpdated.Invoke();
            return;
        }
}

void UserStockInteriorItem::RemovalItem(int usrItemId)
{
    auto it = std::find_if(responseRoomPlaceItemList.begin(), responseRoomPlaceItemList.end(),
                           [usrItemId](const PlacedItem& p) { return p.usrItemId == usrItemId; });
    // Without a placement the owned record is left alone, so a second removal of the same instance
    // raises no event.
    if (it == responseRoomPlaceItemList.end()) return;
    responseRoomPlaceItemList.erase(it);
    SetParamHasItem(usrItemId, -1, std::nullopt);
}

bool UserStockInteriorItem::TryGetNotPlaceItem(std::uint32_t, OwnedItem& item) const
{
    // With the records (id 5, room -1, used), (id 9, room -1, unused) and (id 2, room 0, unused)
    // this finds id 9: id 2 loses on its room, id 5 on its used flag. Finding the minimum instead
    // of sorting keeps the received order, which equality depends on.
    auto first = std::min_element(responseInteriorItemList.begin(), responseInteriorItemList.end(), PlaceOrder);
    // Stocked records come first in PlaceOrder, so if the first one is not stocked, none is. The
    // end test has to come before the read, because an empty list gives end.
    if (first == responseInteriorItemList.end() || first->roomNo != -1) {
        item = OwnedItem{};
        return false;
    }
    item = *first;
    return true;
}

bool UserStockInteriorItem::operator==(const UserStockInteriorItem& other) const
{
    // Both ends are passed to std::equal, so lists of different lengths compare unequal instead of
    // being read past the shorter one. The order counts too: the same records in another order are
    // unequal.
    return mstItemId == other.mstItemId &&
           std::equal(responseInteriorItemList.begin(), responseInteriorItemList.end(),
                      other.responseInteriorItemList.begin(), other.responseInteriorItemList.end(), SameOwned) &&
           std::equal(responseRoomPlaceItemList.begin(), responseRoomPlaceItemList.end(),
                      other.responseRoomPlaceItemList.begin(), other.responseRoomPlaceItemList.end(), SamePlaced);
}

/* ------------------------------------------------------------ the inventory */

UserStockInteriorItemInfo::UserStockInteriorItemInfo(const std::vector<OwnedItem>& interiorItems,
                                                     const std::vector<PlacedItem>& roomPlaceItems)
{
    Refresh(interiorItems, roomPlaceItems);
}

UserStockInteriorItemInfo::UserStockInteriorItemInfo(const UserStockInteriorItemInfo& copy)
{
    // Copying the shared pointers alone would let edits in one inventory show up in the other, so
    // each kind is constructed anew.
    for (auto& [id, kind] : copy.kinds_) kinds_.emplace_back(id, std::make_shared<UserStockInteriorItem>(*kind));
}

// A linear search in the order added. The pointer stays good when more kinds are added, since the
// vector holds shared pointers to the kinds, but a full Refresh drops the inventory's hold on
// them.
UserStockInteriorItem* UserStockInteriorItemInfo::Find(std::uint32_t mstId) const
{
    for (auto& [id, kind] : kinds_)
        if (id == mstId) return kind.get();
    return nullptr;
}

// Does not look for an existing entry: call it only after Find gave null, or a second entry with
// the same id would never be found.
UserStockInteriorItem& UserStockInteriorItemInfo::Add(std::uint32_t mstId, std::optional<std::vector<int>> tagIds)
{
    kinds_.emplace_back(mstId, std::make_shared<UserStockInteriorItem>(mstId, std::move(tagIds)));
    return *kinds_.back().second;
}

void UserStockInteriorItemInfo::Refresh(const std::vector<OwnedItem>& interiorItems,
                                        const std::vector<PlacedItem>& roomPlaceItems)
{
    // Kinds handed out earlier by GetValues or TryGetItem live on with their holders, but are no
    // longer part of this inventory.
    kinds_.clear();
    // The owned records must go in first, because they create the kinds that the placements below
    // are attached to.
    Refresh(interiorItems);
    // Placements are appended directly, not through PlaceItem, so the owned records keep the room
    // number and used flag they were received with.
    for (const auto& placed : roomPlaceItems)
        if (auto* kind = Find(placed.mstItemId)) kind->responseRoomPlaceItemList.push_back(placed);
}

void UserStockInteriorItemInfo::Refresh(const std::vector<OwnedItem>& interiorItems)
{
    // Only the owned lists are emptied. A kind missing from the new records stays with a count of
    // 0 and, if it has placements, a negative unplaced count.
    for (auto& [id, kind] : kinds_) kind->responseInteriorItemList.clear();
    for (const auto& owned : interiorItems) {
        auto* kind = Find(owned.mstItemId);
        // The tags come from the record that creates the kind; later records of the same kind do
        // not change them.
        if (!kind) kind = &Add(owned.mstItemId, owned.tagIds);
        kind->responseInteriorItemList.push_back(owned);
    }
}

bool UserStockInteriorItemInfo::IsNeverUsed(std::uint32_t mstId) const
{
    auto* kind = Find(mstId);
    // A kind that is not owned gives false, while a stored kind with no owned records gives true.
    return kind && kind->IsNeverUsed();
}

bool UserStockInteriorItemInfo::IsNeverUsed(const std::vector<::InteriorType>& types) const
{
    for (auto& [id, kind] : kinds_)
        if (kind->cacheInteriorType &&
            std::find(types.begin(), types.end(), *kind->cacheInteriorType) != types.end() && kind->IsNeverUsed())
            return true;
    return false;
}

bool UserStockInteriorItemInfo::TryGetNotPlaceItem(std::uint32_t mstId, OwnedItem& item) const
{
    auto* kind = Find(mstId);
    if (kind && kind->TryGetNotPlaceItem(mstId, item)) return true;
    // Clears the output for an unknown kind too, so the caller does not keep an earlier result.
    item = OwnedItem{};
    return false;
}

std::pair<bool, UserStockInteriorItemInfo::Kind> UserStockInteriorItemInfo::TryGetItem(std::uint32_t mstId) const
{
    for (auto& [id, kind] : kinds_)
        if (id == mstId) return {true, kind};
    // Changes made to this new kind do not reach the inventory. Making it looks up the master
    // table, so an unknown id logs the warning again.
    return {false, std::make_shared<UserStockInteriorItem>(mstId, std::nullopt)};
}

void UserStockInteriorItemInfo::PlaceItem(const PlacedItem& roomPlaceItem)
{
    if (auto* kind = Find(roomPlaceItem.mstItemId)) kind->PlaceItem(roomPlaceItem);
}

void UserStockInteriorItemInfo::RemovalItem(const PlacedItem& roomPlaceItem)
{
    // Only the two ids are used; the room and position in the argument need not match the stored
    // placement.
    if (auto* kind = Find(roomPlaceItem.mstItemId)) kind->RemovalItem(roomPlaceItem.usrItemId);
}

int UserStockInteriorItemInfo::GetItemCount(std::uint32_t mstId) const
{
    auto* kind = Find(mstId);
    return kind ? kind->GetCount() : 0;
}

int UserStockInteriorItemInfo::GetNotPlaceItemCount(std::uint32_t mstId) const
{
    auto* kind = Find(mstId);
    // Compares list sizes, whereas TryGetNotPlaceItem goes by the room numbers of the owned
    // records, so the two can disagree when the received lists do.
    return kind ? kind->GetNotPlaceItemCount() : 0;
}

int UserStockInteriorItemInfo::GetPlaceItemCount(std::uint32_t mstId) const
{
    auto* kind = Find(mstId);
    return kind ? kind->GetPlaceItemCount() : 0;
}

std::vector<UserStockInteriorItemInfo::Kind> UserStockInteriorItemInfo::GetValues() const
{
    std::vector<Kind> out;
    for (auto& [id, kind] : kinds_) out.push_back(kind);
    return out;
}

int UserStockInteriorItemInfo::GetTotalItemCount() const
{
    int total = 0;
    for (auto& [id, kind] : kinds_) total += kind->GetCount();
    return total;
}

std::vector<UserStockInteriorItemInfo::PlacedItem> UserStockInteriorItemInfo::GetPlaceItemList() const
{
    std::vector<PlacedItem> out;
    for (auto& [id, kind] : kinds_)
        out.insert(out.end(), kind->responseRoomPlaceItemList.begin(), kind->responseRoomPlaceItemList.end());
    return out;
}

UserStockInteriorItemInfo::PlacedItem UserStockInteriorItemInfo::ConvertPlaceItem(const OwnedItem& item)
{
    // The room number is taken over as it stands, so a record from TryGetNotPlaceItem gives a
    // placement with room -1.
    return PlacedItem{item.mstItemId, item.usrItemId, item.roomNo, 0, 0, 0};
}

std::vector<TN::Network::RoomSettingRequestBody::Item> UserStockInteriorItemInfo::CreateRoomSettingRequest() const
{
    std::vector<TN::Network::RoomSettingRequestBody::Item> out;
    // The entries carry the instance id but no master id.
    for (auto& [id, kind] : kinds_)
        for (const auto& p : kind->responseRoomPlaceItemList) out.push_back({p.usrItemId, p.roomNo, {p.posX, p.posY, p.posZ}});
    return out;
}

bool UserStockInteriorItemInfo::operator==(const UserStockInteriorItemInfo& other) const
{
    // Pairs the kinds by position, so two inventories with equal kinds added in a different order
    // are unequal.
    return std::equal(kinds_.begin(), kinds_.end(), other.kinds_.begin(), other.kinds_.end(),
                      [](const auto& a, const auto& b) { return a.first == b.first && *a.second == *b.second; });
}
