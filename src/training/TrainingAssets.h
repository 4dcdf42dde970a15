#pragma once
// The data assets of the training screens and games. A data asset is a JSON
// record in the catalogue that names the other assets it is made of (clips,
// sprites, level bytes, object templates) by their catalogue keys; loading
// one loads them all through the store, never by a file path.
//
//   AssetSet set;
//   set.Clip(manifest.bgm, &level->bgm);          // empty key: nothing asked
//   set.Template(manifest.trainer, &level->trainer);
//   std::string error;
//   if (!co_await set.Wait(&error)) ...           // a key the catalogue lacks, a failed load
//   ...
//   set.Release();                                // when the owner goes
//
// The outputs are written when Wait finishes; they must outlive it.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/json/Json.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameRecords.h"

namespace TrainingAssets {

/* MANIFEST RECORDS (the JSON of the data assets) */

struct SoundRef {
    std::string clip;  // catalogue key of the clip; empty: no sound
    int sourceType = static_cast<int>(SoundInfo::AudioSourceType::AudioSourceName_SeGame);
};
TN_JSON_DECLARE(SoundRef);

struct HowToPlayRef {
    std::string title;
    std::string explanatoryImage;  // sprite key
    std::string explanatoryText;
};
TN_JSON_DECLARE(HowToPlayRef);

struct CommonDataRef {
    int version = 0;
    std::string bgm;            // clip key
    std::string levelFileData;  // bytes key
    std::string background;     // sprite key
    std::vector<HowToPlayRef> howToPlays;
};
TN_JSON_DECLARE(CommonDataRef);

struct CommonSoundRef {
    SoundRef startSound, finishSound, tempoUpSound, countdownSound, greatSuccessSound;
};
TN_JSON_DECLARE(CommonSoundRef);

/* LOADING */

class AssetSet {
public:
    AssetSet() = default;
    AssetSet(AssetSet&&) = default;
    AssetSet& operator=(AssetSet&&) = default;
    AssetSet(const AssetSet&) = delete;
    AssetSet& operator=(const AssetSet&) = delete;
    ~AssetSet() = default;  // the owner calls Release

    void Clip(const std::string& key, engine::audio::AudioClipPtr* out);
    void Sound(const SoundRef& ref, SoundInfo* out);
    void Sprite(const std::string& key, std::shared_ptr<const engine::ui::Sprite>* out);
    void Bytes(const std::string& key, std::shared_ptr<const std::vector<std::byte>>* out);
    // A template is code-registered; its key must also be in the catalogue.
    void Template(const std::string& key, engine::assets::TemplateReference* out);
    void CommonData(const CommonDataRef& ref, MiniGameCommonData* out);

    // Waits for every load (each bounded by the store); true when all
    // succeeded, else false with the first reason.
    engine::Task<bool> Wait(std::string* error);
    void Release();

private:
    struct Pending;
    std::vector<std::shared_ptr<Pending>> pending_;
    std::vector<std::string> errors_;
    std::vector<engine::assets::OperationHandle> handles_;
};

// Loads a data asset's JSON text by key into `record`; false with the reason
// when the key is unknown, the load fails or the JSON is not the record.
template <typename T>
engine::Task<bool> LoadManifest(std::string key, T* record, std::string* error);

// The text of a data asset; nullopt (with the reason) when it cannot be had.
engine::Task<std::optional<std::string>> LoadDataText(std::string key, std::string* error);

template <typename T>
engine::Task<bool> LoadManifest(std::string key, T* record, std::string* error)
{
    auto text = co_await LoadDataText(key, error);
    if (!text) co_return false;
    std::string why;
    auto parsed = engine::json::TryFromJsonText<T>(*text, &why);
    if (!parsed) {
        if (error) *error = key + ": " + why;
        co_return false;
    }
    *record = std::move(*parsed);
    co_return true;
}

// The common sound set "MiniGameCommonSound" with its clips.
struct LoadedCommonSound {
    MiniGameCommonSound sound;
    AssetSet assets;
};
engine::Task<std::shared_ptr<LoadedCommonSound>> LoadCommonSound(std::string address, std::string* error);

}  // namespace TrainingAssets
