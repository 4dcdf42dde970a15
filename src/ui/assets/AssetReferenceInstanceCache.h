#pragma once
// Owners of one store operation each, for a screen part that opens a window
// made from a key (AssetReferenceInstanceCache) or holds one loaded asset
// (LoadedAssetCache). Construction starts the operation; the enumerator
// answers true while it runs; Dispose gives it back to the store.
//
//   cache_ = std::make_unique<AssetReferenceInstanceCache>("Windows/Confirm", parent);
//   if (co_await cache_->Wait()) window = cache_->Result()->GetComponent<ConfirmWindow>();
//   ...
//   cache_->Dispose();   // the instance is destroyed

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

namespace engine {
class SceneObject;
}

// Frames a cache waits for its operation before it gives up (logged).
inline constexpr int kAssetCacheWaitFrames = 60 * 60;

class AssetReferenceInstanceCache {
public:
    AssetReferenceInstanceCache() = default;
    explicit AssetReferenceInstanceCache(const std::string& key, engine::SceneObject* parent = nullptr,
                                         bool instantiateInWorldSpace = false, bool trackHandle = true);
    AssetReferenceInstanceCache(const std::string& key, engine::Vec3 position, engine::Quat rotation,
                                engine::SceneObject* parent = nullptr, bool trackHandle = true);
    AssetReferenceInstanceCache(const std::string& key, engine::assets::InstantiationParameters parameters,
                                bool trackHandle = true);
    AssetReferenceInstanceCache(const AssetReferenceInstanceCache&) = delete;
    AssetReferenceInstanceCache& operator=(const AssetReferenceInstanceCache&) = delete;
    virtual ~AssetReferenceInstanceCache() = default;

    // The instance; nullptr until made, and after a failure.
    engine::SceneObject* Result() const { return asyncOperationHandle.Result(); }

    /* ENUMERATOR */
    virtual bool MoveNext() { return asyncOperationHandle.IsValid() && !asyncOperationHandle.IsDone(); }
    virtual engine::SceneObject* Current() const { return Result(); }
    virtual void Reset() {}
    // Advances once per frame until done; false when nothing was made or the
    // bound passed (logged).
    engine::Task<bool> Wait(int maxFrames = kAssetCacheWaitFrames);

    // Gives the instance back: the store destroys it.
    virtual void Dispose();

private:
    engine::assets::InstanceHandle asyncOperationHandle;
};

template <typename T>
class LoadedAssetCache {
public:
    using Ptr = typename engine::assets::detail::AssetOf<T>::Ptr;

    LoadedAssetCache() = default;
    explicit LoadedAssetCache(const std::string& key)
        : asyncOperationHandle(engine::assets::AssetStore::Shared().LoadAssetAsync<T>(key))
    {
    }
    LoadedAssetCache(const LoadedAssetCache&) = delete;
    LoadedAssetCache& operator=(const LoadedAssetCache&) = delete;
    virtual ~LoadedAssetCache() = default;

    virtual bool MoveNext() { return asyncOperationHandle.IsValid() && !asyncOperationHandle.IsDone(); }
    virtual Ptr Current() const { return asyncOperationHandle.Result(); }
    virtual void Reset() {}
    virtual void Dispose()
    {
        engine::assets::AssetStore::Shared().Release(asyncOperationHandle);
        asyncOperationHandle = {};
    }

private:
    engine::assets::AssetHandle<T> asyncOperationHandle;
};

// A data asset listing assets; nothing of the game reads it.
struct AssetsPack {
    std::vector<engine::assets::Asset> assets;
};
