/*
 * Defines the plain records that the game endpoints exchange. A request is filled by its caller; a
 * response inherits the result from CommonResponseBody and keeps its own data in `param`. Read
 * IsSuccess() before `param`: a response that was never filled has code 0 and a `param` of
 * defaults, which can look like real data, such as zero points or an empty list. The numbers and
 * ids are not range-checked here.
 */
#pragma once
// Messages of the game endpoints: home, presents, trainings, shop, items and
// gifts, lives, missions, the room and stories.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "savedata/Enums.h"
#include "server/bodies/CommonResponseBody.h"
#include "server/bodies/SharedRecords.h"

namespace TN::Network {

/* home */

struct HomeResponseBody : CommonResponseBody {
    struct PhotoDecoration {
        int type = 0;
        int id = 0;
        std::string name;
    };
    // With the defaults no mark is lit and the balances are zero, so an unfilled body looks like a
    // new account with nothing to announce.
    struct Body {
        bool hasNotificate = false;  // notice mark
        bool inPresentBox = false;   // present box mark
        bool hasMission = false;     // mission mark
        bool newLive = false;        // new-song mark of the menu footer
        bool newProducts = false;    // new products to announce
        int fanrank = 0;
        // Counts from the start of the current rank, not from zero: if the rank began at 1000
        // points and the player has 1250, this is 250.
        int curFanrankPoint = 0;   // relative to the rank's threshold
        int nextFanrankPoint = 0;
        int curDokidoki = 0;       // training stamina
        int maxDokidoki = 0;
        int shopPoint = 0;
        int normalTicket = 0;
        int followers = 0;
        // Kept as the text that arrived; test for empty before parsing it as a time.
        std::string timeToDelivery;  // the next event story's delivery time; empty when none
        std::vector<PhotoDecoration> photoDecorationList;
        int newStoryId = 0;  // an event story unlocked; 0 = none
    };
    Body param;
    // Declared although it does nothing more than the implicit one. The base constructor is
    // protected, and under C++20 rules a declared constructor stops this type from being an
    // aggregate, so `HomeResponseBody{}` runs this constructor, which may call the base's. The
    // other responses follow the same pattern.
    HomeResponseBody() = default;
};

/* present/list, present/receive */

struct PresentListResponseBody : CommonResponseBody {
    struct Body {
        std::vector<BeforePresentItem> beforeList;
        std::vector<AfterPresentItem> afterList;
    };
    Body param;
    PresentListResponseBody() = default;
};

struct PresentReceiveRequestBody {
    // Several presents can be received in one call, so part of them may fail; see `errorCodes` in
    // the response.
    std::vector<int> userPresentIds;
};

struct PresentReceiveResponseBody : CommonResponseBody {
    struct Body {
        std::vector<BeforePresentItem> beforeList;  // both lists after the receipt
        std::vector<AfterPresentItem> afterList;
        // Bare codes without present ids: if three presents were asked for and one was not
        // received, there is one entry, and it does not say which present it was.
        std::vector<int> errorCodes;  // one per present not received
        int shopPoint = 0;            // the balances afterwards
        int normalTicket = 0;
    };
    Body param;
    PresentReceiveResponseBody() = default;
};

// Sent by no operation of the client; the debug present panel formats its date.
struct PresentSendRequestBody {
    int type = 0;
    int presentId = 0;
    int num = 0;
    int messageId = 0;
    // Text, not a DateTime. The default constructor leaves it empty; the other one formats it
    // through GetExprieAtString.
    std::string expireAt;

