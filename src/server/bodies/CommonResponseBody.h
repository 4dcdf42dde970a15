#pragma once
// The base of every response of the game server, the server's result code and
// the client's reading of it.
//
// A response's JSON is {"error":{"code":…,"message":…},"sceneCode":…,"param":{…}}.
// The client overwrites `sceneCode` from `error.code` when the response
// arrives; what the server sent under that key does not count.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace TN::Network {

// The outcome of every server call and of the flows built on them.
enum class SceneResultCode : std::int32_t {
    Error = 0,          // a response the client made itself (never mapped)
    Success = 1,
    Failed = 2,
    ReturnToTitle = 3,
};

// The server's result: 200 is success.
struct ResultCode {
    int code = 0;
    std::string message;  // for the player, shown as it came
};
TN_JSON_DECLARE(ResultCode);

// Each response type derives from this and adds one field `param` of its own
// nested `Body` record. A response made by the client has code 0, no message,
// `sceneCode` Error and a `param` of zeros.
class CommonResponseBody {
public:
    static constexpr int successCode = 200;

    ResultCode error;
    SceneResultCode sceneCode = SceneResultCode::Error;

    bool IsSuccess() const { return error.code == successCode; }

protected:
    CommonResponseBody() = default;
};
TN_JSON_DECLARE(CommonResponseBody);

}  // namespace TN::Network
