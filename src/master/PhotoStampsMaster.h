#pragma once
// PhotoStampsMaster: the photo stamps; loaded, read by no screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct PhotoStampsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string stamp_name;
        std::string stamp_kana;
        std::int32_t story_id = 0;
        std::int32_t fanrank = 0;
        std::int32_t follower_num = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string stamp_name;          // the name
    std::string stamp_kana;          // the name's reading in kana
    std::uint16_t story_id = 0;      // a story, by its name (not read)
    std::uint16_t fanrank = 0;       // a fan rank, by its name (not read)
    std::uint32_t follower_num = 0;  // a follower count, by its name (not read)

    static PhotoStampsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 stamp_name, 2 stamp_kana, 3 story_id, 4 fanrank, 5 follower_num.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(PhotoStampsMasterData::Data);

class PhotoStampsMaster : public Master<PhotoStampsMaster, PhotoStampsMasterData> {
public:
    static constexpr const char* fileName = "mst_photo_stamps";
    const std::string masterPath;  // "/DataMaster/mst_photo_stamps"

    PhotoStampsMaster();
};
extern template class Master<PhotoStampsMaster, PhotoStampsMasterData>;
