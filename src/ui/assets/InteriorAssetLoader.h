/*
 * Routes typed load requests through one static map to a per-type loader, which asks the asset
 * store for a handle and starts a detached coroutine. That coroutine polls through WaitOperation,
 * calls the matching callback and last passes the handle to Keep, which stores or releases it. The
 * short overloads fill in an empty token and empty callbacks and forward to the fullest form.
 * Clear cuts the loaders from the map, while a running coroutine holds its own shared pointer to
 * its loader until it ends.
 */
#pragma once
// InteriorAssetLoader: the app-wide loader of addressable assets by key,
// with callbacks. One per-type loader per asset type (single loads) and per
// list type (list loads), made on first use. Every load handle is kept until
// Clear, one per distinct operation: a repeated load of the same asset hands
// its extra reference back to the store at once.
//
//   InteriorAssetLoader::Load<engine::ui::Sprite>("Thumbs/item_1",
//       [image](auto sprite) { image->SetSprite(sprite); }, nullptr);
//
// Callbacks run on the main thread from the frame loop, a frame or more after
// the call; an empty callback is skipped. A load still running at Clear
// finishes into its disposed loader, which then releases its handle at once.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

class InteriorAssetLoader {
public:
    // The store's own pointer type for T, so a callback gets just what the handle's Result
    // returns.
    template <typename T>
    using AssetPtr = typename engine::assets::detail::AssetOf<T>::Ptr;
    template <typename T>
    using OnSucceeded = std::function<void(AssetPtr<T>)>;
    // A list load delivers its assets in one call, as one vector.
    template <typename T>
    using OnListSucceeded = std::function<void(std::vector<AssetPtr<T>>)>;
    using OnFailed = std::function<void()>;
    using OnCancelled = std::function<void()>;
    using OnUpdate = std::function<void(float)>;

    // Type-free base that lets one map hold loaders of different T and lets Clear dispose them
    // without knowing T. Being polymorphic, it also allows the dynamic casts in FindLoader and
    // FindListLoader.
    class LoaderBase {
    public:
        virtual ~LoaderBase() = default;
        virtual void Dispose() = 0;
        bool IsDisposed() const { return disposed_; }

    protected:
        // Set by Dispose and not set back, so a disposed loader takes in no more handles. Keep
        // gets its value when a late load ends.
        bool disposed_ = false;
    };

    // Keeps a handle: one per operation; an equal one is released at once.
    template <typename Handle>
    static void Keep(std::vector<Handle>& set, bool disposed, const Handle& handle)
    {
        auto& store = engine::assets::AssetStore::Shared();
        // Tested before the scan because Dispose has already emptied the set: a handle stored now
        // would wait for a second Dispose, which Clear does not make.
        if (disposed) {
            store.Release(handle);
            return;
        }
        // Linear scan by handle equality. Three loads whose handles compare equal leave one in the
        // set and release two, so Dispose later has a single reference to give back.
        for (const Handle& h : set)
            if (h == handle) {
                store.Release(handle);
                return;
            }
        set.push_back(handle);
    }

    // Waits, checking once per frame, reporting the completion before each
    // check, until the handle is done or the token is cancelled. True when
    // cancelled. The store ends every operation (its downloads are bounded).
    static engine::Task<bool> WaitOperation(engine::assets::OperationHandle handle, engine::CancellationToken token,
                                            OnUpdate onUpdate)
    {
        while (true) {
            // The token is tested first, so a cancellation wins even over an operation that is
            // already done, and no progress is reported in that round.
            if (token.IsCancellationRequested()) co_return true;
            // Reported before the done test so that the final value is delivered too: an operation
            // found done on the third check gives three calls.
            if (onUpdate) onUpdate(handle.PercentComplete());
            // Done covers failure as well, so the caller must still read the status.
            if (handle.IsDone()) co_return false;
            co_await engine::NextFrame();
        }
    }

