#pragma once
// InteriorHashtagsMaster: links of interior items to hashtags; loaded, read by no screen (the server lists an
// item's tags).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct InteriorHashtagsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t item_id = 0;
        std::int32_t hashtag_id = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint32_t item_id = 0;     // an InteriorItem Id
    std::uint32_t hashtag_id = 0;  // a HashtagsMasterData Id

    static InteriorHashtagsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 item_id, 2 hashtag_id.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(InteriorHashtagsMasterData::Data);

class InteriorHashtagsMaster : public Master<InteriorHashtagsMaster, InteriorHashtagsMasterData> {
public:
    static constexpr const char* fileName = "mst_interior_hashtags";
    const std::string masterPath;  // "/DataMaster/mst_interior_hashtags"

    InteriorHashtagsMaster();
};
extern template class Master<InteriorHashtagsMaster, InteriorHashtagsMasterData>;
