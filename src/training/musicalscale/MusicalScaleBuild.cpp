// The musical scale training's scene and its note and effect templates.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/TrainingLook.h"
#include "training/TrainingScenes.h"
#include "training/musicalscale/MusicalScaleGame.h"
#include "training/musicalscale/MusicalScaleScene.h"
#include "ui/TouchGestureRecognizer.h"
#if TN_DEBUG_TOOLS
#include "training/debug/CreateLevelData.h"
#include "training/debug/MiniGameDebug.h"
#endif

namespace Training {
namespace {

using engine::AnimatedProperty;
using engine::AnimatorController;
using engine::SceneObject;
namespace ui = engine::ui;

// The note template is registered under this key and CreateNotes instantiates by it, so both sides
// have to use the same constant.
constexpr const char* kNote = "Training/MusicalScale/Note";
// The order is the pool number used by MusicalScaleEffect: 0 for a note sung well, 1 for a missed
// one, 2 for a success and 3 for a failure. The colors below go by the same index.
const char* const kEffects[] = {"Training/MusicalScale/NoteEffect", "Training/MusicalScale/MissNoteEffect",
                                "Training/MusicalScale/SuccessEffect", "Training/MusicalScale/FailureEffect"};
const engine::Color kEffectColors[] = {{1, 0.9f, 0.3f, 1}, {0.6f, 0.6f, 0.7f, 1}, {0.4f, 1, 0.5f, 1}, {1, 0.4f, 0.4f, 1}};

// An effect that grows, fades and switches itself off.
std::shared_ptr<const AnimatorController> EffectController()
{
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base Layer");
    // The Active curve holds the object on until the last key and then turns it off.
    // MusicalScaleEffect::Show looks for inactive children, so this last key is what returns an
    // effect to its pool; without it the pool would grow with each effect shown.
    base.AddState("Play", 0.5)
        .Curve(AnimatedProperty::Scale, {{0, 0.6f}, {1, 1.3f}})
        .Curve(AnimatedProperty::ColorA, {{0, 1}, {1, 0}})
        .Curve(AnimatedProperty::Active, {{0, 1}, {0.99, 1}, {1, 0}});
    return c;
}
const engine::ShippedController kEffectController{"Training/MusicalScale/Effect", EffectController};

// NotesJudgment drives the two flags through CharacterAnimation. OK and NG have no direct
// transition between them, so a change from one to the other passes through Idle.
std::shared_ptr<const AnimatorController> SingerController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("OK");
    c->AddBool("NG");
    auto& base = c->AddLayer("Base Layer");
    // The single keys hold scale and blue at 1, which undoes the pulse of OK and the tint of NG
    // once the singer is idle again.
    base.AddState("Idle", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}}).Curve(AnimatedProperty::ColorB, {{0, 1}});
    base.AddState("OK", 0.5, true).Curve(AnimatedProperty::Scale, {{0, 1}, {0.5, 1.1f}, {1, 1}});
    base.AddState("NG", 0.5, true).Curve(AnimatedProperty::ColorB, {{0, 0.5f}, {0.5f, 0.7f}, {1, 0.5f}});
    base.AddTransition("Idle", "OK").When("OK");
    base.AddTransition("Idle", "NG").When("NG");
    // The way back is taken when the flag turns false, so whoever sets a flag must also clear it
    // or the singer stays in that state.
    base.AddTransition("OK", "Idle").When("OK", engine::AnimatorCondition::Mode::IfNot);
    base.AddTransition("NG", "Idle").When("NG", engine::AnimatorCondition::Mode::IfNot);
    return c;
}
const engine::ShippedController kSingerController{"Training/MusicalScale/Singer", SingerController};

