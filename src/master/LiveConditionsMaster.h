#pragma once
// LiveConditionsMaster: status levels a song expects (a song may have several rows or none). The five levels
// stand
// in the order vocal, teamwork, performance, mental, intelligence; pair them by name.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct LiveConditionsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t live_id = 0;
        std::int32_t story_id = 0;
        std::int32_t rank = 0;
        std::int32_t follower_num = 0;
        std::int32_t vocal_lv = 0;
        std::int32_t teamwork_lv = 0;
        std::int32_t performance_lv = 0;
        std::int32_t mental_lv = 0;
        std::int32_t intelligence_lv = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t live_id = 0;          // the song (LivesMasterData Id)
    std::uint16_t story_id = 0;         // not read
    std::uint16_t rank = 0;             // not read
    std::uint32_t follower_num = 0;     // not read
    std::uint16_t vocal_lv = 0;         // expected Vocal level
    std::uint16_t teamwork_lv = 0;      // expected Teamwork level
    std::uint16_t performance_lv = 0;   // expected Performance level
    std::uint16_t mental_lv = 0;        // expected Mental level
    std::uint16_t intelligence_lv = 0;  // expected Intelligence level

    static LiveConditionsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 live_id, 2 story_id, 3 rank, 4 follower_num, 5 vocal_lv, 6 teamwork_lv, 7
    // performance_lv, 8 mental_lv, 9 intelligence_lv.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(LiveConditionsMasterData::Data);

class LiveConditionsMaster : public Master<LiveConditionsMaster, LiveConditionsMasterData> {
public:
    static constexpr const char* fileName = "mst_live_conditions";
    const std::string masterPath;  // "/DataMaster/mst_live_conditions"

    LiveConditionsMaster();
};
extern template class Master<LiveConditionsMaster, LiveConditionsMasterData>;
