#pragma once
// RegistFlow: creates a new account with "regist" and saves the new login
// identity in the login save file.
//
//   RegistFlow flow;
//   auto result = co_await flow.Execute("なまえ", 13, {2000, 4});
//   if (result.sceneResult == TN::Network::SceneResultCode::Success) { … result.loginData … }
//
// The device gets a new random GUID; the server receives it in its 32-digit
// form, the save file keeps it hyphenated with the server's user ID. A
// failed "regist" writes nothing and gives its code. When the identity
// cannot be saved, the result is Error with the identity kept in loginData;
// the login save file keeps it in memory for the run and writes it again at
// the next read (SaveDataLoaders.h), so the account is not lost.

#include "engine/tasks/Task.h"
#include "savedata/LoginData.h"
#include "server/bodies/AccountBodies.h"
#include "server/bodies/SharedRecords.h"

class RegistFlow {
public:
    struct RegistResult {
        TN::Network::SceneResultCode sceneResult = TN::Network::SceneResultCode::Error;
        TN::Network::LoginData loginData;  // empty unless the account was made
    };

    engine::Task<RegistResult> Execute(std::string name, int cityId, TN::Network::Birth birth);
    // The profile screen's form: the birth as its year and month.
    engine::Task<RegistResult> Execute(std::string userName, int cityId, int year, int month)
    {
        return Execute(std::move(userName), cityId, TN::Network::Birth{year, month});
    }

    // A new generation of the login save file. Throws when it cannot be written.
    static void SaveLoginData(const TN::Data::LoginSaveData& loginData);
    // As SaveLoginData; a failure is logged and gives false.
    static bool TrySaveLoginData(const TN::Data::LoginSaveData& loginData);
};
