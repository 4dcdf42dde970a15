#pragma once
// PresentItemStoryConditionsMaster: the unlock conditions of the present-item stories: a gift item given to a
// cat. The server
// decides; the client only loads the rows.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct PresentItemStoryConditionsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t story_id = 0;
        std::int32_t item_id = 0;
        std::int32_t cat_id = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t story_id = 0;  // the present-item story it unlocks
    std::uint32_t item_id = 0;   // a gift item (GiftItem Id)
    std::uint8_t cat_id = 0;     // the cat, a TN::Data::CatId code

    static PresentItemStoryConditionsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 story_id, 2 item_id, 3 cat_id.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(PresentItemStoryConditionsMasterData::Data);

class PresentItemStoryConditionsMaster
    : public Master<PresentItemStoryConditionsMaster, PresentItemStoryConditionsMasterData> {
public:
    static constexpr const char* fileName = "mst_present_item_story_conditions";
    const std::string masterPath;  // "/DataMaster/mst_present_item_story_conditions"

    PresentItemStoryConditionsMaster();
};
extern template class Master<PresentItemStoryConditionsMaster, PresentItemStoryConditionsMasterData>;
