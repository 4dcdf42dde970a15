#pragma once
// The files of the scenario engine: every scenario file, picture, sound and
// object the engine needs is an AdvAssetFile made and kept by the
// AdvAssetFileManager, shared per path and counted per user.
//
//   AdvAssetFile* file = manager->Load("Story/Main001.chapter.asset", this);
//   co_await engine::WaitUntil([file] { return file->IsLoadEnd() || file->IsLoadFailed(); });
//   … file->Text() …
//   file->Unuse(this);        // the last user unloads it
//
// How a file is made: the find-asset hooks of the manager's custom-load
// manager are asked in order; the first that sets the file wins. Without one
// the manager makes a plain AdvAssetFile, which loads its path as a key of
// the asset store. A derived file overrides CheckCacheOrLocal, LoadAsync and
// Unload.
//
// Loading is a task the manager runs (one per file): LoadAsync calls exactly
// one of its two callbacks when it ends. The manager records the outcome, so
// a waiter sees IsLoadEnd or IsLoadFailed; a routine that ends calling
// neither is reported as a failure.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"

namespace engine::vn {

struct AdvCharacterSetting;
class AdvAssetFileManager;

enum class AdvAssetFileType {
    Text,     // scenario files
    Texture,  // pictures
    Sound,    // clips
    Object,   // object templates
    Unknown,  // anything else: no load routine serves it
};

enum class AdvAssetFilePriority {
    Normal,        // loaded for use
    DownloadOnly,  // only brought into the asset cache
};

enum class AdvAssetFileLoadType {
    Server,  // a load is preceded by a download-only pass
    Local,   // loaded as the store has it
};

// What the engine knows of a file when it asks for it.
struct AdvAssetFileInfo {
    std::string fileName;  // the path the engine asked for
    AdvAssetFileType fileType = AdvAssetFileType::Text;
};

// The settings row that asked for a file; a part may be null.
struct AdvSettingData {
    const AdvCharacterSetting* character = nullptr;
};

class AdvAssetFile {
public:
    using OnComplete = std::function<void(AdvAssetFile&)>;
    using OnFailed = std::function<void(AdvAssetFile&)>;

    AdvAssetFile(AdvAssetFileManager& manager, AdvAssetFileInfo fileInfo, AdvSettingData settingData);
    virtual ~AdvAssetFile();
    AdvAssetFile(const AdvAssetFile&) = delete;
    AdvAssetFile& operator=(const AdvAssetFile&) = delete;

    /* WHAT IT IS */
    AdvAssetFileManager& Manager() const { return manager_; }
    const AdvAssetFileInfo& FileInfo() const { return fileInfo_; }
    const std::string& FileName() const { return fileInfo_.fileName; }
    AdvAssetFileType FileType() const { return fileInfo_.fileType; }
    const AdvSettingData& SettingData() const { return settingData_; }
    AdvAssetFilePriority Priority() const { return priority_; }
    void SetPriority(AdvAssetFilePriority priority) { priority_ = priority; }

    /* STATE */
    // True between a successful normal load and Unload.
    bool IsLoadEnd() const { return isLoadEnd_; }
    void SetIsLoadEnd(bool value) { isLoadEnd_ = value; }
    // The last load or download failed (cleared when a new one starts).
    bool IsLoadFailed() const { return loadFailed_; }
    const std::string& LoadError() const { return loadError_; }

    /* CONTENT SLOTS */
    std::shared_ptr<const assets::TextAsset> Text() const { return text_; }
    std::shared_ptr<const ui::Sprite> Texture() const { return texture_; }
    audio::AudioClipPtr Sound() const { return sound_; }
    std::shared_ptr<const assets::TemplateReference> Object() const { return object_; }

    /* USERS */
    void Use(const void* user) { users_.insert(user); }
    // Drops the user; the last one unloads the file (the manager forgets it).
    void Unuse(const void* user);
    bool IsUsedBy(const void* user) const { return users_.count(user) != 0; }
    size_t UserCount() const { return users_.size(); }

