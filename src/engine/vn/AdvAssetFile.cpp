/*
 * Loads scenario files once per path and drops them with their last user. Load and Download find
 * or make the file, record the user and, where needed, spawn RunLoad, which runs the LoadAsync
 * passes and notes a failure. The last Unuse calls Forget, which unloads and destroys the file.
 * While loading_ is set the running task holds a raw pointer, so Forget leaves the file alone and
 * RunLoad calls it at the end if no user is left.
 */
#include "engine/vn/AdvAssetFile.h"

#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace engine::vn {
namespace {

template <typename T>
Task<bool> LoadFromStore(std::string key, assets::AssetHandle<T>& out)
{
    auto& store = assets::AssetStore::Shared();
    // Set before the wait and kept on failure too, so the caller gets a handle to release either
    // way.
    out = store.LoadAssetAsync<T>(key);
    // The store ends every operation: loads of shipped files at once, remote
    // ones within its download bounds.
    auto handle = out;
    auto wait = WaitUntil([handle] { return handle.IsDone(); });
    co_await wait;
    co_return out.Status() == assets::OperationStatus::Succeeded;
}

}  // namespace

AdvAssetFile::AdvAssetFile(AdvAssetFileManager& manager, AdvAssetFileInfo fileInfo, AdvSettingData settingData)
    : manager_(manager), fileInfo_(std::move(fileInfo)), settingData_(settingData)
{
}

AdvAssetFile::~AdvAssetFile() { assets::AssetStore::Shared().Release(storeHandle_); }

void AdvAssetFile::Unuse(const void* user)
{
    if (users_.erase(user) == 0) return;
    // Forget may destroy this object, so nothing may touch a member after the call. A user who
    // called Use twice is in the set once and leaves with one Unuse.
    if (users_.empty()) manager_.Forget(*this);
}

bool AdvAssetFile::CheckCacheOrLocal() { return false; }

Task<void> AdvAssetFile::LoadAsync(OnComplete onComplete, OnFailed onFailed)
{
    auto& store = assets::AssetStore::Shared();
    if (priority_ == AdvAssetFilePriority::DownloadOnly) {
        auto handle = store.DownloadDependenciesAsync(FileName());
        auto wait = WaitUntil([handle] { return handle.IsDone(); });
        co_await wait;
        bool ok = handle.Status() == assets::OperationStatus::Succeeded;
        // The status is read first, then the handle goes back: a download fills no content slot
        // and leaves isLoadEnd_ as it was.
        store.Release(handle);
        if (ok) {
            onComplete(*this);
        } else {
            onFailed(*this);
        }
        co_return;
    }
    // A failed attempt leaves its handle here; it is given back before the retry overwrites it.
    store.Release(storeHandle_);
    storeHandle_ = {};
    bool ok = false;
    switch (FileType()) {
    case AdvAssetFileType::Text: {
        assets::AssetHandle<assets::TextAsset> h;
        ok = co_await LoadFromStore(FileName(), h);
        if (ok) text_ = h.Result();
        storeHandle_ = h;
        break;
    }
    case AdvAssetFileType::Texture: {
        assets::AssetHandle<ui::Sprite> h;
        ok = co_await LoadFromStore(FileName(), h);
        if (ok) texture_ = h.Result();
        storeHandle_ = h;
        break;
    }
    case AdvAssetFileType::Sound: {
        assets::AssetHandle<audio::AudioClip> h;
        ok = co_await LoadFromStore(FileName(), h);
        if (ok) sound_ = h.Result();
        storeHandle_ = h;
        break;
    }
    case AdvAssetFileType::Object: {
        assets::AssetHandle<assets::TemplateReference> h;
        ok = co_await LoadFromStore(FileName(), h);
        if (ok) object_ = h.Result();
        storeHandle_ = h;
        break;
    }
    case AdvAssetFileType::Unknown:
        break;
    }
    if (ok) {
        // RunLoad records only failures, so an override of LoadAsync has to set this flag itself.
        isLoadEnd_ = true;
        onComplete(*this);
    } else {
        onFailed(*this);
    }
}

void AdvAssetFile::Unload()
{
    assets::AssetStore::Shared().Release(storeHandle_);
    storeHandle_ = {};
    text_.reset();
    texture_.reset();
    sound_.reset();
    object_.reset();
    isLoadEnd_ = false;
}

/* THE MANAGER */

AdvAssetFile* AdvAssetFileManager::Make(const std::string& path, AdvAssetFileType type, AdvSettingData settingData)
{
    // The first request decides type and settings; later ones for the path get the file as it is.
    if (auto* existing = Find(path)) return existing;
    AdvAssetFileInfo info{path, type};
    std::unique_ptr<AdvAssetFile> file;
    findAsset_.Invoke(*this, info, settingData, file);
    if (!file) file = std::make_unique<AdvAssetFile>(*this, info, settingData);
    auto* raw = file.get();
    files_.emplace(path, std::move(file));
    return raw;
}

AdvAssetFile* AdvAssetFileManager::Load(const std::string& path, const void* user, AdvAssetFileType type,
                                        AdvSettingData settingData)
{
    AdvAssetFile* file = Make(path, type, settingData);
    // Recorded before the load starts, because RunLoad forgets a file that has no user when it
    // ends.
    file->Use(user);
    if (file->loading_) {
        file->wantLoad_ = true;
    } else if (!file->isLoadEnd_) {
        if (file->CheckCacheOrLocal()) {
            file->isLoadEnd_ = true;
        } else {
            StartLoad(*file, AdvAssetFilePriority::Normal);
        }
    }
    return file;
}

