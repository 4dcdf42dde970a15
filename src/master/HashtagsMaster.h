#pragma once
// HashtagsMaster: the names of the hashtags by which the room's edit screen filters items; the panel shows
// "#" + name for each id the server lists, in the server's order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct HashtagsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string name;
        std::string name_kana;
        std::int32_t order = 0;
    };

    // The id is kept in the signed field id; Id reads and writes the same 32 bits.
    std::uint32_t Id() const { return static_cast<std::uint32_t>(id); }
    void SetId(std::uint32_t value) { id = static_cast<std::int32_t>(value); }
    std::int32_t id = 0;     // the hashtag id
    std::string name;        // the name shown after "#"
    std::string name_kana;   // not read
    std::int32_t order = 0;  // not read

    static HashtagsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 id (an unsigned number, the same 32 bits), 1 name, 2 name_kana, 3 order.
    void Mapping(const std::vector<std::string>& data);
};
TN_JSON_DECLARE(HashtagsMasterData::Data);

class HashtagsMaster : public Master<HashtagsMaster, HashtagsMasterData> {
public:
    static constexpr const char* fileName = "mst_hashtags";
    const std::string masterPath;  // "/DataMaster/mst_hashtags"

    HashtagsMaster();
};
extern template class Master<HashtagsMaster, HashtagsMasterData>;