// The manager component is created early because the lanes, the cursor and the effects read its
// positions while they are built. Its own references to the other components are filled in as
// these come into being.
void BuildMusicalScaleScene(engine::Scene& scene)
{
    auto* canvas = CreatePlayCanvas(scene, "Canvas");
    auto* root = canvas->Owner();
    kit.Picture(*root, "Background", "", LookKit::kFill, {0.93f, 0.9f, 0.98f, 1});

    auto* managerObject = scene.CreateObject("MiniGameManager");
    auto* manager = AddMiniGameSession(*managerObject, "TrainingMusicalScale", false);

    auto* ms = scene.CreateObject("MusicalScaleManager")->AddComponent<MusicalScaleManager>();
    ms->miniGameManager = engine::Ref<MiniGameManager>(manager);

    // The lane backgrounds, a guide per lane and the judgement line.
    auto* lanes = kit.Area(*root, "Lanes", LookKit::kFill)->Owner();
    auto* createLane = lanes->AddComponent<CreateLane>();
    createLane->msManager = engine::Ref<MusicalScaleManager>(ms);
    const engine::Color backgrounds[] = {{0.82f, 0.8f, 0.92f, 1}, {0.75f, 0.92f, 0.8f, 1}, {0.95f, 0.78f, 0.8f, 1}};
    const char* names[] = {"LaneBackground", "LaneOkBackground", "LaneNgBackground"};
    // CreateLane and NotesJudgment share these three objects: the first sizes them and shows the
    // plain one, the second switches between them as notes are judged.
    engine::Ref<SceneObject> bgs[3];
    for (int i = 0; i < 3; ++i) {
        bgs[i] = engine::Ref<SceneObject>(kit.Picture(*lanes, names[i], "", {.size = {1080, 990}}, backgrounds[i])->Owner());
    }
    createLane->laneBackground = bgs[0];
    createLane->laneOkBackground = bgs[1];
    createLane->laneNgBackground = bgs[2];
    // Guide 0 lies eight spacings above stratLanePos_Y and guide 8 lies on it. This is the same
    // layout as NotesInformation::CreateLaneData, so guide k marks the lane that the level calls k
    // + 1.
    for (int k = 0; k < 9; ++k)
        kit.Picture(*lanes, "Guide" + std::to_string(k), "",
                    {.offset = {0, ms->stratLanePos_Y + ms->laneSpacing * static_cast<float>(8 - k)}, .size = {1080, 4}}, {1, 1, 1, 0.7f});
    auto* line = kit.Picture(*lanes, "JudgmentLine", "", {.offset = {ms->judgmentLinePos_X, 0}, .size = {10, 990}}, {0.4f, 0.3f, 0.6f, 1});
    createLane->lineObj = engine::Ref<SceneObject>(line->Owner());
    ms->createLane = engine::Ref<CreateLane>(createLane);

    auto* notesObject = kit.Area(*root, "Notes", LookKit::kFill)->Owner();
    // One recognizer serves both the judgement and the cursor, so a press and the cursor's
    // movement come from the same touches.
    auto* input = notesObject->AddComponent<TouchGestureRecognizer>();
    auto* information = notesObject->AddComponent<NotesInformation>();
    auto* createNotes = notesObject->AddComponent<CreateNotes>();
    auto* judgment = notesObject->AddComponent<NotesJudgment>();
    information->msManager = engine::Ref<MusicalScaleManager>(ms);
    information->miniGameManager = engine::Ref<MiniGameManager>(manager);
    createNotes->msManager = engine::Ref<MusicalScaleManager>(ms);
    createNotes->mgManager = engine::Ref<MiniGameManager>(manager);
    createNotes->information = engine::Ref<NotesInformation>(information);
    createNotes->noteTemplate = kNote;
    // The storage is the object that carries these components, so the created notes become its
    // children.
    createNotes->notesStorage = engine::Ref<SceneObject>(notesObject);
    judgment->msManager = engine::Ref<MusicalScaleManager>(ms);
    judgment->notesInfo = engine::Ref<NotesInformation>(information);
    judgment->inputManager = engine::Ref<TouchGestureRecognizer>(input);
    judgment->miniGameManager = engine::Ref<MiniGameManager>(manager);
    judgment->laneBackground = bgs[0];
    judgment->laneOkBackground = bgs[1];
    judgment->laneNgBackground = bgs[2];
    ms->notesInformation = engine::Ref<NotesInformation>(information);
    ms->createNotes = engine::Ref<CreateNotes>(createNotes);
    ms->notesJudgment = engine::Ref<NotesJudgment>(judgment);

    auto* cursor = kit.Picture(*root, "Cursor", "Training/Picture/Dance/Beat", {.offset = {ms->judgmentLinePos_X, 0}, .size = {90, 90}});
    auto* mouse = cursor->Owner()->AddComponent<MousePos>();
    mouse->inputManager = engine::Ref<TouchGestureRecognizer>(input);
    mouse->msManager = engine::Ref<MusicalScaleManager>(ms);
    // The cursor stays hidden until MusicalScaleManager::StartGame shows it.
    cursor->Owner()->SetActive(false);
    ms->cursorObj = engine::Ref<SceneObject>(cursor->Owner());
    // The judgement takes the sung pitch from this object's height, not from the touch itself, so
    // it has to be the object that MousePos moves.
    judgment->cursorObj = ms->cursorObj;

    auto* effectObject = kit.Area(*root, "Effects", LookKit::kFill)->Owner();
    auto* effect = effectObject->AddComponent<MusicalScaleEffect>();
    effect->miniGameManager = engine::Ref<MiniGameManager>(manager);
    effect->musicalScaleManager = engine::Ref<MusicalScaleManager>(ms);
    effect->cursorSprite = engine::Ref<ui::Image>(cursor);
    for (int i = 0; i < 3; ++i) {
        // The marks are children of the cursor and move with it. Their index is the numeric value
        // of CursorState, so the order here must follow that enumeration.
        auto* mark = kit.Picture(*cursor->Owner(), "CursorEffect" + std::to_string(i), "", {.size = {130, 130}}, {1, 1, 1, 0.35f});
        effect->cursorEffects[static_cast<size_t>(i)] = engine::Ref<SceneObject>(mark->Owner());
    }
    // Each pool needs a storage of its own, because Show reuses the first inactive child it finds
    // there and does not check which template the child came from.
    for (size_t pool = 0; pool < 4; ++pool) {
        effect->storages[pool] = engine::Ref<SceneObject>(kit.Area(*effectObject, std::string("Pool") + std::to_string(pool), LookKit::kFill)->Owner());
        effect->templates[pool] = kEffects[pool];
    }
    // Success and failure effects take only x from here; their height is the lane of the judged
    // note.
    effect->judgmentResultEffectPos = {ms->judgmentLinePos_X, 0, 0};
    // MusicalScaleEffect hides this in Start and Initialize and shows it when the manager reports
    // the game as cleared.
    auto* clear = kit.Area(*effectObject, "ClearLine", {.offset = {0, 640}, .size = {400, 120}})->Owner();
    kit.Label(*clear, "Text", "CLEAR!", 72, LookKit::kFill);
    effect->clearLineParticleObj = engine::Ref<SceneObject>(clear);
    ms->musicalScaleEffect = engine::Ref<MusicalScaleEffect>(effect);
    createNotes->msEffect = engine::Ref<MusicalScaleEffect>(effect);
    judgment->msEffect = engine::Ref<MusicalScaleEffect>(effect);

    auto* singers = kit.Area(*root, "Characters", {.offset = {-380, -760}, .size = {200, 260}})->Owner();
    auto* characters = singers->AddComponent<MusicalScaleCharacters>();
    const char* cats[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
    for (size_t i = 0; i < 5; ++i) {
        // The slot is what gets switched on or off, while the animator sits on the picture inside
        // it. MusicalScaleCharacters looks for the animator on the slot's first child, so nothing
        // may be put before the picture.
        auto* slot = kit.Area(*singers, std::string("Slot") + std::to_string(i), LookKit::kFill)->Owner();
        auto* singer = kit.Picture(*slot, cats[i], std::string("Training/Picture/Dance/") + cats[i], LookKit::kFill);
        singer->Owner()->AddComponent<engine::Animator>()->SetController(kSingerController.Get());
        characters->characters[i] = engine::Ref<SceneObject>(slot);
    }
    ms->musicalScaleCharacters = engine::Ref<MusicalScaleCharacters>(characters);
    judgment->msCharacters = engine::Ref<MusicalScaleCharacters>(characters);

    auto* hudCanvas = ui::CreateRootCanvas(scene, "HudCanvas", 10);
    BuildMiniGameHud(*hudCanvas->Owner(), *manager);

    auto* controller = scene.CreateObject("MusicalScaleScene")->AddComponent<MusicalScaleScene>();
    controller->Attach(*manager);
    controller->musicalScaleManager = engine::Ref<MusicalScaleManager>(ms);
    controller->notesJudgment = engine::Ref<NotesJudgment>(judgment);
    controller->musicalScaleEffect = engine::Ref<MusicalScaleEffect>(effect);

#if TN_DEBUG_TOOLS
    auto* scaleDebug = AddDebugOverlay<MusicalScaleDebug>(*hudCanvas->Owner(), "MusicalScaleDebug");
    scaleDebug->proportionText = engine::Ref<ui::Text>(kit.Label(*scaleDebug->Owner(), "ProportionText", "", 28, {.offset = {0, 90}, .size = {900, 50}}));
    auto* generator = AddLevelGenerator(*scaleDebug, *manager);  // the pitches drawn afresh
    generator->useLane = true;
    // These are the nine lanes that MusicalScaleManager::CheckLevel accepts.
    generator->lane.random = {1, 2, 3, 4, 5, 6, 7, 8, 9};
#endif
}

}  // namespace

// These templates have to be registered before MusicalScaleEffect::Start fills its pools and
// before CreateNotes makes the note objects, since both instantiate by key.
void RegisterMusicalScaleTemplates(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kNote, [](SceneObject& root) {
        kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {200, 70}});
        root.AddComponent<ui::Image>();
        root.AddComponent<NotesMove>();
        // A note starts switched off, so NotesMove does not run before CreateNotes has given it
        // its managers and its place.
        root.SetActive(false);
    });
    // The index is captured by value because the callback is kept and may run after the loop has
    // ended.
    for (size_t i = 0; i < 4; ++i)
        templates.Register(kEffects[i], [i](SceneObject& root) {
            kit.Place(root.AddComponent<ui::RectTransform>(), {.size = {120, 120}});
            root.AddComponent<ui::Image>()->SetColor(kEffectColors[i]);
            root.AddComponent<engine::Animator>()->SetController(kEffectController.Get());
        });
}

void RegisterMusicalScaleScene(engine::SceneManager& scenes)
{
    scenes.Register(kMusicalScaleScenePath, BuildMusicalScaleScene);
}

}  // namespace Training
