#pragma once
// TrainingsMaster: one row per training (mini-game): its name, its scene and the status it raises.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "master/Master.h"

struct TrainingsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string training_name;
        std::string training_kana;
        std::string asset_name;
        std::string scene_name;
        std::int32_t status_type = 0;
        std::int32_t add_fanrank_point = 0;
        std::int32_t add_follower_num = 0;
        std::string start_at;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string TrainingName;                  // display name
    std::string TrainingKana;                  // not read
    std::string AssetName;                     // the scene group's name and the level asset address
    std::string SceneName;                     // addressable scene key of the mini-game
    std::uint8_t StatusType = 0;               // the status it raises, a TN::Data::StatusType value
    std::uint16_t AddFanrankPoint = 0;         // not read
    std::uint16_t AddFollowerNum = 0;          // not read
    std::optional<engine::DateTime> Start_At;  // not read

    static TrainingsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 TrainingName, 2 TrainingKana, 3 AssetName, 4 SceneName, 5 StatusType, 6
    // AddFanrankPoint, 7 AddFollowerNum.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(TrainingsMasterData::Data);

class TrainingsMaster : public Master<TrainingsMaster, TrainingsMasterData> {
public:
    static constexpr const char* fileName = "mst_trainings";
    const std::string masterPath;  // "/DataMaster/mst_trainings"

    TrainingsMaster();
};
extern template class Master<TrainingsMaster, TrainingsMasterData>;
