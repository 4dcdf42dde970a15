#pragma once
// MainStoryConditionsMaster: the quotas that lead from one main story to the next, in table order (the
// training screens
// take the first row the player has not met, else the last). The five levels stand in the order
// vocal, teamwork, performance, mental, intelligence, not in the order of TN::Data::StatusType.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct MainStoryConditionsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t story_id = 0;
        std::int32_t live_clear = 0;
        std::int32_t fanrank = 0;
        std::int32_t follower_num = 0;
        std::int32_t vocal_lv = 0;
        std::int32_t teamwork_lv = 0;
        std::int32_t performance_lv = 0;
        std::int32_t mental_lv = 0;
        std::int32_t intelligence_lv = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t story_id = 0;         // the main story the quota leads to (not read)
    std::uint16_t live_clear = 0;       // a song the player must have played; 0 for none
    std::uint16_t fanrank = 0;          // the fan rank to reach
    std::uint32_t follower_num = 0;     // the follower count to reach
    std::uint16_t vocal_lv = 0;         // the Vocal level to reach
    std::uint16_t teamwork_lv = 0;      // the Teamwork level to reach
    std::uint16_t performance_lv = 0;   // the Performance level to reach
    std::uint16_t mental_lv = 0;        // the Mental level to reach
    std::uint16_t intelligence_lv = 0;  // the Intelligence level to reach

    static MainStoryConditionsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 story_id, 2 live_clear, 3 fanrank, 4 follower_num, 5 vocal_lv, 6
    // teamwork_lv, 7 performance_lv, 8 mental_lv, 9 intelligence_lv.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(MainStoryConditionsMasterData::Data);

class MainStoryConditionsMaster : public Master<MainStoryConditionsMaster, MainStoryConditionsMasterData> {
public:
    static constexpr const char* fileName = "mst_main_story_conditions";
    const std::string masterPath;  // "/DataMaster/mst_main_story_conditions"

    MainStoryConditionsMaster();
};
extern template class Master<MainStoryConditionsMaster, MainStoryConditionsMasterData>;
