#pragma once
// AssetStore: the addressable store. A catalogue lists what can be loaded:
// each entry has a key, labels, a kind, a byte size, a SHA-1 digest and a
// location. Loads go by key or by label and answer with a handle that is
// polled once per frame (done flag, status, completion 0..1) and released
// when no longer needed. The same load asked again hands out the operation
// already running or done; handles of one operation compare equal.
//
//   auto& store = engine::assets::AssetStore::Shared();
//   auto handle = store.LoadAssetAsync<engine::ui::Sprite>("Thumbs/item_1");
//   co_await engine::WaitUntil([&] { return handle.IsDone(); });
//   if (handle.Status() == engine::assets::OperationStatus::Succeeded) image->SetSprite(handle.Result());
//   store.Release(handle);
//
// Where content comes from:
//   - a location that is a relative name ("bundles/a.png") is read from the
//     content folder for a shipped catalogue, or fetched below the catalogue's
//     own address for a remote one;
//   - a location that is an absolute address must be http(s).
// Keys and locations never become file paths of their own: a relative name
// is checked (no "..", no absolute path, no NUL or backslash), and a
// downloaded file is stored in the asset cache under its digest, after its
// size and digest were checked against the entry. Every load of a cached
// file checks them again.
//
// The asset cache keeps a download as it came ("<digest>") or compressed
// with zlib ("<digest>.z"), as the compression setting says when it is
// stored; loads read either form. The store resolves the cache's folder from
// the application once and keeps it: InitializeAsync resolves it (and makes
// the folder), ClearRuntimePropertyValues forgets it, as a download screen
// does before it loads a catalogue.
//
// Kinds: sprite (PNG), audio (WAV, Ogg), text, bytes, data (JSON text,
// checked to parse), template (an object template of ObjectTemplates; it has
// no file and is made by InstantiateAsync, or loaded as a TemplateReference
// that instantiates copies), scene (a scene registered with the scene manager
// under the entry's key; it has no file and is loaded by LoadSceneAsync).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Scene;
class SceneObject;
}

namespace engine::assets {

struct Source;
enum class AssetKind { Sprite, Audio, Text, Bytes, Data, Template, Scene };
// Kinds made from code (templates, scenes): their entries name no file.
constexpr bool HasFile(AssetKind kind) { return kind != AssetKind::Template && kind != AssetKind::Scene; }
std::optional<AssetKind> ParseAssetKind(std::string_view name);

// Text, bytes and data assets: the file's content as it stands.
struct TextAsset {
    std::string name;
    std::string text;
};

struct CatalogEntry {
    std::string key;
    std::vector<std::string> labels;
    AssetKind kind = AssetKind::Bytes;
    int64_t size = 0;      // bytes of the file
    std::string hash;      // lower-case hexadecimal SHA-1 of the file
    std::string location;  // relative name or http(s) address; empty for templates

    bool HasLabel(std::string_view label) const;
};

class Catalog {
public:
    // Parses catalogue text. `baseUrl` is where relative locations of a
    // remote catalogue are fetched from (empty: they are files of the content
    // folder). Nullopt with `error` set for text that is not a valid catalogue.
    static std::optional<Catalog> Parse(std::string_view text, std::string baseUrl, std::string* error = nullptr);

    const std::vector<CatalogEntry>& Entries() const { return entries_; }
    const std::string& BaseUrl() const { return baseUrl_; }
    const CatalogEntry* Find(std::string_view key) const;
    // The entries whose key equals `keyOrLabel` or that carry it as a label.
    std::vector<const CatalogEntry*> Resolve(std::string_view keyOrLabel) const;

    // True for a relative name that stays inside its folder.
    static bool IsSafeRelativeName(std::string_view name);

private:
    std::vector<CatalogEntry> entries_;
    std::string baseUrl_;
};

enum class OperationStatus { None, Succeeded, Failed };
enum class MergeMode { UseFirst, Union, Intersection };

using Asset = std::variant<std::monostate, std::shared_ptr<const ui::Sprite>, audio::AudioClipPtr,
                           std::shared_ptr<const TextAsset>, std::shared_ptr<const TemplateReference>>;

namespace detail {
struct Operation {
    uint64_t id = 0;
    bool done = false;
    OperationStatus status = OperationStatus::None;
    float percent = 0;
    std::string error;
    int refs = 1;
    std::string cacheKey;  // the store's dedup key; empty when not shared
    std::vector<Asset> assets;
    int64_t size = 0;                      // download size operations
    std::optional<Catalog> catalog;        // catalogue loads
    SceneObject* instance = nullptr;       // instantiations
    Scene* scene = nullptr;                // scene loads
};

template <typename T>
struct AssetOf;
template <>
struct AssetOf<ui::Sprite> {
    using Ptr = std::shared_ptr<const ui::Sprite>;
};
template <>
struct AssetOf<audio::AudioClip> {
    using Ptr = audio::AudioClipPtr;
};
template <>
struct AssetOf<TextAsset> {
    using Ptr = std::shared_ptr<const TextAsset>;
};
template <>
struct AssetOf<TemplateReference> {
    using Ptr = std::shared_ptr<const TemplateReference>;
};
}  // namespace detail

// An operation's handle. Copies share the operation; two handles are equal
// when they denote the same operation.
class OperationHandle {
public:
    OperationHandle() = default;
    explicit OperationHandle(std::shared_ptr<detail::Operation> op) : op_(std::move(op)) {}