AdvAssetFile* AdvAssetFileManager::Download(const std::string& path, const void* user, AdvAssetFileType type,
                                            AdvSettingData settingData)
{
    AdvAssetFile* file = Make(path, type, settingData);
    file->Use(user);
    if (!file->isLoadEnd_ && !file->loading_) StartLoad(*file, AdvAssetFilePriority::DownloadOnly);
    return file;
}

void AdvAssetFileManager::StartLoad(AdvAssetFile& file, AdvAssetFilePriority priority)
{
    // Set before the spawn, so a second request joins this load and a waiter no longer sees the
    // old failure.
    file.loading_ = true;
    file.loadFailed_ = false;
    file.loadError_.clear();
    Spawn(RunLoad(&file, priority));
}

Task<void> AdvAssetFileManager::RunLoad(AdvAssetFile* file, AdvAssetFilePriority priority)
{
    // Under Server a normal load gives DownloadOnly, then Normal; under Local just Normal. A
    // download gives just DownloadOnly.
    std::vector<AdvAssetFilePriority> passes;
    if (priority == AdvAssetFilePriority::Normal && loadType_ == AdvAssetFileLoadType::Server)
        passes.push_back(AdvAssetFilePriority::DownloadOnly);
    passes.push_back(priority);
    file->wantLoad_ = priority == AdvAssetFilePriority::Normal;
    // Indexed because the body can append a pass, which could invalidate the iterators of a range
    // loop.
    for (size_t i = 0; i < passes.size(); ++i) {
        auto pass = passes[i];
        // The first callback wins; 0 means that neither was called. The lambdas refer to this
        // local, which outlives the awaited routine.
        int outcome = 0;  // 1 complete, 2 failed
        file->SetPriority(pass);
        auto routine = file->LoadAsync([&outcome](AdvAssetFile&) { outcome = outcome ? outcome : 1; },
                                       [&outcome](AdvAssetFile&) { outcome = outcome ? outcome : 2; });
        co_await routine;
        file->SetPriority(AdvAssetFilePriority::Normal);
        if (outcome != 1) {
            file->loadFailed_ = true;
            file->loadError_ = outcome == 2 ? "the load failed"
                                            : "no load routine serves a file of this type";
            Log::Error("scenario file {}: {}", file->FileName(), file->loadError_);
            // A failed download pass ends the whole load; no normal pass follows.
            break;
        }
        // A load asked for while only downloading follows the download.
        if (i + 1 == passes.size() && file->wantLoad_ && !file->isLoadEnd_ && pass == AdvAssetFilePriority::DownloadOnly)
            passes.push_back(AdvAssetFilePriority::Normal);
    }
    file->wantLoad_ = false;
    file->loading_ = false;
    // A file whose last user left while it loaded is given up now.
    if (file->users_.empty()) Forget(*file);
}

void AdvAssetFileManager::Forget(AdvAssetFile& file)
{
    if (file.loading_) return;  // RunLoad gives it up when it ends
    auto it = files_.find(file.FileName());
    // Looked up by FileName while Make stores by the requested path, so a file from a hook must
    // carry that same path.
    if (it == files_.end() || it->second.get() != &file) return;
    // Out of the map before Unload, so Find no longer returns it; destroyed when owned goes out of
    // scope.
    auto owned = std::move(it->second);
    files_.erase(it);
    owned->Unload();
}

AdvAssetFile* AdvAssetFileManager::Find(std::string_view path) const
{
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second.get();
}

std::vector<AdvAssetFile*> AdvAssetFileManager::AllFilesInUse() const
{
    std::vector<AdvAssetFile*> out;
    for (const auto& [path, file] : files_)
        if (file->UserCount() > 0) out.push_back(file.get());
    return out;
}

void AdvAssetFileManager::UnuseAll(const void* user)
{
    // Collected first: Unuse can erase from files_ and would break the loop over it.
    std::vector<AdvAssetFile*> used;
    for (const auto& [path, file] : files_)
        if (file->IsUsedBy(user)) used.push_back(file.get());
    for (auto* f : used) f->Unuse(user);
}

void AdvAssetFileManager::OnDestroy()
{
    // Load tasks hold raw file pointers, so they must end before the files are destroyed.
    Tasks().CancelAll();
    for (auto& [path, file] : files_) file->Unload();
    files_.clear();
}

std::string JoinAssetPath(std::string_view root, std::string_view path)
{
    std::string out;
    if (root.empty()) {
        out = path;
    } else if (path.empty()) {
        out = root;
    } else {
        out = root;
        // Example: "Story\" and "/Main" both bring a separator, so one goes and "Story/Main"
        // remains.
        bool rootSlash = out.back() == '/' || out.back() == '\\';
        bool pathSlash = path.front() == '/' || path.front() == '\\';
        if (rootSlash && pathSlash) {
            out.pop_back();
        } else if (!rootSlash && !pathSlash) {
            out += '/';
        }
        out += path;
    }
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace engine::vn
