/*
 * Loads the assets named by the training manifests and writes them into structs the caller owns.
 * Request methods check the catalogue, start a load and queue it with its output pointer; Wait
 * then waits for the whole batch, delivers what succeeded and keeps the handles. A bad key doesn't
 * stop the other requests: its error is stored and makes Wait fail. The order is therefore
 * requests, Wait, use, Release, and the output structs must stay at the same address until Wait
 * has returned.
 */
#include "training/TrainingAssets.h"

#include <functional>

#include "engine/json/JsonDefine.h"
#include "engine/tasks/Scheduler.h"

namespace TrainingAssets {

TN_JSON_DEFINE(SoundRef, clip, sourceType)
TN_JSON_DEFINE(HowToPlayRef, title, explanatoryImage, explanatoryText)
TN_JSON_DEFINE(CommonDataRef, version, bgm, levelFileData, background, howToPlays)
TN_JSON_DEFINE(CommonSoundRef, startSound, finishSound, tempoUpSound, countdownSound, greatSuccessSound)

namespace {

using engine::assets::AssetKind;
using engine::assets::AssetStore;

// The catalogue entry of a key of the wanted kind; the reason when there is none.
bool Locate(const std::string& key, AssetKind kind, std::string& error)
{
    const auto* entry = AssetStore::Shared().Locate(key);
    if (!entry) {
        error = "アセット " + key + " がカタログにありません";
        return false;
    }
    // A Data entry also passes where Bytes are wanted, but not the reverse: LoadDataText asks for
    // Data and rejects a Bytes entry.
    bool ok = entry->kind == kind || (kind == AssetKind::Bytes && entry->kind == AssetKind::Data);
    if (!ok) {
        error = "アセット " + key + " の種類が違います";
        return false;
    }
    return true;
}

}  // namespace

// One queued load. The deliver function hides the asset's type, so that Wait can treat clips,
// sprites and bytes alike.
struct AssetSet::Pending {
    engine::assets::OperationHandle handle;
    std::string key;
    std::function<void(const engine::assets::OperationHandle&)> deliver;
};

void AssetSet::Clip(const std::string& key, engine::audio::AudioClipPtr* out)
{
    // An empty key means the asset is optional: no error is stored and the output keeps its value.
    if (key.empty() || !out) return;
    std::string error;
    if (!Locate(key, AssetKind::Audio, error)) return errors_.push_back(error);
    auto handle = AssetStore::Shared().LoadAssetAsync<engine::audio::AudioClip>(key);
    pending_.push_back(std::make_shared<Pending>(Pending{handle, key, [out](const auto& h) {
        *out = engine::assets::AssetHandle<engine::audio::AudioClip>(h.Op()).Result();
    }}));
}

void AssetSet::Sound(const SoundRef& ref, SoundInfo* out)
{
    if (!out) return;
    // The source type is set at once, even if the clip is absent or fails to load later.
    out->sourceType = static_cast<SoundInfo::AudioSourceType>(ref.sourceType);
    Clip(ref.clip, &out->clip);
}

void AssetSet::Sprite(const std::string& key, std::shared_ptr<const engine::ui::Sprite>* out)
{
    if (key.empty() || !out) return;
    std::string error;
    if (!Locate(key, AssetKind::Sprite, error)) return errors_.push_back(error);
    auto handle = AssetStore::Shared().LoadAssetAsync<engine::ui::Sprite>(key);
    pending_.push_back(std::make_shared<Pending>(Pending{handle, key, [out](const auto& h) {
        *out = engine::assets::AssetHandle<engine::ui::Sprite>(h.Op()).Result();
    }}));
}

void AssetSet::Bytes(const std::string& key, std::shared_ptr<const std::vector<std::byte>>* out)
{
    if (key.empty() || !out) return;
    std::string error;
    if (!Locate(key, AssetKind::Bytes, error)) return errors_.push_back(error);
    auto handle = AssetStore::Shared().LoadAssetAsync<engine::assets::TextAsset>(key);
    pending_.push_back(std::make_shared<Pending>(Pending{handle, key, [out](const auto& h) {
        auto text = engine::assets::AssetHandle<engine::assets::TextAsset>(h.Op()).Result();
        if (!text) return;
        // The bytes are copied into a buffer of their own, which doesn't depend on the text asset
        // after Release.
        auto bytes = std::make_shared<std::vector<std::byte>>(text->text.size());
        for (size_t i = 0; i < text->text.size(); ++i) (*bytes)[i] = static_cast<std::byte>(text->text[i]);
        *out = std::move(bytes);
    }}));
}

// Starts no load: it only checks that the template exists and stores its key, so Wait has nothing
// to deliver for it and Release nothing to give back.
void AssetSet::Template(const std::string& key, engine::assets::TemplateReference* out)
{
    if (key.empty() || !out) return;
    std::string error;
    if (!Locate(key, AssetKind::Template, error)) return errors_.push_back(error);
    if (!engine::assets::ObjectTemplates::Shared().Contains(key))
        return errors_.push_back("テンプレート " + key + " がありません");
    out->key = key;
}

void AssetSet::CommonData(const CommonDataRef& ref, MiniGameCommonData* out)
{
    if (!out) return;
    out->version = ref.version;
    Clip(ref.bgm, &out->bgm);
    Bytes(ref.levelFileData, &out->levelFileData);
    Sprite(ref.background, &out->background);
    // Must come before the loop: Sprite queues pointers to these elements, and a later resize
    // could move them and leave the pointers dangling.
    out->howToPlays.resize(ref.howToPlays.size());
    for (size_t i = 0; i < ref.howToPlays.size(); ++i) {
        out->howToPlays[i].title = ref.howToPlays[i].title;
        out->howToPlays[i].explanatoryText = ref.howToPlays[i].explanatoryText;
        Sprite(ref.howToPlays[i].explanatoryImage, &out->howToPlays[i].explanatoryImage);
    }
}

engine::Task<bool> AssetSet::Wait(std::string* error)
{
    auto pending = pending_;  // this set may be moved while waiting
    // The loads are already running side by side, so waiting for them in turn takes about as long
    // as the slowest one.
    for (const auto& p : pending) {
        auto handle = p->handle;
        auto done = engine::WaitUntil([handle] { return handle.IsDone(); });
        co_await done;
    }
    // Catalogue errors come first in the list, so one of them is reported ahead of a load failure.
    std::vector<std::string> errors = errors_;
    for (const auto& p : pending) {
        // Successful loads are delivered even if others fail, so outputs may be partly filled when
        // Wait returns false.
        if (p->handle.Status() == engine::assets::OperationStatus::Succeeded) p->deliver(p->handle);
        else errors.push_back("アセット " + p->key + " を読み込めません: " + p->handle.Error());
        // Failed handles are kept too, since Release must return them to the store as well.
        handles_.push_back(p->handle);
    }
    pending_.clear();
    if (!errors.empty()) {
        if (error) *error = errors.front();
        co_return false;
    }
    co_return true;
}

void AssetSet::Release()
{
    auto& store = AssetStore::Shared();
    for (const auto& h : handles_) store.Release(h);
    // Covers loads that were requested but never went through Wait.
    for (const auto& p : pending_) store.Release(p->handle);
    handles_.clear();
    pending_.clear();
}

engine::Task<std::optional<std::string>> LoadDataText(std::string key, std::string* error)
{
    std::string why;
    if (!Locate(key, AssetKind::Data, why)) {
        if (error) *error = why;
        co_return std::nullopt;
    }
    auto& store = AssetStore::Shared();
    auto handle = store.LoadAssetAsync<engine::assets::TextAsset>(key);
    auto done = engine::WaitUntil([handle] { return handle.IsDone(); });
    co_await done;
    auto text = handle.Result();
    std::optional<std::string> out;
    // The text is copied out before the handle is released below, which happens on success and
    // failure alike.
    if (handle.Status() == engine::assets::OperationStatus::Succeeded && text) out = text->text;
    else if (error) *error = "アセット " + key + " を読み込めません: " + handle.Error();
    store.Release(handle);
    co_return out;
}

engine::Task<std::shared_ptr<LoadedCommonSound>> LoadCommonSound(std::string address, std::string* error)
{
    CommonSoundRef ref;
    if (!co_await LoadManifest(address, &ref, error)) co_return nullptr;
    // Created on the heap before the requests, so the output addresses queued below stay fixed
    // while this coroutine is suspended.
    auto loaded = std::make_shared<LoadedCommonSound>();
    loaded->assets.Sound(ref.startSound, &loaded->sound.startSound);
    loaded->assets.Sound(ref.finishSound, &loaded->sound.finishSound);
    loaded->assets.Sound(ref.tempoUpSound, &loaded->sound.tempoUpSound);
    loaded->assets.Sound(ref.countdownSound, &loaded->sound.countdownSound);
    loaded->assets.Sound(ref.greatSuccessSound, &loaded->sound.greatSuccessSound);
    if (!co_await loaded->assets.Wait(error)) {
        // The caller gets only a null pointer on failure, so the handles have to be given back
        // here.
        loaded->assets.Release();
        co_return nullptr;
    }
    co_return loaded;
}

}  // namespace TrainingAssets