    /* OVERRIDES */
    // True when the file needs no load (it is at hand already).
    virtual bool CheckCacheOrLocal();
    // The load routine: calls onComplete or onFailed once when it ends.
    virtual Task<void> LoadAsync(OnComplete onComplete, OnFailed onFailed);
    // Gives the content back; IsLoadEnd false afterwards.
    virtual void Unload();

protected:
    // The content slots, for derived files.
    void SetText(std::shared_ptr<const assets::TextAsset> v) { text_ = std::move(v); }
    void SetTexture(std::shared_ptr<const ui::Sprite> v) { texture_ = std::move(v); }
    void SetSound(audio::AudioClipPtr v) { sound_ = std::move(v); }
    void SetObject(std::shared_ptr<const assets::TemplateReference> v) { object_ = std::move(v); }
    // The asset store handle that backs the content (released by Unload).
    assets::OperationHandle& StoreHandle() { return storeHandle_; }

private:
    friend class AdvAssetFileManager;

    AdvAssetFileManager& manager_;
    AdvAssetFileInfo fileInfo_;
    AdvSettingData settingData_;
    AdvAssetFilePriority priority_ = AdvAssetFilePriority::Normal;
    bool isLoadEnd_ = false;
    bool loadFailed_ = false;
    bool loading_ = false;
    bool wantLoad_ = false;  // a normal load was asked for during a download-only pass
    std::string loadError_;
    std::set<const void*> users_;
    std::shared_ptr<const assets::TextAsset> text_;
    std::shared_ptr<const ui::Sprite> texture_;
    audio::AudioClipPtr sound_;
    std::shared_ptr<const assets::TemplateReference> object_;
    assets::OperationHandle storeHandle_;
};

class AdvAssetFileManager : public Component {
public:
    AdvAssetFileManager() = default;
    AdvAssetFileManager(const AdvAssetFileManager&) = delete;  // it owns its files
    AdvAssetFileManager& operator=(const AdvAssetFileManager&) = delete;

    // The hooks that make files, asked in order with (manager, fileInfo,
    // settingData, file): a hook sets file to the file to use (it may replace
    // what an earlier hook set) or leaves it.
    Event<AdvAssetFileManager&, const AdvAssetFileInfo&, const AdvSettingData&, std::unique_ptr<AdvAssetFile>&>&
    FindAssetCallbacks()
    {
        return findAsset_;
    }

    AdvAssetFileLoadType LoadType() const { return loadType_; }
    void SetLoadType(AdvAssetFileLoadType type) { loadType_ = type; }

    /* FILES */
    // The file of the path for the user, made and loaded when new; the same
    // path gives the same file. A file that failed before is loaded again.
    AdvAssetFile* Load(const std::string& path, const void* user, AdvAssetFileType type = AdvAssetFileType::Text,
                       AdvSettingData settingData = {});
    // Brings the path into the asset cache without loading it (download-only).
    AdvAssetFile* Download(const std::string& path, const void* user, AdvAssetFileType type = AdvAssetFileType::Text,
                           AdvSettingData settingData = {});
    AdvAssetFile* Find(std::string_view path) const;
    // The files that have a user.
    std::vector<AdvAssetFile*> AllFilesInUse() const;
    size_t FileCount() const { return files_.size(); }
    // Drops every user of every file (each unloads).
    void UnuseAll(const void* user);

protected:
    void OnDestroy() override;

private:
    friend class AdvAssetFile;
    AdvAssetFile* Make(const std::string& path, AdvAssetFileType type, AdvSettingData settingData);
    void StartLoad(AdvAssetFile& file, AdvAssetFilePriority priority);
    Task<void> RunLoad(AdvAssetFile* file, AdvAssetFilePriority priority);
    void Forget(AdvAssetFile& file);

    Event<AdvAssetFileManager&, const AdvAssetFileInfo&, const AdvSettingData&, std::unique_ptr<AdvAssetFile>&>
        findAsset_;
    AdvAssetFileLoadType loadType_ = AdvAssetFileLoadType::Server;
    std::map<std::string, std::unique_ptr<AdvAssetFile>, std::less<>> files_;
};

// Joins path parts with "/" (an empty part is skipped, no doubled "/"), then
// turns every backslash into "/".
std::string JoinAssetPath(std::string_view root, std::string_view path);

}  // namespace engine::vn
