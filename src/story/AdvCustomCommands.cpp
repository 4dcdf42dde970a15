/*
 * Adds two commands to the scenario engine: one shows an animated effect over a character or
 * layer, the other plays a character's animation along with its text. At boot a manager registers
 * a creator with the engine's command parser, and the creator builds the command when the id
 * matches. The effect command runs as a task on the scenario thread and shares its loaded objects
 * through one static dictionary, keyed by target and effect name. Each run stamps its number on
 * the entry it uses, so an older run can tell when a later one has taken the effect over.
 */
#include "story/AdvCustomCommands.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "story/StoryEngineStarter.h"
#include "ui/assets/InteriorAssetLoader.h"

using engine::vn::AdvCommandWaitType;

/* EXEFFECT */

AdvExclamationEffectCommand::AdvExclamationEffectCommand(const engine::vn::AdvCommandRow& row, StoryEngineStarter* starter)
    : AdvCommandWaitBase(row, AdvCommandWaitType::Wait),
      keyName(ParseCellOptional("Arg1", std::string())),
      effectName(ParseCell("Arg2")),
      localPosition(ParseCellOptional("Arg3", engine::Vec3{0, 400, -1})),
      localScale(ParseCellOptional("Arg4", engine::Vec3{100, 100, 100})),
      restart(ParseCellOptional("Arg5", true)),
      loopTime(ParseCellOptional("Arg6", 1.0f)),
      starter(starter)
{
}

// One map for all effect commands, so a repeated effect reuses its object. It outlives the
// commands and is emptied when the effect manager is destroyed.
std::map<AdvExclamationEffectCommand::Key, AdvExclamationEffectCommand::Entry>&
AdvExclamationEffectCommand::EffectDictionary()
{
    static std::map<Key, Entry> dictionary;
    return dictionary;
}

// The name is tried as a character first and then as a layer; null when it is neither.
engine::vn::AdvGraphicLayer* AdvExclamationEffectCommand::LayerOf(engine::vn::AdvEngine& engine, const std::string& keyName)
{
    auto& characters = engine.GraphicManager().CharacterManager();
    if (auto* chara = characters.FindObject(keyName)) return chara->Layer();
    return characters.FindLayer(keyName);
}

void AdvExclamationEffectCommand::OnStart(engine::vn::AdvEngine& engine, engine::vn::AdvScenarioThread& thread)
{
    // The task keeps raw pointers to both, so it belongs on the thread, whose tasks end with it.
    thread.Spawn(Run(&engine, &thread));
}

