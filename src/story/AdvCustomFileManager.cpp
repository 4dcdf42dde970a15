/*
 * Makes the scenario engine's files load from the shared AssetStore. A hook added in Awake creates
 * the file objects, and LoadAsync takes one of two paths by priority: a download that fetches
 * content without keeping it, or a load that keeps the store's handle and fills the slot for the
 * file's type. Both paths report through onComplete or onFailed once the store is done. Unload
 * then gives a loaded asset back.
 */
#include "story/AdvCustomFileManager.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

using engine::assets::AssetStore;
using engine::assets::OperationStatus;
using engine::vn::AdvAssetFileType;

void AdvCustomFileManager::Awake()
{
    // The lookup is on this same object, so the engine's file manager has to be there before Awake
    // runs; otherwise the hook is not added and only the logged error tells of it.
    if (auto* files = GetComponent<engine::vn::AdvAssetFileManager>()) {
        files->FindAssetCallbacks().Add(&AdvCustomFileManager::FindAsset);
    } else {
        engine::Log::Error("AdvCustomFileManager: no asset-file manager on {}", Owner()->Name());
    }
}

void AdvCustomFileManager::FindAsset(engine::vn::AdvAssetFileManager& manager,
                                     const engine::vn::AdvAssetFileInfo& fileInfo,
                                     const engine::vn::AdvSettingData& settingData,
                                     std::unique_ptr<engine::vn::AdvAssetFile>& asset)
{
    asset = std::make_unique<AdvCustomFile>(manager, fileInfo, settingData);
}

AdvCustomFile::AdvCustomFile(engine::vn::AdvAssetFileManager& manager, const engine::vn::AdvAssetFileInfo& fileInfo,
                             const engine::vn::AdvSettingData& settingData)
    : AdvAssetFile(manager, fileInfo, settingData)
{
    // The manager is looked up when the file is created; if the object has none, GetAdress falls
    // back to an empty prefix.
    SetCustomFileManager(manager.GetComponent<AdvCustomFileManager>());
}

std::string AdvCustomFile::GetAdress() const
{
    auto* custom = CustomFileManager();
    // With the root "Story/" and the file "a/b" this gives "Story/a/b"; with "Story" it would give
    // "Storya/b".
    return (custom ? custom->RootAddress() : std::string()) + FileName();
}

engine::Task<void> AdvCustomFile::LoadAsync(OnComplete onComplete, OnFailed onFailed)
{
    // (The routines are named before they are awaited: GCC 12 may destroy
    // temporaries of a co_await expression twice.)
    auto routine = Priority() == engine::vn::AdvAssetFilePriority::DownloadOnly
                       ? DownLoadAsync(std::move(onComplete), std::move(onFailed))
                       : LoadAsyncNormal(std::move(onComplete), std::move(onFailed));
    co_await routine;
}

engine::Task<void> AdvCustomFile::DownLoadAsync(OnComplete onComplete, OnFailed onFailed)
{
    const std::string address = GetAdress();
    engine::Log::Info("DownLoad {}", address);
    auto& store = AssetStore::Shared();
    auto handle = store.DownloadDependenciesAsync(address);
    // The predicate holds its own copy of the handle, as it is polled while this routine is
    // suspended.
    auto wait = engine::WaitUntil([handle] { return handle.IsDone(); });
    co_await wait;
    // The status is read while the handle is still held; the release comes before either callback,
    // so a download leaves nothing in StoreHandle.
    bool failed = handle.Status() == OperationStatus::Failed;
    store.Release(handle);
    if (failed) {
        onFailed(*this);
    } else {
        onComplete(*this);
    }
}

engine::Task<void> AdvCustomFile::LoadAsyncNormal(OnComplete onComplete, OnFailed onFailed)
{
    switch (FileType()) {
    case AdvAssetFileType::Text:
    {
        // The slot is filled before the caller's onComplete runs, so the callback already finds
        // the content; the cases below keep the same order.
        auto load = LoadAsyncNormalSub<engine::assets::TextAsset>(
            [this, onComplete](auto asset) { SetText(std::move(asset)); onComplete(*this); }, onFailed);
        co_await load;
        break;
    }
    case AdvAssetFileType::Texture:
    {
        auto load = LoadAsyncNormalSub<engine::ui::Sprite>(
            [this, onComplete](auto asset) { SetTexture(std::move(asset)); onComplete(*this); }, onFailed);
        co_await load;
        break;
    }
    case AdvAssetFileType::Sound:
    {
        auto load = LoadAsyncNormalSub<engine::audio::AudioClip>(
            [this, onComplete](auto asset) { SetSound(std::move(asset)); onComplete(*this); }, onFailed);
        co_await load;
        break;
    }
    case AdvAssetFileType::Object:
    {
        auto load = LoadAsyncNormalSub<engine::assets::TemplateReference>(
            [this, onComplete](auto asset) { SetObject(std::move(asset)); onComplete(*this); }, onFailed);
        co_await load;
        break;
    }
    case AdvAssetFileType::Unknown:
        // No load serves the type: report the failure, so that nobody waits on it.
        engine::Log::Error("AdvCustomFile: {} is of a type no load serves", GetAdress());
        onFailed(*this);
        break;
    }
}

template <typename T>
engine::Task<void> AdvCustomFile::LoadAsyncNormalSub(
    std::function<void(typename engine::assets::detail::AssetOf<T>::Ptr)> onComplete, OnFailed onFailed)
{
    const std::string address = GetAdress();
    engine::Log::Info("Load {}", address);
    auto& store = AssetStore::Shared();
    // A file keeps one handle at a time: loading again gives back the earlier one first, including
    // one left by a failed load.
    store.Release(StoreHandle());
    auto handle = store.LoadAssetAsync<T>(address);
    // Stored before the wait, so the handle can be reached through the file even while the load is
    // still running.
    StoreHandle() = handle;
    auto wait = engine::WaitUntil([handle] { return handle.IsDone(); });
    co_await wait;
    if (handle.Status() == OperationStatus::Failed) {
        onFailed(*this);
        co_return;
    }
    // Set before onComplete, so the callback sees a finished file; a failure returns above and
    // leaves the flag as it was.
    SetIsLoadEnd(true);
    onComplete(handle.Result());
}

void AdvCustomFile::Unload()
{
    switch (FileType()) {
    case AdvAssetFileType::Text:
    case AdvAssetFileType::Texture:
    case AdvAssetFileType::Sound:
    case AdvAssetFileType::Object:
        AdvAssetFile::Unload();  // gives the slot's asset back to the store once and clears it
        break;
    // This type never got a handle from the store, so there is just the flag to clear.
    case AdvAssetFileType::Unknown:
        SetIsLoadEnd(false);
        break;
    }
}
