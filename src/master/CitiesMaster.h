#pragma once
// CitiesMaster: the cities (prefectures) a player picks as home city; the picker lists them in table order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct CitiesMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string name;
        std::string code;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string name;  // the city's name
    std::string code;  // a code of the city; kept, read by no screen

    static CitiesMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 name, 2 code.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(CitiesMasterData::Data);

class CitiesMaster : public Master<CitiesMaster, CitiesMasterData> {
public:
    static constexpr const char* fileName = "mst_cities";
    const std::string masterPath;  // "/DataMaster/mst_cities"

    CitiesMaster();
    // Loads the copy shipped in the built-in data folder (read like a cache file); no flow starts it.
    engine::Task<void> LoadFromStreamingAssets();
};
extern template class Master<CitiesMaster, CitiesMasterData>;
