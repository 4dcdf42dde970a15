#pragma once
// MissionsMaster: one row per mission: the points and text the mission window shows, and parameters kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "master/Master.h"

struct MissionsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t order = 0;
        std::int32_t mission_type = 0;
        std::int32_t gauge_type = 0;
        std::int32_t count_type = 0;
        std::int32_t count_condition = 0;
        std::int32_t mission_value = 0;
        std::int32_t gauge_point = 0;
        std::string description;
        std::string start_at;
        std::string finish_at;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t Order = 0;                   // not read
    std::uint8_t MissionType = 0;              // not read
    std::uint16_t GaugeType = 0;               // not read
    std::uint8_t CountType = 0;                // not read
    std::uint32_t CountCondition = 0;          // not read
    std::uint32_t MissionValue = 0;            // not read
    std::uint16_t GaugePoint = 0;              // the mission's points, shown as "{0}P"
    std::string Description;                   // the mission's text
    std::optional<engine::DateTime> StartAt;   // not read
    std::optional<engine::DateTime> FinishAt;  // not read

    static MissionsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Order, 2 MissionType, 3 GaugeType, 4 CountType, 5 CountCondition, 6
    // MissionValue, 7 GaugePoint, 8 Description, 9 StartAt, 10 FinishAt.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(MissionsMasterData::Data);

class MissionsMaster : public Master<MissionsMaster, MissionsMasterData> {
public:
    static constexpr const char* fileName = "mst_missions";
    const std::string masterPath;  // "/DataMaster/mst_missions"

    MissionsMaster();
};
extern template class Master<MissionsMaster, MissionsMasterData>;
