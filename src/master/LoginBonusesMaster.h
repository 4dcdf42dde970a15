#pragma once
// LoginBonusesMaster: one row per login bonus; loaded, read by no screen (the login answer names the
// bonuses).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "master/Master.h"

struct LoginBonusesMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t type = 0;
        bool is_loop = false;
        std::string start_at;
        std::string finish_at;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint8_t type = 0;                     // not read
    bool is_loop = false;                      // not read
    std::string start_at;                      // the record's text, kept beside the date
    std::string finish_at;                     // the record's text, kept beside the date
    std::optional<engine::DateTime> StartAt;   // not read
    std::optional<engine::DateTime> FinishAt;  // not read

    static LoginBonusesMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 type, 2 is_loop, 3 StartAt, 4 FinishAt.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(LoginBonusesMasterData::Data);

class LoginBonusesMaster : public Master<LoginBonusesMaster, LoginBonusesMasterData> {
public:
    static constexpr const char* fileName = "mst_login_bonuses";
    const std::string masterPath;  // "/DataMaster/mst_login_bonuses"

    LoginBonusesMaster();
};
extern template class Master<LoginBonusesMaster, LoginBonusesMasterData>;