    bool IsValid() const { return op_ != nullptr; }
    bool IsDone() const { return op_ && op_->done; }
    OperationStatus Status() const { return op_ ? op_->status : OperationStatus::None; }
    float PercentComplete() const { return op_ ? op_->percent : 0.0f; }
    const std::string& Error() const;
    uint64_t Id() const { return op_ ? op_->id : 0; }
    bool operator==(const OperationHandle& other) const { return op_ == other.op_; }

    const std::shared_ptr<detail::Operation>& Op() const { return op_; }

private:
    std::shared_ptr<detail::Operation> op_;
};

template <typename T>
class AssetHandle : public OperationHandle {
public:
    using OperationHandle::OperationHandle;
    // The asset, or nullptr until the load succeeded.
    typename detail::AssetOf<T>::Ptr Result() const
    {
        if (!IsValid() || Op()->assets.empty()) return nullptr;
        auto* p = std::get_if<typename detail::AssetOf<T>::Ptr>(&Op()->assets.front());
        return p ? *p : nullptr;
    }
};

template <typename T>
class AssetListHandle : public OperationHandle {
public:
    using OperationHandle::OperationHandle;
    std::vector<typename detail::AssetOf<T>::Ptr> Result() const
    {
        std::vector<typename detail::AssetOf<T>::Ptr> out;
        if (!IsValid()) return out;
        for (const Asset& a : Op()->assets)
            if (auto* p = std::get_if<typename detail::AssetOf<T>::Ptr>(&a)) out.push_back(*p);
        return out;
    }
};

class SizeHandle : public OperationHandle {
public:
    using OperationHandle::OperationHandle;
    int64_t Result() const { return IsValid() ? Op()->size : 0; }
};

class CatalogHandle : public OperationHandle {
public:
    using OperationHandle::OperationHandle;
    const Catalog* Result() const { return IsValid() && Op()->catalog ? &*Op()->catalog : nullptr; }
};

class InstanceHandle : public OperationHandle {
public:
    using OperationHandle::OperationHandle;
    SceneObject* Result() const { return IsValid() ? Op()->instance : nullptr; }
};

class SceneHandle : public OperationHandle {
public:
    using OperationHandle::OperationHandle;
    // The loaded scene; nullptr until the load succeeded.
    Scene* Result() const { return IsValid() ? Op()->scene : nullptr; }
};

struct InstantiationParameters {
    Vec3 position;
    Quat rotation;
    SceneObject* parent = nullptr;
    bool instantiateInWorldSpace = false;
    bool setPositionRotation = false;
};

class AssetStore {
public:
    static AssetStore& Shared();
    // Forgets catalogues, loads, settings and resolved values (tests).
    void Reset();

    /* INITIALISATION */
    // Resolves the values the store takes from the running application (the
    // asset cache's folder) and makes the cache ready; done a frame later.
    // Fails, with the reason, when the cache folder cannot be made.
    OperationHandle InitializeAsync();
    // Forgets the values resolved from the application: the next use or
    // InitializeAsync reads them again (the data folder may have changed).
    void ClearRuntimePropertyValues();

    /* CATALOGUES */
    // Where relative locations of a shipped catalogue are read from.
    void SetContentFolder(std::filesystem::path folder);
    // Adds a catalogue's entries (a later entry of the same key wins).
    void AddCatalog(Catalog catalog);
    // Adds each *.json file of `folder` (in name order) as a shipped
    // catalogue: its relative locations are files of the content folder. A
    // file that is not a catalogue is logged and skipped; a missing folder
    // adds nothing. Returns how many were added.
    int AddShippedCatalogs(const std::filesystem::path& folder);
    void RemoveAllCatalogs();
    // Removes the remote catalogues (those with a base address); the shipped
    // ones stay.
    void RemoveRemoteCatalogs();
    // Fetches catalogue text by GET from an http(s) address; relative
    // locations are fetched below the folder of that address.
    CatalogHandle LoadContentCatalogAsync(std::string url);
    // The entry of a key over all catalogues, or nullptr.
    const CatalogEntry* Locate(std::string_view key) const;
    // Entries under a key or label over all catalogues, each key once.
    std::vector<const CatalogEntry*> Resolve(std::string_view keyOrLabel) const;

