/*
 * Lists the result fields that the other responses inherit through TN_JSON_DEFINE_DERIVED.
 */
#include "server/bodies/CommonResponseBody.h"

#include "engine/json/JsonDefine.h"

namespace TN::Network {

TN_JSON_DEFINE(ResultCode, code, message)
TN_JSON_DEFINE(CommonResponseBody, error, sceneCode)

}  // namespace TN::Network
