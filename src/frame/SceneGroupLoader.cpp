/*
 * Switches between groups of scenes in two layers. SceneGroupLoader decides whether a load is
 * admitted, keeps the state and names, and hands the scene list to SceneRefLoader, whose Update
 * starts a coroutine that loads, activates and unloads. The coroutine reports back through events,
 * which Awake wires to the outer loader's own events with the group names added. Awake must
 * therefore run before any load or registration.
 */
#include "frame/SceneGroupLoader.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"

namespace Utilities {

namespace {

// An addressable scene is built from code: a load that takes longer is stuck.
constexpr double kSceneLoadBoundSeconds = 60;

bool Contains(const std::vector<SceneRef>& refs, const std::string& path)
{
    return std::any_of(refs.begin(), refs.end(), [&](const SceneRef& r) { return r.path == path; });
}
}  // namespace

// ---------------------------------------------------------------- SceneRefLoader

void SceneRefLoader::Load(const std::vector<SceneRef>& sceneNames)
{
    loadSceneNames_ = sceneNames;
    onLoadMethod.Invoke();
}

void SceneRefLoader::Update()
{
    // A finished routine is dropped first, so a list handed over meanwhile can start in this same
    // frame.
    if (routine_.IsValid() && routine_.IsDone()) routine_.Reset();
    // The routine gets its own copy of the list, because it resets loadSceneNames_ before it ends.
    // Until then the list stays set and IsIdle is false.
    if (!routine_.IsValid() && loadSceneNames_) routine_ = LoadRoutine(*loadSceneNames_);
}

engine::Task<void> SceneRefLoader::LoadRoutine(std::vector<SceneRef> sceneNames)
{
    auto& scenes = engine::Engine::Current()->GetSceneManager();
    beforeLoading.Invoke();

    // Taken before anything is loaded, so only scenes of the earlier screen are candidates for
    // unloading.
    std::vector<std::string> snapshot;
    for (auto* s : scenes.LoadedScenes()) snapshot.push_back(s->Path());

    // One load at a time, in the group's order; a scene already loaded stays.
    for (auto& ref : sceneNames) {
        if (scenes.GetSceneByPath(ref.path)) continue;
        engine::Scene* loaded = nullptr;
        if (ref.addressable) {
            // Its address resolves through the asset store's catalogues.
            auto& store = engine::assets::AssetStore::Shared();
            auto handle = store.LoadSceneAsync(ref.path);
            // A named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
            auto loadedOrBound = engine::WaitUntil(
                [handle] { return handle.IsDone(); },
                {kSceneLoadBoundSeconds, engine::DelayType::Unscaled, "the addressable scene load"});
            co_await loadedOrBound;
            loaded = handle.Result();
            store.Release(handle);
        } else {
            loaded = co_await scenes.LoadSceneAsync(ref.path);
        }
        // A failed scene is logged and the rest of the group still loads; only the first scene
        // decides lastLoadFailed_.
        if (!loaded) engine::Log::Error("シーンの読み込みに失敗しました: {}", ref.path);
    }
    afterLoaded.Invoke();

    // Failure is assumed until the main scene is found; one that was already loaded counts as
    // success.
    lastLoadFailed_ = true;
    if (!sceneNames.empty()) {
        if (auto* main = scenes.GetSceneByPath(sceneNames.front().path)) {
            scenes.SetActiveScene(main);
            lastLoadFailed_ = false;
        }
    }
    activeSceneSet.Invoke();

    std::vector<std::string> done;
    for (auto& path : snapshot) {
        // Two loaded scenes can share a path; each path is handled once.
        if (std::find(done.begin(), done.end(), path) != done.end()) continue;
        done.push_back(path);
        // With Common, A and B loaded, Common reserved and a new group of B and C, only A is
        // unloaded.
        if (Contains(sceneNames, path) || Contains(reservedSceneNames_, path)) continue;
        co_await scenes.UnloadSceneAsync(path);  // a refused unload is skipped
    }

    // Reset before the event, so a list handed over by a handler is not wiped afterwards.
    loadSceneNames_.reset();
    completed.Invoke();
}

// ---------------------------------------------------------------- SceneGroupLoader

void SceneGroupLoader::Awake()
{
    internalConfig_ = SceneGroupConfig::CreateEmpty();
    loader_ = Owner()->AddComponent<SceneRefLoader>();
    loader_->onLoadMethod.Add([this] { OnLoadMethod.Invoke(); });
    loader_->beforeLoading.Add([this] { Loading.Invoke(currentGroupName_, loadingName_); });
    loader_->afterLoaded.Add([this] { Loaded.Invoke(currentGroupName_, loadingName_); });
    loader_->activeSceneSet.Add([this] { ActiveSceneSet.Invoke(currentGroupName_, loadingName_); });
    loader_->completed.Add([this] {
        // The state is already Wait for Completed handlers, but loadingName_ is still set, so
        // LoadCheck refuses a load started from one of them.
        state_ = LoadState::Wait;
        Completed.Invoke(currentGroupName_, loadingName_);
        currentGroupName_ = loadingName_;
        loadingName_.clear();
    });
    // Needs loader_, whose reserved list it fills.
    RegisterConfig(config);
    state_ = LoadState::Wait;
    loadingName_.clear();
    currentGroupName_.clear();
}

bool SceneGroupLoader::LoadCheck(const std::string& groupName) const
{
    if (state_ == LoadState::Loading) return false;
    if (groupName.empty() || groupName == currentGroupName_) return false;
    if (!loadingName_.empty()) return false;
    // A group without scenes is refused: there would be nothing to complete
    // the load, and every later change would be refused for good.
    const SceneGroup* last = nullptr;
    // The last group of a name wins, so registering a name again overrides the earlier entry.
    for (auto& g : internalConfig_.Groups())
        if (g.name == groupName) last = &g;
    return last && !last->sceneRefs.empty();
}

void SceneGroupLoader::HandOver(const std::string& name, const std::vector<SceneRef>& refs)
{
    // State and name are set before the hand-over because OnLoadMethod fires inside it; its
    // handlers see the new load, and a nested Load is refused.
    state_ = LoadState::Loading;
    loadingName_ = name;
    loader_->Load(refs);
}

void SceneGroupLoader::Load(const std::string& groupName)
{
    if (!LoadCheck(groupName)) return;
    const SceneGroup* last = nullptr;
    for (auto& g : internalConfig_.Groups())
        if (g.name == groupName) last = &g;
    HandOver(groupName, last->sceneRefs);
}

// The name must be registered with scenes, yet the scenes loaded are those of the argument, not
// the registered ones.
void SceneGroupLoader::Load(const SceneGroup& sceneGroup)
{
    if (!LoadCheck(sceneGroup.name)) return;
    if (sceneGroup.sceneRefs.empty()) return;  // see LoadCheck
    HandOver(sceneGroup.name, sceneGroup.sceneRefs);
}

engine::Task<void> SceneGroupLoader::WaitForLoadAsync(engine::CancellationToken token)
{
    engine::Ref<SceneGroupLoader> self(this);
    // The wait also ends when the loader is destroyed, so a waiter is not left hanging.
    co_await engine::WaitUntil([self] { return !self || self->state_ == LoadState::Wait; }, token);
}

void SceneGroupLoader::RegisterConfig(const SceneGroupConfig& sceneGroupConfig)
{
    // A registration during a load is dropped, which keeps the reserved list unchanged while the
    // routine consults it.
    if (state_ == LoadState::Loading) return;
    // Existing groups go first, so the new ones win in the lookups by name.
    internalConfig_ = SceneGroupConfig::Merge({&internalConfig_, &sceneGroupConfig});
    // Only the loader's own configuration names the persistent scenes.
    auto& reserved = loader_->ReservedSceneNames();
    // Refilled from scratch, or each registration would add the persistent scenes again.
    reserved.clear();
    reserved.insert(reserved.end(), config.PersistentScenes().begin(), config.PersistentScenes().end());
}

void SceneGroupLoader::AddGroups(const std::vector<SceneGroup>& groups) { RegisterConfig(SceneGroupConfig(groups, {})); }

void SceneGroupLoader::AddGroup(const SceneGroup& group) { AddGroups({group}); }

void SceneGroupLoader::Log(const std::string& message) const { engine::Log::Info("{}", message); }
void SceneGroupLoader::LogWarning(const std::string& message) const { engine::Log::Warning("{}", message); }
void SceneGroupLoader::LogError(const std::string& message) const { engine::Log::Error("{}", message); }

}  // namespace Utilities
