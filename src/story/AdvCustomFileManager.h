#pragma once
// Story files by address: AdvCustomFileManager makes the scenario engine
// create every file as an AdvCustomFile, which loads its content from the
// asset store at the address rootAddress + file name. So all story content
// comes from the asset catalogue, as the rest of the game's does.
//
//   auto* custom = engineObject->AddComponent<AdvCustomFileManager>();   // beside the engine's file manager
//   custom->rootAddress = "";                                           // addresses are the engine's paths

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/vn/AdvAssetFile.h"

class AdvCustomFileManager : public engine::Component {
public:
    std::string rootAddress;  // prefix of every address; a folder ends with "/"
    const std::string& RootAddress() const { return rootAddress; }

    // The find-asset hook: always a new AdvCustomFile.
    static void FindAsset(engine::vn::AdvAssetFileManager& manager, const engine::vn::AdvAssetFileInfo& fileInfo,
                          const engine::vn::AdvSettingData& settingData,
                          std::unique_ptr<engine::vn::AdvAssetFile>& asset);

protected:
    void Awake() override;
};

class AdvCustomFile : public engine::vn::AdvAssetFile {
public:
    AdvCustomFile(engine::vn::AdvAssetFileManager& manager, const engine::vn::AdvAssetFileInfo& fileInfo,
                  const engine::vn::AdvSettingData& settingData);

    AdvCustomFileManager* CustomFileManager() const { return customFileManager_.Get(); }
    void SetCustomFileManager(AdvCustomFileManager* manager) { customFileManager_ = engine::Ref<AdvCustomFileManager>(manager); }

    // rootAddress + the file name, joined without a separator.
    std::string GetAdress() const;

    bool CheckCacheOrLocal() override { return false; }
    engine::Task<void> LoadAsync(OnComplete onComplete, OnFailed onFailed) override;
    void Unload() override;

    engine::Task<void> DownLoadAsync(OnComplete onComplete, OnFailed onFailed);
    engine::Task<void> LoadAsyncNormal(OnComplete onComplete, OnFailed onFailed);
    template <typename T>
    engine::Task<void> LoadAsyncNormalSub(std::function<void(typename engine::assets::detail::AssetOf<T>::Ptr)> onComplete,
                                          OnFailed onFailed);

private:
    engine::Ref<AdvCustomFileManager> customFileManager_;
};
