#pragma once
// PresentBoxMessagesMaster: the texts the present box shows beside each present, by the present's messageId.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct PresentBoxMessagesMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string message;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string Message;  // the present's description

    static PresentBoxMessagesMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Message.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(PresentBoxMessagesMasterData::Data);

class PresentBoxMessagesMaster : public Master<PresentBoxMessagesMaster, PresentBoxMessagesMasterData> {
public:
    static constexpr const char* fileName = "mst_presentbox_messages";
    const std::string masterPath;  // "/DataMaster/mst_presentbox_messages"

    PresentBoxMessagesMaster();
};
extern template class Master<PresentBoxMessagesMaster, PresentBoxMessagesMasterData>;
