// Fuzz target of the reply decoder: whatever the server's reply body holds,
// deciphering it and reading it into a response record neither crashes nor
// hangs; a failure is a ServerError or a JsonError, and a record that was read
// writes out to JSON that reads back to the same JSON.
//
// The first byte picks the record (byte / 2, over the twenty-eight response
// types) and what the rest is:
//   even  the raw reply body, as it comes off the wire
//   odd   the plain text of the reply (enciphered here first, so the reader is reached)

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Json.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "server/Server.h"
#include "server/bodies/Bodies.h"
#include "support/FuzzTarget.h"

namespace {

using namespace TN::Network;

using Responses = std::tuple<
    VersionUrlResponseBody, RegistResponseBody, LoginResponseBody, UserEditResponseBody,
    MasterShareVersionResponseBody, LinkSettingResponseBody, LinkProcessingResponseBody, HomeResponseBody,
    TutorialUpdateResponseBody, PresentListResponseBody, PresentReceiveResponseBody,
    RecommendedTrainingsResponseBody, TrainingResultResponseBody, ShopListResponseBody, ShopPackListResponseBody,
    ShopBuyPackResponseBody, ShopBuyItemIteriorResponseBody, ItemListUsesResponseBody,
    ItemListInteriorsResponseBody, PresentItemResponseBody, LiveListResponseBody, LiveResultResponseBody,
    MissionListResponseBody, MissionRewardResponseBody, RoomSettingResponseBody, InteriorPlacementResponseBody,
    StoryEventDecisionResponseBody, StoryDoneResponseBody>;

using tn_fuzz::Require;

struct FuzzWorld {
    FuzzWorld() { tn_fuzz::QuietLog(); }
    std::shared_ptr<const LookupTable> table = tn_fuzz::FixedLookupTable();
};

template <typename T>
void Decode(const std::string& body)
{
    std::optional<T> record;
    try {
        record = Server::ReadReply<T>(Server::DecipherReply(body));
    } catch (const ServerError& e) {
        Require(e.GetKind() == ServerError::Kind::Cipher);
        return;
    } catch (const engine::json::JsonError&) {
        return;
    }
    if (!record) return;
    // What was read writes out, and that reads back to itself.
    std::string once = engine::json::ToJsonText(*record);
    std::string twice = engine::json::ToJsonText(engine::json::FromJsonText<T>(once));
    Require(once == twice);
}

template <std::size_t... I>
void DecodeAs(std::size_t which, const std::string& body, std::index_sequence<I...>)
{
    ((which == I ? Decode<std::tuple_element_t<I, Responses>>(body) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorld world;
    if (size == 0) return 0;
    LookupTable::Install(world.table);
    Server::DecFunction = [](const std::string& s) { return Encryptor::DecryptServerString(s); };

    const bool plain = data[0] % 2 == 1;
    const std::size_t which = (data[0] / 2) % std::tuple_size_v<Responses>;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string body = rest;
    if (plain) {
        body = Encryptor::EncryptServerString(rest);
        // The cipher gives back what went in (a leading byte-order mark aside).
        if (!rest.starts_with("\xEF\xBB\xBF")) Require(Server::DecipherReply(body) == rest);
    }
    DecodeAs(which, body, std::make_index_sequence<std::tuple_size_v<Responses>>{});

    Server::DecFunction = nullptr;
    LookupTable::Install(nullptr);
    return 0;
}