engine::Task<void> AdvExclamationEffectCommand::Run(engine::vn::AdvEngine* engine, engine::vn::AdvScenarioThread* thread)
{
    static int takes = 0;
    // Unique to each run, and compared later with the number stored in the dictionary entry.
    const int take = ++takes;
    const Key key{keyName, effectName};
    auto& dictionary = EffectDictionary();
    // A cached object that no longer exists counts as missing: it is loaded again.
    if (auto it = dictionary.find(key); it != dictionary.end() && !it->second.loading && !it->second.object)
        dictionary.erase(it);

    if (dictionary.count(key)) {
        // Another command loads it, or has: take it over once it is there.
        auto wait = engine::WaitUntil([key] {
            auto it = EffectDictionary().find(key);
            return it == EffectDictionary().end() || static_cast<bool>(it->second.object);
        });
        co_await wait;
        auto it = dictionary.find(key);
        // Looked up after the wait, since the character may have left or changed its layer
        // meanwhile.
        auto* layer = LayerOf(*engine, keyName);
        if (it == dictionary.end() || !layer) {
            engine::Log::Error("ExEffect {}: no effect \"{}\" to show over \"{}\"", Row().Where(), effectName, keyName);
            OnComplete(*thread);
            co_return;
        }
        effectObject = it->second.object;
        // Takes ownership from the earlier run, whose LeaveWithCharacter then stops without
        // touching the effect.
        it->second.take = take;
        // The cached object may still hang under the layer of its last use, so both its parent and
        // its render layer are set again.
        effectObject->SetParent(layer->Owner());
        engine::vn::SetLayerRecursive(effectObject.Get(), layer->RenderLayer());
    } else {
        // The placeholder goes in before the load starts, so a second command with the same key
        // waits for this load instead of making another copy.
        dictionary[key] = Entry{{}, true};
        struct LoadState {
            engine::Ref<engine::SceneObject> made;
            bool over = false;
        };
        // Held jointly by the callbacks and this task, so a late callback has valid state to write
        // to even if the task has ended.
        auto state = std::make_shared<LoadState>();
        engine::vn::AdvEngine* adv = engine;
        std::string keyCopy = keyName;
        InteriorAssetLoader::Load<engine::assets::TemplateReference>(
            starter ? starter->GetLoadPath(effectName) : effectName,
            [state, adv, keyCopy](std::shared_ptr<const engine::assets::TemplateReference> effect) {
                // Set before the early return, so a missing layer or template also ends the wait,
                // with made left empty.
                state->over = true;
                auto* layer = LayerOf(*adv, keyCopy);
                if (!layer || !effect) return;
                if (auto* copy = effect->Instantiate(*layer->Owner())) {
                    engine::vn::SetLayerRecursive(copy, layer->RenderLayer());
                    state->made = engine::Ref<engine::SceneObject>(copy);
                }
            },
            [state] { state->over = true; });
        auto wait = engine::WaitUntil([state] { return state->over; });
        co_await wait;
        if (!state->made) {
            // The effect did not load, or has no place: the command completes
            // without it, and a later command with the key tries again.
            EffectDictionary().erase(key);
            engine::Log::Error("ExEffect {}: effect \"{}\" over \"{}\" cannot be shown", Row().Where(), effectName, keyName);
            OnComplete(*thread);
            co_return;
        }
        effectObject = state->made;
        // Replaces the placeholder, which releases the commands waiting for this key.
        dictionary[key] = Entry{effectObject, false, take};
    }

    auto* animator = effectObject->GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Error("ExEffect {}: effect \"{}\" has no animator", Row().Where(), effectName);
        OnComplete(*thread);
        co_return;
    }
    if (restart) {
        // An exit trigger still pending from an earlier showing could otherwise end the effect as
        // soon as it enters.
        animator->ResetTrigger("Exit");
        animator->Play("Enter", -1, 0);
    }
    auto& transform = animator->Owner()->GetTransform();
    // The position gets a further -1 in z: the default (0, 400, -1) is placed at (0, 400, -2).
    transform.localPosition = localPosition + engine::Vec3{0, 0, -1};
    transform.localScale = localScale;
    engine::Ref<engine::Animator> ref(animator);
    // When the name is a layer there is no character to follow, and the effect ends by its loop
    // time alone.
    if (auto* character = engine->GraphicManager().CharacterManager().FindObject(keyName))
        thread->Spawn(LeaveWithCharacter(ref, engine::Ref<engine::vn::AdvGraphicObject>(character), key, take));
    auto exit = Exit(ref, *engine);
    if (WaitType() == AdvCommandWaitType::NoWait) {
        // Completing first lets the scenario go on, while this task stays alive to trigger the
        // exit.
        OnComplete(*thread);
        co_await exit;
        co_return;
    }
    double start = engine::Now(engine::DelayType::Unscaled);
    auto loop = engine::WaitUntil([ref, start] {
        // The time bound keeps an effect whose animator never reaches "Loop" from holding up the
        // scenario for good; a destroyed animator ends the wait as well.
        return !ref || ref->GetCurrentAnimatorStateInfo(0).IsName("Loop") || engine::Now(engine::DelayType::Unscaled) - start >= kLoopWaitSeconds;
    });
    co_await loop;
    if (ref && !ref->GetCurrentAnimatorStateInfo(0).IsName("Loop"))
        engine::Log::Warning("ExEffect {}: effect \"{}\" did not reach \"Loop\" within {} seconds", Row().Where(),
                             effectName, kLoopWaitSeconds);
    co_await exit;
    OnComplete(*thread);
}

engine::Task<void> AdvExclamationEffectCommand::Exit(engine::Ref<engine::Animator> animator, engine::vn::AdvEngine& engine)
{
    // A negative loop time means no timed exit: the effect stays until its character leaves or a
    // later command takes it over.
    if (loopTime < 0) co_return;
    double timer = 0;
    while (true) {
        // The step is added before the test. With steps of 0.25 and a loop time of 1, the fourth
        // test ends the loop after three waits; a loop time of 0 exits at once.
        timer += engine.DeltaTime();
        if (timer >= loopTime) break;
        co_await engine::NextFrame();
    }
    if (auto* a = animator.Get()) a->SetTrigger("Exit");
}

