#pragma once
// LoginBonusRewardsMaster: reward rows of the login bonuses; loaded, read by no screen (the login answer
// lists the rewards).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct LoginBonusRewardsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t bonus_id = 0;
        std::int32_t item_type = 0;
        std::int32_t item_id = 0;
        std::int32_t num = 0;
        std::int32_t ord = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint32_t bonus_id = 0;  // the login bonus
    std::uint8_t item_type = 0;  // a TN::Data::PresentItemType code
    std::uint32_t item_id = 0;   // the item of that kind
    std::uint32_t num = 0;       // how many
    std::uint32_t ord = 0;       // the day's position

    static LoginBonusRewardsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 bonus_id, 2 item_type, 3 item_id, 4 num, 5 ord.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(LoginBonusRewardsMasterData::Data);

class LoginBonusRewardsMaster : public Master<LoginBonusRewardsMaster, LoginBonusRewardsMasterData> {
public:
    static constexpr const char* fileName = "mst_login_bonus_rewards";
    const std::string masterPath;  // "/DataMaster/mst_login_bonus_rewards"

    LoginBonusRewardsMaster();
};
extern template class Master<LoginBonusRewardsMaster, LoginBonusRewardsMasterData>;