    // Has to be written out, because declaring the constructor below suppresses the implicit one.
    PresentSendRequestBody() = default;
    PresentSendRequestBody(int type, int presentId, int num, int messageId, const engine::DateTime& expireAt);
    // "yyyy-MM-dd"
    static std::string GetExprieAtString(const engine::DateTime& date);
};

/* training/advice, training/result */

struct RecommendedTrainingsResponseBody : CommonResponseBody {
    struct Body {
        std::vector<int> trainingIds;
        std::string liveName;
        std::vector<StatusValue> statusValues;
        std::vector<PlayableTraining> list;
    };
    Body param;
    RecommendedTrainingsResponseBody() = default;
};

struct TrainingResultRequestBody {
    int trainingId = 0;
    // The response does not return the stamina left; `curDokidoki` comes with the home response.
    int useDokidoki = 0;  // stamina spent
    int successRate = 0;
};

struct TrainingResultResponseBody : CommonResponseBody {
    struct Body {
        // Starts as Failed, so an unfilled result does not read as a successful training.
        // `statusType` has no such neutral start: it names Vocal even when nothing was trained.
        TN::Data::ResultType successType = TN::Data::ResultType::Failed;
        TN::Data::StatusType statusType = TN::Data::StatusType::Vocal;
        int upValue = 0;
        std::vector<StatusValue> statusValues;
        bool isFanrankUp = false;
        int fanrankPoint = 0;
        // Called `follower` here and in the live result, `curFollower` in the gift, room and story
        // responses, and `followers` on home. The names are JSON keys, so they cannot be unified
        // on the client alone.
        int follower = 0;
        int newStoryId = 0;
        int newLiveId = 0;  // 0 = none
    };
    Body param;
    TrainingResultResponseBody() = default;
};

/* shop/list, shop/pack/list, shop/buy/pack, shop/buy/interior */

struct ShopListResponseBody : CommonResponseBody {
    struct Body {
        // What a pack holds is not part of this list; it is asked for by pack id through
        // ShopPackListRequestBody.
        std::vector<ItemPack> packs;
        std::vector<InteriorItem> interior;
    };
    Body param;
    ShopListResponseBody() = default;
};

struct ShopPackListRequestBody {
    int packId = 0;
};

struct ShopPackListResponseBody : CommonResponseBody {
    struct Body {
        std::vector<ShopPackItem> itemList;
    };
    Body param;
    ShopPackListResponseBody() = default;
};

// purchaseType: the currency paid with (0 shop points, 1 normal tickets,
// 2 premium tickets); price: the price in it as the shop shows it.
struct ShopBuyPackRequestBody {
    int packId = 0;
    // Gives `price` its unit: 1 with a price of 3 means three normal tickets, while 0 with a price
    // of 3 means three shop points.
    int purchaseType = 0;
    int price = 0;
};

struct ShopBuyItemIteriorRequestBody {
    int itemId = 0;
    int purchaseType = 0;
    int price = 0;
};

struct ShopBuyPackResponseBody : CommonResponseBody {
    struct Body {
        int itemId = 0;  // the gift item the pack gave
        // The balances after a purchase cover shop points and normal tickets. There is no field
        // for premium tickets, so a purchase of type 2 does not report its remaining balance here.
        int shopPoint = 0;
        int normalTicket = 0;
    };
    Body param;
    ShopBuyPackResponseBody() = default;
};

struct ShopBuyItemIteriorResponseBody : CommonResponseBody {
    struct Body {
        // A total, not the amount bought: with two owned and one more bought it is 3, so it
        // replaces the old count and is not added to it.
        int num = 0;  // the item's new count
        int shopPoint = 0;
        int normalTicket = 0;
    };
    Body param;
    ShopBuyItemIteriorResponseBody() = default;
};

/* item/uses/list, item/interiors/list, item/present */

struct ItemListUsesResponseBody : CommonResponseBody {
    struct Item {
        // Unsigned, while the `itemId` of ShopBuyPackResponseBody is a plain int; comparing the
        // two converts the signed one.
        std::uint32_t id = 0;  // gift item
        int num = 0;           // count owned
    };
    struct Body {
        std::vector<Item> itemList;
    };
    Body param;
    ItemListUsesResponseBody() = default;
};

struct ItemListInteriorsResponseBody : CommonResponseBody {
    // One owned interior item.
    struct Item {
        std::uint32_t mstItemId = 0;  // the item's master id
        // Two copies of one item share `mstItemId` and differ here. RoomSettingRequestBody names
        // items by this id.
        int usrItemId = 0;            // this copy's id
        // The default is 0, not -1, so an Item that was never filled does not count as unplaced.
        int roomNo = 0;               // -1 = not placed
        bool isAlready = false;
        std::vector<int> tagIds;
    };
    struct Body {
        std::vector<Item> itemList;
        std::vector<int> allTagIds;
    };
    Body param;
    ItemListInteriorsResponseBody() = default;
};

struct PresentItemRequestBody {
    std::uint32_t itemId = 0;  // the gift item
    // An int and not the enum, so the caller has to cast a CatId.
    int catId = 0;             // a TN::Data::CatId value
};

struct PresentItemResponseBody : CommonResponseBody {
    struct Body {
        int curFollower = 0;
        bool isFanrankUp = false;
        // A list record, where the training, live, room and story results carry a single
        // `newStoryId`; code that handles those cannot be reused unchanged.
        NewStoryList newStoryList;
        int newLiveId = 0;
    };
    Body param;
    PresentItemResponseBody() = default;
};

/* live/list, live/result */

struct LiveListResponseBody : CommonResponseBody {
    struct Body {
        int nextLiveId = 0;
        std::vector<LiveHistory> pastLives;
    };
    Body param;
    LiveListResponseBody() = default;
};

struct LiveResultRequestBody {
    int liveId = 0;
    int difficultyLevel = 0;  // a TN::Data::LiveDifficulty value
    bool isSuccess = false;
    int combo = 0;    // maximum combo
    int perfect = 0;  // perfect count
};

struct LiveResultResponseBody : CommonResponseBody {
    struct Body {
        bool isNewRecord = false;
        bool isFanrankUp = false;
        int fanrankPoint = 0;
        int follower = 0;
        int newStoryId = 0;
        int newLiveId = 0;
    };
    Body param;
    LiveResultResponseBody() = default;
};

/* mission/list, mission/reward */

struct MissionListResponseBody : CommonResponseBody {
    struct Body {
        std::vector<MissionData> dailyList;
        std::vector<MissionData> normalList;
        std::vector<MissionData> eventList;
        // Normal and event missions have a gauge each; the daily list has none.
        MissionGauge gaugeNormal;
        MissionGauge gaugeEvent;
    };
    Body param;
    MissionListResponseBody() = default;
};

struct MissionRewardRequestBody {
    std::vector<int> missionIds;  // the missions whose rewards are collected
    // Must match the list that the ids were taken from, since the ids are sent without it.
    int type = 0;                 // the list they belong to: the mission dialog's tab index
};

struct MissionRewardResponseBody : CommonResponseBody {
    struct Body {
        std::vector<MissionReward> rewardList;
        // One list and one gauge, without saying which tab they belong to; the caller has to
        // remember the `type` it sent.
        std::vector<MissionData> missionList;
        MissionGauge missionGauge;
    };
    Body param;
    MissionRewardResponseBody() = default;
};

/* room/setting, room/placement */

struct RoomSettingRequestBody {
    struct Item {
        int usrItemId = 0;
        int roomNo = 0;
        // Nested here but flat in InteriorPlacementResponseBody: a position of (1, 0, 2) is
        // "pos":{"x":1,"y":0,"z":2} in this request and posX 1, posY 0, posZ 2 in that response.
        engine::Vec3 pos;  // {"x":…,"y":…,"z":…}
    };
    // Not a list of changes: items that stay where they are have to be included along with the
    // moved ones.
    std::vector<Item> itemList;  // the whole placement
};

struct RoomSettingResponseBody : CommonResponseBody {
    struct Body {
        int curFollower = 0;
        bool isFanrankUp = false;
        int newStoryId = 0;
        int newLiveId = 0;
    };
    Body param;
    RoomSettingResponseBody() = default;
};

struct InteriorPlacementResponseBody : CommonResponseBody {
    // One placed item.
    struct Item {
        // Tells which item to show, while `usrItemId` tells which owned copy stands there; keep
        // both, because saving the room again needs the second.
        std::uint32_t mstItemId = 0;
        int usrItemId = 0;
        int roomNo = 0;
        float posX = 0;
        float posY = 0;
        float posZ = 0;
    };
    struct Body {
        std::vector<Item> itemList;
    };
    Body param;
    InteriorPlacementResponseBody() = default;
};

/* story/event/decision, story/done */

struct StoryEventDecisionResponseBody : CommonResponseBody {
    struct Body {
        // Test for 0 before looking the story up, as 0 is not an id.
        int newStoryId = 0;  // the event story to play now; 0 = none
    };
    Body param;
    StoryEventDecisionResponseBody() = default;
};

struct StoryDoneRequestBody {
    int storyId = 0;
    // Sent beside the id, the same pair that an entry of the login's `unreadStoryList` holds.
    int storyType = 0;  // a TN::Data::StoryType value
};

struct StoryDoneResponseBody : CommonResponseBody {
    struct Body {
        int curFollower = 0;
        bool isFanrankUp = false;
        int newStoryId = 0;
        int newLiveId = 0;
    };
    Body param;
    StoryDoneResponseBody() = default;
};

// These come after the structs because a nested type can be named from outside only once its
// enclosing struct is complete. Each line has its field list in GameBodies.cpp, and a new record
// needs both.
TN_JSON_DECLARE(HomeResponseBody::PhotoDecoration);
TN_JSON_DECLARE(HomeResponseBody::Body);
TN_JSON_DECLARE(HomeResponseBody);
TN_JSON_DECLARE(PresentListResponseBody::Body);
TN_JSON_DECLARE(PresentListResponseBody);
TN_JSON_DECLARE(PresentReceiveRequestBody);
TN_JSON_DECLARE(PresentReceiveResponseBody::Body);
TN_JSON_DECLARE(PresentReceiveResponseBody);
TN_JSON_DECLARE(PresentSendRequestBody);
TN_JSON_DECLARE(RecommendedTrainingsResponseBody::Body);
TN_JSON_DECLARE(RecommendedTrainingsResponseBody);
TN_JSON_DECLARE(TrainingResultRequestBody);
TN_JSON_DECLARE(TrainingResultResponseBody::Body);
TN_JSON_DECLARE(TrainingResultResponseBody);
TN_JSON_DECLARE(ShopListResponseBody::Body);
TN_JSON_DECLARE(ShopListResponseBody);
TN_JSON_DECLARE(ShopPackListRequestBody);
TN_JSON_DECLARE(ShopPackListResponseBody::Body);
TN_JSON_DECLARE(ShopPackListResponseBody);
TN_JSON_DECLARE(ShopBuyPackRequestBody);
TN_JSON_DECLARE(ShopBuyItemIteriorRequestBody);
TN_JSON_DECLARE(ShopBuyPackResponseBody::Body);
TN_JSON_DECLARE(ShopBuyPackResponseBody);
TN_JSON_DECLARE(ShopBuyItemIteriorResponseBody::Body);
TN_JSON_DECLARE(ShopBuyItemIteriorResponseBody);
TN_JSON_DECLARE(ItemListUsesResponseBody::Item);
TN_JSON_DECLARE(ItemListUsesResponseBody::Body);
TN_JSON_DECLARE(ItemListUsesResponseBody);
TN_JSON_DECLARE(ItemListInteriorsResponseBody::Item);
TN_JSON_DECLARE(ItemListInteriorsResponseBody::Body);
TN_JSON_DECLARE(ItemListInteriorsResponseBody);
TN_JSON_DECLARE(PresentItemRequestBody);
TN_JSON_DECLARE(PresentItemResponseBody::Body);
TN_JSON_DECLARE(PresentItemResponseBody);
TN_JSON_DECLARE(LiveListResponseBody::Body);
TN_JSON_DECLARE(LiveListResponseBody);
TN_JSON_DECLARE(LiveResultRequestBody);
TN_JSON_DECLARE(LiveResultResponseBody::Body);
TN_JSON_DECLARE(LiveResultResponseBody);
TN_JSON_DECLARE(MissionListResponseBody::Body);
TN_JSON_DECLARE(MissionListResponseBody);
TN_JSON_DECLARE(MissionRewardRequestBody);
TN_JSON_DECLARE(MissionRewardResponseBody::Body);
TN_JSON_DECLARE(MissionRewardResponseBody);
TN_JSON_DECLARE(RoomSettingRequestBody::Item);
TN_JSON_DECLARE(RoomSettingRequestBody);
TN_JSON_DECLARE(RoomSettingResponseBody::Body);
TN_JSON_DECLARE(RoomSettingResponseBody);
TN_JSON_DECLARE(InteriorPlacementResponseBody::Item);
TN_JSON_DECLARE(InteriorPlacementResponseBody::Body);
TN_JSON_DECLARE(InteriorPlacementResponseBody);
TN_JSON_DECLARE(StoryEventDecisionResponseBody::Body);
TN_JSON_DECLARE(StoryEventDecisionResponseBody);
TN_JSON_DECLARE(StoryDoneRequestBody);
TN_JSON_DECLARE(StoryDoneResponseBody::Body);
TN_JSON_DECLARE(StoryDoneResponseBody);

}  // namespace TN::Network
