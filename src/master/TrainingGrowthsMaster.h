#pragma once
// TrainingGrowthsMaster: growth rows per training; loaded, read by no screen (the server's result carries the
// growth).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct TrainingGrowthsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t training_id = 0;
        std::int32_t success_type = 0;
        std::int32_t threshold = 0;
        std::int32_t up_value = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint32_t training_id = 0;  // the training (TrainingsMasterData Id)
    std::uint8_t success_type = 0;  // not read
    std::uint8_t threshold = 0;     // not read
    std::uint8_t up_value = 0;      // not read

    static TrainingGrowthsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 training_id, 2 success_type, 3 threshold, 4 up_value.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(TrainingGrowthsMasterData::Data);

class TrainingGrowthsMaster : public Master<TrainingGrowthsMaster, TrainingGrowthsMasterData> {
public:
    static constexpr const char* fileName = "mst_training_growths";
    const std::string masterPath;  // "/DataMaster/mst_training_growths"

    TrainingGrowthsMaster();
};
extern template class Master<TrainingGrowthsMaster, TrainingGrowthsMasterData>;
