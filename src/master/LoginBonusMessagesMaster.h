#pragma once
// LoginBonusMessagesMaster: the lines a cat says when a login bonus is presented. The login bonus scene takes
// the first
// row whose Id equals the answer's messageId.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct LoginBonusMessagesMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t bonus_id = 0;
        std::int32_t cat_id = 0;
        std::string text;
        std::string voice_id;
        std::string start_time;
        std::string finish_time;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint32_t bonus_id = 0;  // not read
    std::uint8_t cat_id = 0;     // the cat who speaks, a TN::Data::CatId code
    std::string text;            // the balloon text
    std::string voice_id;        // the voice clip, at "Assets/Sounds/VOICE/" + voice_id
    std::string start_time;      // kept as text, never parsed
    std::string finish_time;     // kept as text, never parsed

    static LoginBonusMessagesMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 bonus_id, 2 cat_id, 3 text, 4 voice_id.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(LoginBonusMessagesMasterData::Data);

class LoginBonusMessagesMaster : public Master<LoginBonusMessagesMaster, LoginBonusMessagesMasterData> {
public:
    static constexpr const char* fileName = "mst_login_bonus_messages";
    const std::string masterPath;  // "/DataMaster/mst_login_bonus_messages"

    LoginBonusMessagesMaster();
};
extern template class Master<LoginBonusMessagesMaster, LoginBonusMessagesMasterData>;
