/*
 * Registers a new player under a GUID made on the device, then pairs that GUID with the login id
 * from the reply and saves both as the login data. A retry inside the request resends the same
 * body, so the GUID stays the same across attempts.
 */
#include "server/RegistFlow.h"

#include <exception>
#include <typeinfo>

#include "engine/platform/Log.h"
#include "savedata/SaveDataLoaders.h"
#include "server/Network.h"

using TN::Network::SceneResultCode;

engine::Task<RegistFlow::RegistResult> RegistFlow::Execute(std::string name, int cityId, TN::Network::Birth birth)
{
    RegistResult result;
    const auto guid = engine::Guid::NewGuid();
    auto response = co_await Network::RegistRequestAsync(TN::Network::RegistRequestBody(guid, name, cityId, birth));
    if (!response) {
        engine::Log::Error("{0}", "RegistFlow");
        engine::Log::Error("登録の応答がありません");
        co_return result;
    }
    result.sceneResult = response->sceneCode;
    if (response->IsSuccess()) {
        result.loginData = TN::Network::LoginData(guid, response->param.loginId);
        // If saving fails, the server's success code is replaced by Error, while loginData stays
        // filled in the result.
        if (!TrySaveLoginData(TN::Data::LoginSaveData(result.loginData))) result.sceneResult = SceneResultCode::Error;
    }
    co_return result;
}

void RegistFlow::SaveLoginData(const TN::Data::LoginSaveData& loginData)
{
    LoginSaveDataLoader loader;
    loader.Save(loginData);
}

// Turns an exception from the save into false.
bool RegistFlow::TrySaveLoginData(const TN::Data::LoginSaveData& loginData)
{
    try {
        SaveLoginData(loginData);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("ログイン情報を保存できません: {0}", e.what());
        return false;
    }
}
