#pragma once
// The scene-group loader of the persistent scene: loads one group at a time,
// additively, makes its main scene active and unloads every scene that is
// neither in the new group nor persistent.
//
// Events, in the order a load raises them:
//   OnLoadMethod()                    the load was admitted (synchronously in Load)
//   Loading(current, loading)         the routine starts (the next frame)
//   Loaded(current, loading)          every scene of the group is loaded
//   ActiveSceneSet(current, loading)  the main scene is active
//   Completed(previous, new)          the old scenes are unloaded; State is Wait
//                                     and CurrentGroupName still names the previous group

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "frame/SceneGroup.h"

namespace Utilities {

// The companion that runs the load routine one step per frame.
class SceneRefLoader : public engine::Component {
public:
    engine::Event<> onLoadMethod;
    engine::Event<> beforeLoading;
    engine::Event<> afterLoaded;
    engine::Event<> activeSceneSet;
    engine::Event<> completed;

    std::vector<SceneRef>& ReservedSceneNames() { return reservedSceneNames_; }
    // Hands the refs of a load over; the routine starts at the next frame.
    void Load(const std::vector<SceneRef>& sceneNames);
    bool IsIdle() const { return !loadSceneNames_ && !routine_.IsValid(); }
    // True when the main scene of the last load was not loaded.
    bool LastLoadFailed() const { return lastLoadFailed_; }

protected:
    void Update() override;

private:
    engine::Task<void> LoadRoutine(std::vector<SceneRef> sceneNames);

    std::vector<SceneRef> reservedSceneNames_;
    std::optional<std::vector<SceneRef>> loadSceneNames_;
    engine::Task<void> routine_;
    bool lastLoadFailed_ = false;
};

class SceneGroupLoader : public engine::Component {
public:
    enum class LoadState {
        Wait = 0,     // idle
        Loading = 1,  // a group load is admitted and runs
    };

    engine::Event<> OnLoadMethod;
    engine::Event<std::string, std::string> Loading;
    engine::Event<std::string, std::string> Loaded;
    engine::Event<std::string, std::string> ActiveSceneSet;
    engine::Event<std::string, std::string> Completed;

    // The configuration asset: set by the scene's builder before Awake.
    SceneGroupConfig config;

    /* LOADING */
    // The admission check: not loading, a non-empty name other than the current
    // group's, registered with at least one scene, and no load pending.
    bool LoadCheck(const std::string& groupName) const;
    void Load(const std::string& groupName);
    void Load(const SceneGroup& sceneGroup);
    // Completes once State is Wait, tested at each frame.
    engine::Task<void> WaitForLoadAsync(engine::CancellationToken token = {});

    /* REGISTRATION */
    void RegisterConfig(const SceneGroupConfig& sceneGroupConfig);
    void AddGroup(const SceneGroup& group);
    void AddGroups(const std::vector<SceneGroup>& groups);
    bool ContainsGroup(const std::string& name) const { return internalConfig_.ContainsGroup(name); }

    /* STATE */
    LoadState State() const { return state_; }
    const std::string& CurrentGroupName() const { return currentGroupName_; }
    const std::string& LoadingName() const { return loadingName_; }
    // True when the main scene of the last completed load did not load.
    bool LastLoadFailed() const { return loader_ && loader_->LastLoadFailed(); }
    const SceneGroupConfig& InternalConfig() const { return internalConfig_; }

    void Log(const std::string& message) const;
    void LogWarning(const std::string& message) const;
    void LogError(const std::string& message) const;

protected:
    void Awake() override;

private:
    void HandOver(const std::string& name, const std::vector<SceneRef>& refs);

    SceneGroupConfig internalConfig_;
    SceneRefLoader* loader_ = nullptr;
    LoadState state_ = LoadState::Wait;
    std::string loadingName_;
    std::string currentGroupName_;
};

}  // namespace Utilities