    /* LOADS */
    template <typename T>
    AssetHandle<T> LoadAssetAsync(std::string_view key)
    {
        return AssetHandle<T>(StartLoad(KindsOf<T>(), {std::string(key)}, MergeMode::UseFirst, true).Op());
    }
    template <typename T>
    AssetListHandle<T> LoadAssetsAsync(std::string_view keyOrLabel)
    {
        return AssetListHandle<T>(StartLoad(KindsOf<T>(), {std::string(keyOrLabel)}, MergeMode::Union, false).Op());
    }
    template <typename T>
    AssetListHandle<T> LoadAssetsAsync(std::vector<std::string> keys, MergeMode mode)
    {
        return AssetListHandle<T>(StartLoad(KindsOf<T>(), std::move(keys), mode, false).Op());
    }

    // A sprite of a shipped catalogue, read at once: the pictures a scene's
    // builder puts on its images, as an editor's sprite reference would. The
    // file is checked against its entry as every load is, decoded once and
    // kept. Nullptr for a key no catalogue lists (logged when catalogues are
    // there), for a remote entry and for a file that fails its checks.
    std::shared_ptr<const ui::Sprite> LoadSpriteNow(std::string_view key);

    /* DOWNLOADS */
    // Bytes of remote entries under a key or label not yet in the cache.
    SizeHandle GetDownloadSizeAsync(std::string_view keyOrLabel);
    // Downloads the remote entries under a key or label into the cache.
    OperationHandle DownloadDependenciesAsync(std::string_view keyOrLabel);

    /* SCENES */
    // Loads, additively, the scene a catalogue lists under `key` (an entry of
    // kind scene); fails, logged, for a key no catalogue lists as a scene or
    // a scene the scene manager cannot build. The scene's path is the key.
    SceneHandle LoadSceneAsync(std::string_view key);

    /* INSTANCES */
    InstanceHandle InstantiateAsync(std::string_view key, InstantiationParameters parameters = {});
    // Destroys the instance and drops the operation.
    void ReleaseInstance(const InstanceHandle& handle);

    /* RELEASE */
    // Drops one reference of the operation; safe with an empty handle.
    void Release(const OperationHandle& handle);
    // Operations the store holds references for (diagnostics, tests).
    size_t LiveOperationCount() const { return shared_.size(); }
    int ReferenceCount(const OperationHandle& handle) const { return handle.IsValid() ? handle.Op()->refs : 0; }

    /* THE ASSET CACHE */
    // The cache folder: the application's temporary cache + "/assets", as
    // resolved (or resolved now when it is not).
    std::filesystem::path CacheFolder();
    // True when the cache folder is there (it is made when missing); false,
    // logged, when it cannot be made (a file in its way, no data folder).
    bool CacheReady();
    // Whether a download stores its files compressed (true, the default) or
    // as they came; read when the download starts.
    bool Compress() const { return compress_; }
    void SetCompress(bool value) { compress_ = value; }
    // Deletes the cache folder's content. Links are removed as links; nothing
    // outside the folder is touched. False, logged, when something could not
    // be removed.
    bool ClearCache();

private:
    template <typename T>
    static std::vector<AssetKind> KindsOf();

    std::shared_ptr<detail::Operation> NewOperation();
    Source MakeSource(const CatalogEntry& entry);
    OperationHandle StartLoad(std::vector<AssetKind> kinds, std::vector<std::string> keys, MergeMode mode, bool single);

    std::filesystem::path contentFolder_;
    std::vector<Catalog> catalogs_;
    std::map<std::string, std::weak_ptr<detail::Operation>, std::less<>> shared_;
    std::map<std::string, std::shared_ptr<const ui::Sprite>, std::less<>> shippedSprites_;
    uint64_t nextId_ = 1;
    bool compress_ = true;
    std::optional<std::filesystem::path> cacheFolder_;  // resolved from the application
    bool cacheReady_ = false;
    std::string cacheError_;  // why the cache is not ready; empty when it is, or was not asked
};

// The shared store's LoadSpriteNow: one line in a scene's builder.
//   image->SetSprite(engine::assets::ShippedSprite("Title/Background"));
inline std::shared_ptr<const ui::Sprite> ShippedSprite(std::string_view key)
{
    return AssetStore::Shared().LoadSpriteNow(key);
}

template <>
inline std::vector<AssetKind> AssetStore::KindsOf<ui::Sprite>()
{
    return {AssetKind::Sprite};
}
template <>
inline std::vector<AssetKind> AssetStore::KindsOf<audio::AudioClip>()
{
    return {AssetKind::Audio};
}
template <>
inline std::vector<AssetKind> AssetStore::KindsOf<TextAsset>()
{
    return {AssetKind::Text, AssetKind::Bytes, AssetKind::Data};
}
template <>
inline std::vector<AssetKind> AssetStore::KindsOf<TemplateReference>()
{
    return {AssetKind::Template};
}

}  // namespace engine::assets
