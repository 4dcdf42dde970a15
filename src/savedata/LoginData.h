#pragma once
// The device identity: the GUID the client made at registration or takeover
// (kept in its 36-character hyphenated form) and the user ID the server gave.

#include <string>

#include "engine/json/Json.h"
#include "engine/text/Guid.h"
#include "savedata/VersionedFile.h"

namespace TN::Network {

class LoginData {
public:
    std::string uuid;     // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case
    std::string loginId;  // the user ID, also the player ID shown and the "X-LOGIN-ID" header

    LoginData() = default;
    LoginData(const engine::Guid& guid, std::string loginId);

    // The uuid read as a GUID; the empty GUID when it is empty or does not read as one.
    engine::Guid Guid() const;
    // A uuid that reads as a GUID other than the empty one.
    bool IsValid() const;
};
TN_JSON_DECLARE(LoginData);

}  // namespace TN::Network

namespace TN::Data {

// The saved login identity.
class LoginSaveData : public Utilities::VersionedFile {
public:
    TN::Network::LoginData loginData;

    LoginSaveData() = default;
    explicit LoginSaveData(TN::Network::LoginData data) : loginData(std::move(data)) {}
};
TN_JSON_DECLARE(LoginSaveData);

// The migration chain of the login record: no steps yet.
class LoginSaveDataUpdater : public Utilities::VersionedFileUpdater<LoginSaveData> {
public:
    LoginSaveDataUpdater() { SetupUpdateFunctions(); }
    void SetupUpdateFunctions() { updateActions.clear(); }
};

}  // namespace TN::Data
