#pragma once
// The story's own scenario commands and their managers.
//
//   "ExEffect"          an animated effect object (an exclamation mark, say)
//                       over a character: it plays "Enter", loops, and after
//                       its loop time plays its exit ("Exit" trigger); the
//                       row's wait type says whether the scenario waits.
//                       Arg1 key (a character or a character layer), Arg2
//                       effect, Arg3 position "x,y,z" (0,400,-1), Arg4 scale
//                       (100,100,100), Arg5 restart (true), Arg6 loop seconds (1)
//   "AnimationControl"  plays an animator state on a character (Arg1), Arg2
//                       state, Arg3 normalized start (0), Arg4 speed (0: the
//                       pose stands still), Arg6 fade seconds (0), then shows
//                       the row's text as a text row does
//
// Each manager adds its command's creator to the engine's parser when the
// engine boots and removes it when the manager is destroyed. Effect objects
// are kept per (key, effect) for later commands of the same story; an effect
// over a character plays its exit when that character leaves.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/vn/AdvCommand.h"
#include "engine/vn/AdvEngine.h"

namespace engine {
class Animator;
}
class StoryEngineStarter;

class AdvExclamationEffectCommand : public engine::vn::AdvCommandWaitBase {
public:
    struct Entry {
        engine::Ref<engine::SceneObject> object;  // empty while it loads
        bool loading = false;
        int take = 0;  // the command that shows it now (each command's own number)
    };
    using Key = std::pair<std::string, std::string>;  // keyName, effectName

    // Bound of the wait for the effect's "Loop" state.
    static constexpr double kLoopWaitSeconds = 10;

    AdvExclamationEffectCommand(const engine::vn::AdvCommandRow& row, StoryEngineStarter* starter);

    void OnStart(engine::vn::AdvEngine& engine, engine::vn::AdvScenarioThread& thread) override;
    engine::Task<void> Exit(engine::Ref<engine::Animator> animator, engine::vn::AdvEngine& engine);

    const std::string& KeyName() const { return keyName; }
    const std::string& EffectName() const { return effectName; }
    engine::Vec3 LocalPosition() const { return localPosition; }
    engine::Vec3 LocalScale() const { return localScale; }
    bool Restart() const { return restart; }
    float LoopTime() const { return loopTime; }
    engine::SceneObject* EffectObject() const { return effectObject.Get(); }

    // The effect objects of the story, by key; emptied with the manager.
    static std::map<Key, Entry>& EffectDictionary();

private:
    engine::Task<void> Run(engine::vn::AdvEngine* engine, engine::vn::AdvScenarioThread* thread);
    // The layer for the key: the layer of the character named so, else the
    // character layer of that name; nullptr when neither exists.
    static engine::vn::AdvGraphicLayer* LayerOf(engine::vn::AdvEngine& engine, const std::string& keyName);
    // An effect over a character leaves with it: once the character is gone
    // (and no later command has taken the effect over) it plays its exit.
    static engine::Task<void> LeaveWithCharacter(engine::Ref<engine::Animator> animator,
                                                 engine::Ref<engine::vn::AdvGraphicObject> character, Key key, int take);

    std::string keyName;
    std::string effectName;
    engine::Vec3 localPosition{0, 400, -1};
    engine::Vec3 localScale{100, 100, 100};
    bool restart = true;
    float loopTime = 1;
    StoryEngineStarter* starter;
    engine::Ref<engine::SceneObject> effectObject;
};

class AdvAnimationControlCommand : public engine::vn::AdvCommandText {
public:
    AdvAnimationControlCommand(const engine::vn::AdvCommandRow& row, const engine::vn::AdvImportScenarios& settingData);

    void DoCommand(engine::vn::AdvEngine& engine) override;

    const std::string& CharaName() const { return charaName; }
    const std::string& StateName() const { return stateName; }
    float NormalizeStartTime() const { return normalizeStartTime; }
    float AnimationSpeed() const { return animationSpeed; }
    float FadeTime() const { return fadeTime; }

private:
    std::string charaName;
    std::string stateName;
    float normalizeStartTime = 0;
    float animationSpeed = 0;
    float fadeTime = 0;
};

// Adds and removes one creator on the engine's parser.
class AdvCommandManagerBase : public engine::vn::AdvCustomCommandManager {
public:
    void OnBootInit(engine::vn::AdvEngine& engine) override;

protected:
    virtual void CreateExclamationEffectCommand(const std::string& id, const engine::vn::AdvCommandRow& row,
                                                const engine::vn::AdvImportScenarios& settingData,
                                                std::unique_ptr<engine::vn::AdvCommand>& command) = 0;
    void OnDestroy() override;

private:
    engine::Ref<engine::vn::AdvEngine> engine_;
    int creatorId_ = 0;
};

class AdvExclamationEffectCommandManager : public AdvCommandManagerBase {
public:
    static constexpr const char* kCommandName = "ExEffect";
    engine::Ref<StoryEngineStarter> starter;

protected:
    void CreateExclamationEffectCommand(const std::string& id, const engine::vn::AdvCommandRow& row,
                                        const engine::vn::AdvImportScenarios& settingData,
                                        std::unique_ptr<engine::vn::AdvCommand>& command) override;
    void OnDestroy() override;
};

class AdvAnimationControlCommandManager : public AdvCommandManagerBase {
public:
    static constexpr const char* kCommandName = "AnimationControl";

protected:
    void CreateExclamationEffectCommand(const std::string& id, const engine::vn::AdvCommandRow& row,
                                        const engine::vn::AdvImportScenarios& settingData,
                                        std::unique_ptr<engine::vn::AdvCommand>& command) override;
};