// Sends the effect away when its character disappears before the timed exit. The key is taken by
// value because the task runs on independently of the command that spawned it.
engine::Task<void> AdvExclamationEffectCommand::LeaveWithCharacter(engine::Ref<engine::Animator> animator,
                                                                    engine::Ref<engine::vn::AdvGraphicObject> character,
                                                                    Key key, int take)
{
    auto stillOurs = [key, take] {
        auto it = EffectDictionary().find(key);
        return it != EffectDictionary().end() && it->second.take == take;
    };
    // Lasts while the character stays, at most to the end of the scenario (the thread's tasks end with it).
    auto gone = engine::WaitUntil([animator, character, stillOurs] { return !animator || !character || !stillOurs(); });
    co_await gone;
    // The wait can end for three reasons, and just one calls for action: the character is gone
    // while the animator exists and the entry still carries this take.
    if (!animator || character || !stillOurs()) co_return;
    const auto state = animator->GetCurrentAnimatorStateInfo(0);
    // An effect already leaving gets no second trigger, which could stay pending and cut short its
    // next showing.
    if (!state.IsName("Exit") && !state.IsName("Reset")) animator->SetTrigger("Exit");
}

/* ANIMATIONCONTROL */

AdvAnimationControlCommand::AdvAnimationControlCommand(const engine::vn::AdvCommandRow& row,
                                                       const engine::vn::AdvImportScenarios&)
    : AdvCommandText(row),
      charaName(ParseCell("Arg1")),
      stateName(ParseCell("Arg2")),
      normalizeStartTime(ParseCellOptional("Arg3", 0.0f)),
      animationSpeed(ParseCellOptional("Arg4", 0.0f)),
      fadeTime(ParseCellOptional("Arg6", 0.0f))
{
}

// Problems with the animation are logged and passed over, and the text part runs in every case. A
// character without an animator is still faded in.
void AdvAnimationControlCommand::DoCommand(engine::vn::AdvEngine& engine)
{
    auto* chara = engine.GraphicManager().CharacterManager().FindObject(charaName);
    if (!chara) {
        engine::Log::Error("AnimationControl {}: no character \"{}\"; its animation is left out", Row().Where(), charaName);
    } else if (auto* animator = chara->Owner()->GetComponentInChildren<engine::Animator>()) {
        // An empty Arg4 gives speed 0, which holds the pose at the start time instead of playing
        // on.
        animator->SetSpeed(animationSpeed);
        if (!animator->Play(stateName, -1, normalizeStartTime))
            engine::Log::Error("AnimationControl {}: \"{}\" has no state \"{}\"", Row().Where(), charaName, stateName);
        chara->FadeIn(fadeTime);
    } else {
        engine::Log::Error("AnimationControl {}: character \"{}\" has no animator; its animation is left out",
                           Row().Where(), charaName);
        chara->FadeIn(fadeTime);
    }
    AdvCommandText::DoCommand(engine);
}

/* MANAGERS */

void AdvCommandManagerBase::OnBootInit(engine::vn::AdvEngine& engine)
{
    // Booting again first removes the earlier registration, so this manager does not answer twice
    // for one command.
    if (auto* previous = engine_.Get()) previous->CommandParser().CustomCommandCreators().Remove(creatorId_);
    engine_ = engine::Ref<engine::vn::AdvEngine>(&engine);
    // The creator captures this as a raw pointer, so it has to be removed before the manager goes
    // away; OnDestroy does that with the stored id.
    creatorId_ = engine.CommandParser().CustomCommandCreators().Add(
        [this](const std::string& id, const engine::vn::AdvCommandRow& row, const engine::vn::AdvImportScenarios& settings,
               std::unique_ptr<engine::vn::AdvCommand>& command) { CreateExclamationEffectCommand(id, row, settings, command); });
}

void AdvCommandManagerBase::OnDestroy()
{
    if (auto* e = engine_.Get()) e->CommandParser().CustomCommandCreators().Remove(creatorId_);
    engine_.Reset();
}

void AdvExclamationEffectCommandManager::CreateExclamationEffectCommand(const std::string& id,
                                                                        const engine::vn::AdvCommandRow& row,
                                                                        const engine::vn::AdvImportScenarios&,
                                                                        std::unique_ptr<engine::vn::AdvCommand>& command)
{
    // Other ids leave command untouched, so another creator can supply it.
    if (id == kCommandName) command = std::make_unique<AdvExclamationEffectCommand>(row, starter.Get());
}

void AdvExclamationEffectCommandManager::OnDestroy()
{
    AdvCommandManagerBase::OnDestroy();
    // The map is static, so entries would otherwise carry over; a leftover loading mark would keep
    // a later command with that key waiting.
    AdvExclamationEffectCommand::EffectDictionary().clear();
}

// Despite the inherited name, this override builds the animation command.
void AdvAnimationControlCommandManager::CreateExclamationEffectCommand(const std::string& id,
                                                                       const engine::vn::AdvCommandRow& row,
                                                                       const engine::vn::AdvImportScenarios& settingData,
                                                                       std::unique_ptr<engine::vn::AdvCommand>& command)
{
    if (id == kCommandName) command = std::make_unique<AdvAnimationControlCommand>(row, settingData);
}