    // Single loads of one T. The loader must be owned by a shared_ptr, as LoaderOf arranges,
    // because Load calls shared_from_this, which throws std::bad_weak_ptr otherwise.
    template <typename T>
    class AssetLoader : public LoaderBase, public std::enable_shared_from_this<AssetLoader<T>> {
    public:
        // The overloads differ by argument count: three, four or six. The empty braces make a
        // default token, and nullptr makes an empty std::function that the later checks skip.
        void Load(std::string key, OnSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            Load(std::move(key), {}, nullptr, nullptr, std::move(onSucceeded), std::move(onFailed));
        }
        void Load(std::string key, OnUpdate onUpdate, OnSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            Load(std::move(key), {}, nullptr, std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
        }
        void Load(std::string key, engine::CancellationToken token, OnCancelled onCancelled, OnUpdate onUpdate,
                  OnSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            // The store is asked on every call, even for a key loaded before; sorting out repeated
            // handles is left to Keep at the end of the load.
            auto handle = engine::assets::AssetStore::Shared().LoadAssetAsync<T>(key);
            // shared_from_this gives the coroutine its own share of the loader, so Clear can drop
            // the map's pointer in the middle of a load. Forget detaches the task, so the caller
            // learns the outcome from the callbacks alone.
            Run(this->shared_from_this(), handle, token, std::move(onCancelled), std::move(onUpdate),
                std::move(onSucceeded), std::move(onFailed))
                .Forget();
        }
        void Dispose() override
        {
            // Covers finished loads only. The handle of a load still running is not in the set
            // yet; its coroutine holds it, and the flag set below decides its fate.
            for (const auto& h : handleHashSet) engine::assets::AssetStore::Shared().Release(h);
            handleHashSet.clear();
            disposed_ = true;
        }
        // A view of the live set, not a copy: a load that ends or a Dispose changes it under the
        // caller.
        const std::vector<engine::assets::AssetHandle<T>>& Handles() const { return handleHashSet; }

    private:
        // Static, with self taken by value, so the coroutine frame owns the loader. A bare this
        // pointer could dangle once Clear has dropped the map's reference.
        static engine::Task<> Run(std::shared_ptr<AssetLoader> self, engine::assets::AssetHandle<T> handle,
                                  engine::CancellationToken token, OnCancelled onCancelled, OnUpdate onUpdate,
                                  OnSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            bool cancelled = co_await WaitOperation(handle, token, std::move(onUpdate));
            // At most one of the three callbacks runs. A cancelled load reports neither success
            // nor failure, even if its operation has finished by then.
            if (cancelled) {
                if (onCancelled) onCancelled();
            } else if (handle.Status() == engine::assets::OperationStatus::Succeeded) {
                if (onSucceeded) onSucceeded(handle.Result());
            } else if (handle.Status() == engine::assets::OperationStatus::Failed) {
                if (onFailed) onFailed();
            }
            // Reached after each outcome, since cancelling ends the wait and not the store's
            // operation: a cancelled or failed load still has a handle to account for. Coming
            // after the callbacks, it holds the handle while they run, and it sees the flag if one
            // of them called Clear.
            Keep(self->handleHashSet, self->disposed_, handle);
        }

        // A plain vector despite its name; the scan in Keep is what makes its entries unique.
        std::vector<engine::assets::AssetHandle<T>> handleHashSet;
    };

    // List counterpart of AssetLoader, with the same shared_ptr requirement. Waiting and reporting
    // are two separate static steps here, and both key forms meet in Start.
    template <typename T>
    class AssetsLoader : public LoaderBase, public std::enable_shared_from_this<AssetsLoader<T>> {
    public:
        using Handle = engine::assets::AssetListHandle<T>;

