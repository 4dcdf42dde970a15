/*
 * Starts one instantiation in the store per cache and keeps its handle. Wait polls that handle
 * once per frame until the operation ends or the frame bound passes, and Dispose hands it back.
 * The destructor does not call Dispose, so the owner must.
 */
#include "ui/assets/AssetReferenceInstanceCache.h"

#include "engine/platform/Log.h"

namespace {
engine::assets::InstantiationParameters Under(engine::SceneObject* parent, bool worldSpace)
{
    engine::assets::InstantiationParameters p;
    p.parent = parent;
    p.instantiateInWorldSpace = worldSpace;
    return p;
}
}  // namespace

AssetReferenceInstanceCache::AssetReferenceInstanceCache(const std::string& key, engine::SceneObject* parent,
                                                         bool instantiateInWorldSpace, bool trackHandle)
    : AssetReferenceInstanceCache(key, Under(parent, instantiateInWorldSpace), trackHandle)
{
}

AssetReferenceInstanceCache::AssetReferenceInstanceCache(const std::string& key, engine::Vec3 position,
                                                         engine::Quat rotation, engine::SceneObject* parent,
                                                         bool trackHandle)
{
    engine::assets::InstantiationParameters p;
    p.position = position;
    p.rotation = rotation;
    p.parent = parent;
    // Marks the position and rotation above as given; the parent-only form leaves this flag at its
    // default.
    p.setPositionRotation = true;
    (void)trackHandle;  // the store tracks every instance handle it hands out
    asyncOperationHandle = engine::assets::AssetStore::Shared().InstantiateAsync(key, p);
}

AssetReferenceInstanceCache::AssetReferenceInstanceCache(const std::string& key,
                                                         engine::assets::InstantiationParameters parameters,
                                                         bool trackHandle)
{
    (void)trackHandle;
    asyncOperationHandle = engine::assets::AssetStore::Shared().InstantiateAsync(key, parameters);
}

// The coroutine reads members after each resume, so the cache must outlive it. With maxFrames 2 it
// yields twice and gives up on the third check; the handle is kept, so Dispose is still due.
engine::Task<bool> AssetReferenceInstanceCache::Wait(int maxFrames)
{
    for (int frame = 0; MoveNext(); ++frame) {
        if (frame >= maxFrames) {
            engine::Log::Error("instance of an asset reference not made after {0} frames", maxFrames);
            co_return false;
        }
        co_await engine::NextFrame();
    }
    co_return Result() != nullptr;
}

void AssetReferenceInstanceCache::Dispose()
{
    engine::assets::AssetStore::Shared().ReleaseInstance(asyncOperationHandle);
    // Clearing the handle makes MoveNext answer false from here on.
    asyncOperationHandle = {};
}