        void Loads(std::vector<std::string> keys, engine::assets::MergeMode mode, OnListSucceeded<T> onSucceeded,
                   OnFailed onFailed)
        {
            Loads(std::move(keys), mode, {}, nullptr, nullptr, std::move(onSucceeded), std::move(onFailed));
        }
        void Loads(std::vector<std::string> keys, engine::assets::MergeMode mode, OnUpdate onUpdate,
                   OnListSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            Loads(std::move(keys), mode, {}, nullptr, std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
        }
        void Loads(std::vector<std::string> keys, engine::assets::MergeMode mode, engine::CancellationToken token,
                   OnCancelled onCancelled, OnUpdate onUpdate, OnListSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            // All the keys go into one operation with one handle, so the list is kept and released
            // as a unit.
            Start(engine::assets::AssetStore::Shared().LoadAssetsAsync<T>(std::move(keys), mode), token,
                  std::move(onCancelled), std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
        }
        void Loads(std::string key, OnListSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            Loads(std::move(key), {}, nullptr, nullptr, std::move(onSucceeded), std::move(onFailed));
        }
        void Loads(std::string key, OnUpdate onUpdate, OnListSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            Loads(std::move(key), {}, nullptr, std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
        }
        void Loads(std::string key, engine::CancellationToken token, OnCancelled onCancelled, OnUpdate onUpdate,
                   OnListSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            // A single key needs no merge mode, but the result is still a list.
            Start(engine::assets::AssetStore::Shared().LoadAssetsAsync<T>(key), token, std::move(onCancelled),
                  std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
        }

        // The wait of a list load; a cancellation calls onCancelled and ends it normally.
        static engine::Task<> UpdateOperation(Handle handle, engine::CancellationToken token, OnCancelled onCancelled,
                                              OnUpdate onUpdate)
        {
            // The cancellation is not passed back to the caller, so Run goes on to
            // CompleteOperation either way.
            bool cancelled = co_await WaitOperation(handle, token, std::move(onUpdate));
            if (cancelled && onCancelled) onCancelled();
        }
        // Reports the handle's status as it stands now.
        static void CompleteOperation(const Handle& handle, const OnListSucceeded<T>& onSucceeded,
                                      const OnFailed& onFailed)
        {
            // Any other status calls nothing, as when the wait was cancelled while the operation
            // was still running.
            if (handle.Status() == engine::assets::OperationStatus::Failed) {
                if (onFailed) onFailed();
            } else if (handle.Status() == engine::assets::OperationStatus::Succeeded) {
                if (onSucceeded) onSucceeded(handle.Result());
            }
        }
        void Dispose() override
        {
            for (const auto& h : handleHashSet) engine::assets::AssetStore::Shared().Release(h);
            handleHashSet.clear();
            // Makes Keep release the handles of list loads that end after this point.
            disposed_ = true;
        }
        const std::vector<Handle>& Handles() const { return handleHashSet; }

    private:
        void Start(Handle handle, engine::CancellationToken token, OnCancelled onCancelled, OnUpdate onUpdate,
                   OnListSucceeded<T> onSucceeded, OnFailed onFailed)
        {
            Run(this->shared_from_this(), handle, token, std::move(onCancelled), std::move(onUpdate),
                std::move(onSucceeded), std::move(onFailed))
                .Forget();
        }
        // Owns the loader through self, as the single-load coroutine does.
        static engine::Task<> Run(std::shared_ptr<AssetsLoader> self, Handle handle, engine::CancellationToken token,
                                  OnCancelled onCancelled, OnUpdate onUpdate, OnListSucceeded<T> onSucceeded,
                                  OnFailed onFailed)
        {
            co_await UpdateOperation(handle, token, std::move(onCancelled), std::move(onUpdate));
            // Takes the callbacks by reference, which works because this is an ordinary function
            // that returns before the coroutine's parameters are destroyed.
            CompleteOperation(handle, onSucceeded, onFailed);
            // Last, so the handle is still held while the callbacks use the result.
            Keep(self->handleHashSet, self->disposed_, handle);
        }

        std::vector<Handle> handleHashSet;
    };

    /* SINGLE LOADS */
    template <typename T>
    static void Load(std::string key, OnSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        Load<T>(std::move(key), {}, nullptr, nullptr, std::move(onSucceeded), std::move(onFailed));
    }
    template <typename T>
    static void Load(std::string key, OnUpdate onUpdate, OnSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        Load<T>(std::move(key), {}, nullptr, std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
    }
    template <typename T>
    static void Load(std::string key, engine::CancellationToken token, OnCancelled onCancelled, OnUpdate onUpdate,
                     OnSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        // The key typeid(T) must go with AssetLoader<T>, the pairing FindLoader also expects.
        LoaderOf<AssetLoader<T>>(typeid(T))
            ->Load(std::move(key), token, std::move(onCancelled), std::move(onUpdate), std::move(onSucceeded),
                   std::move(onFailed));
    }

    /* LIST LOADS */
    template <typename T>
    static void Loads(std::vector<std::string> keys, engine::assets::MergeMode mode, OnListSucceeded<T> onSucceeded,
                      OnFailed onFailed)
    {
        Loads<T>(std::move(keys), mode, {}, nullptr, nullptr, std::move(onSucceeded), std::move(onFailed));
    }
    template <typename T>
    static void Loads(std::vector<std::string> keys, engine::assets::MergeMode mode, OnUpdate onUpdate,
                      OnListSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        Loads<T>(std::move(keys), mode, {}, nullptr, std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
    }
    template <typename T>
    static void Loads(std::vector<std::string> keys, engine::assets::MergeMode mode, engine::CancellationToken token,
                      OnCancelled onCancelled, OnUpdate onUpdate, OnListSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        // The vector type serves as a map key distinct from typeid(T), so single and list loads of
        // one T get separate loaders.
        LoaderOf<AssetsLoader<T>>(typeid(std::vector<T>))
            ->Loads(std::move(keys), mode, token, std::move(onCancelled), std::move(onUpdate), std::move(onSucceeded),
                    std::move(onFailed));
    }
    template <typename T>
    static void Loads(std::string key, OnListSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        Loads<T>(std::move(key), {}, nullptr, nullptr, std::move(onSucceeded), std::move(onFailed));
    }
    template <typename T>
    static void Loads(std::string key, OnUpdate onUpdate, OnListSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        Loads<T>(std::move(key), {}, nullptr, std::move(onUpdate), std::move(onSucceeded), std::move(onFailed));
    }
    template <typename T>
    static void Loads(std::string key, engine::CancellationToken token, OnCancelled onCancelled, OnUpdate onUpdate,
                      OnListSucceeded<T> onSucceeded, OnFailed onFailed)
    {
        LoaderOf<AssetsLoader<T>>(typeid(std::vector<T>))
            ->Loads(std::move(key), token, std::move(onCancelled), std::move(onUpdate), std::move(onSucceeded),
                    std::move(onFailed));
    }

    // Disposes every per-type loader (each releases its handles) and forgets them.
    static void Clear();

    /* INSPECTION (tests, debug) */
    template <typename T>
    static std::shared_ptr<AssetLoader<T>> FindLoader()
    {
        // Uses find rather than operator[], so that looking does not insert an empty slot. The
        // result is null before the first load of T and after Clear.
        auto it = loaderDictionary.find(typeid(T));
        return it == loaderDictionary.end() ? nullptr : std::dynamic_pointer_cast<AssetLoader<T>>(it->second);
    }
    template <typename T>
    static std::shared_ptr<AssetsLoader<T>> FindListLoader()
    {
        auto it = loaderDictionary.find(typeid(std::vector<T>));
        return it == loaderDictionary.end() ? nullptr : std::dynamic_pointer_cast<AssetsLoader<T>>(it->second);
    }
    static size_t LoaderCount() { return loaderDictionary.size(); }

private:
    // Finds or makes the loader for a key. The static cast is unchecked, so a key must be paired
    // with the same Loader type on each call.
    template <typename Loader>
    static std::shared_ptr<Loader> LoaderOf(std::type_index key)
    {
        // operator[] inserts a null pointer for a new key, and the reference lets the next line
        // fill it in place. After Clear the same path builds a fresh loader that is not disposed.
        auto& slot = loaderDictionary[key];
        if (!slot) slot = std::make_shared<Loader>();
        return std::static_pointer_cast<Loader>(slot);
    }

    // Being inline, this is one map for the whole program. No lock guards it, so loads and Clear
    // belong on one thread.
    static inline std::map<std::type_index, std::shared_ptr<LoaderBase>> loaderDictionary;
};
