/*
 * Connects one shared debug panel to five mini-games. Each game's part looks up its scene objects
 * by name in Start and then hands the panel its start, finish and auto callbacks through
 * ConnectPanel. A click travels from a panel event through a reference checked at call time into
 * the part, and from there to the game. Dance, waterfall, etiquette and rope jump also prepare an
 * auto input for the session, while the musical scale moves its cursor itself every frame. Lookups
 * must come before the wiring, because the wiring copies the references found.
 */
#include "training/debug/MiniGameDebug.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "training/MiniGameAutoInput.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/debug/CreateLevelData.h"
#include "training/debug/PercentageAdjustment.h"
#include "training/dance/DanceGame.h"
#include "training/etiquette/EtiquetteGame.h"
#include "training/ropejump/RopeJumpGame.h"
#include "training/musicalscale/MusicalScaleGame.h"
#include "engine/ui/RectTransform.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "ui/audio/AudioManager.h"
#include "training/waterfall/WaterfallGame.h"
#include "training/waterfall/WaterfallScene.h"

namespace {

// Searches the loaded scenes in their order and takes the first match, so a part can reach objects
// outside its own scene. Without an engine or a match the result is null, and callers then leave
// their references unset.
engine::SceneObject* FindObject(const char* name)
{
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (auto* scene : e->GetSceneManager().LoadedScenes())
        if (auto* object = scene->FindDeep(name)) return object;
    return nullptr;
}

// Follows an event of the auto input while the auto toggle is on.
template <typename Event, typename Handler>
void FollowWhileOn(bool on, Event& event, int& listener, Handler handler)
{
    // The listener id doubles as the state: 0 means not subscribed. Switching on twice therefore
    // adds no second handler, and switching off twice removes nothing. This relies on Add
    // returning a non-zero id.
    if (on && !listener) {
        listener = event.Add(std::move(handler));
    } else if (!on && listener) {
        event.Remove(listener);
        // Back to 0, or the next switch-on would take the removed handler for a live one.
        listener = 0;
    }
}

// The auto input set to the session's level, notes and clocks; null without either.
MiniGameAutoInput* ResetAutoInput(MiniGameAutoInput* input, MiniGameManager* manager)
{
    if (!input || !manager) return nullptr;
    // Callers write their angles or positions after this has returned, on top of the reset data. A
    // non-null return also proves that the manager is non-null, so they use it without another
    // check.
    input->Initialize(manager->LevelData(), &manager->NotesTime(), manager->GetGameTime());
    input->ResetData();
    return input;
}

// Wires a game's debug part to the panel: the start and finish buttons and
// the auto toggle call back into it while it lives; the exit leaves for the
// debug menu, and a designated result replaces the counted one when the
// session ends.
template <typename D>
void ConnectPanel(D& debug, MiniGameDebug* panel, const engine::Ref<MiniGameManager>& manager,
                  std::function<void(D&)> start, std::function<void(D&)> finish, std::function<void(D&, bool)> toggled)
{
    if (!panel) return;
    // The handlers outlive this call, so they hold references and look the part up at each call
    // instead of keeping the plain D&.
    engine::Ref<D> self(&debug);
    engine::Ref<MiniGameDebug> panelRef(panel);
    // The panel's own Update reads the status and the counts from this manager, and does nothing
    // until it is set.
    panel->miniGameManager = manager;
    panel->OnPressStartButton.Add([self, start] {
        if (auto* d = self.Get()) start(*d);
    });
    panel->OnPressFinishButton.Add([self, finish] {
        if (auto* d = self.Get()) finish(*d);
    });
    // Captures only the manager, so the exit works even when the part is gone. A missing manager
    // is accepted there too.
    panel->OnPressExitButton.Add([manager] { MiniGameDebug::ExitToDebugMenu(manager.Get()); });
    if (auto* m = manager.Get())
        m->GameFinished.Add([panelRef, manager] {
            // The value is optional and is assigned even when empty, so a session finished with
            // the designating toggle off overwrites what an earlier one left.
            if (auto* p = panelRef.Get(); p && manager) manager->designatedScorePercentage = p->DesignatedPercentage();
        });
    // Only changes of the toggle arrive here. Its present state is not applied, which is why
    // MusicalScaleDebug calls its own toggle method once at the end of Start.
    if (auto* toggle = panel->AutoToggle())
        toggle->OnValueChanged().Add([self, toggled](bool on) {
            if (auto* d = self.Get()) toggled(*d, on);
        });
}

// Initialize of the debug part each time the session is initialised, and now
// when the session began before the overlay.
template <typename D>
void InitializeWithSession(D& debug, MiniGameManager* manager)
{
    if (!manager) return;
    engine::Ref<D> self(&debug);
    manager->Initialized.Add([self] {
        if (auto* d = self.Get()) d->Initialize();
    });
    // A note count above zero is the sign that the session already has its data and that its
    // Initialized event may have passed unheard. With zero notes the handler above does the work
    // later.
    if (manager->GetMaxNoteCount() > 0) debug.Initialize();
}

}  // namespace

void MiniGameDebug::Start()
{
    engine::Ref<MiniGameDebug> self(this);
    // Turns a button click into the matching panel event. The event is passed as a pointer to
    // member, so one lambda serves three buttons, and the game parts listen to the events without
    // knowing the buttons.
    auto bind = [self](engine::ui::Button* button, engine::Event<> MiniGameDebug::*event) {
        if (button) button->OnClick().Add([self, event] {
            if (auto* d = self.Get()) (d->*event).Invoke();
        });
    };
    bind(startButton.Get(), &MiniGameDebug::OnPressStartButton);
    bind(finishButton.Get(), &MiniGameDebug::OnPressFinishButton);
    bind(exitButton.Get(), &MiniGameDebug::OnPressExitButton);
    // A new level concerns no game part, so this click goes straight to createLevelData, which is
    // looked up again at each click.
    if (auto* button = randomButton.Get())
        button->OnClick().Add([self] {
            if (auto* d = self.Get(); d && d->createLevelData) d->createLevelData->Create();
        });

    // A regular start leads to the result screen: there the panel designates
    // the result; a debug start stays in the scene and is driven from here.
    auto* hub = Common::Instance();
    // Without a hub, or with a scene argument of another type, this is false and the panel shows
    // its debug controls.
    resultPanel_ = hub && hub->SceneArgumentAs<MiniGameSceneArgument>();
    for (auto* button : {startButton.Get(), finishButton.Get(), exitButton.Get()})
        if (button) button->Owner()->SetActive(!resultPanel_);
    if (auto* button = randomButton.Get()) button->Owner()->SetActive(!resultPanel_ && createLevelData);
    if (auto* object = DesignatingTrainingResultsObj.Get()) object->SetActive(resultPanel_);
    // Set up only when it is shown. Initialize adds click handlers to the stepper's buttons, so it
    // must not run twice on the same object.
    if (auto* results = designatingTrainingResults.Get(); results && resultPanel_) results->Initialize();
}

void MiniGameDebug::Update()
{
    auto* manager = miniGameManager.Get();
    auto* scores = manager ? manager->ScoreManager() : nullptr;
    // Before a game part has set the manager, the labels and buttons keep the state they had.
    if (!scores) return;
    if (auto* text = goodText.Get()) text->SetText("Good " + std::to_string(scores->GoodCount()));
    if (auto* text = badText.Get()) text->SetText("Bad " + std::to_string(scores->BadCount()));
    // Finish while a run is under way; start, a new level and the exit between runs.
    const bool playing = manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing;
    if (auto* button = finishButton.Get()) button->SetInteractable(playing);
    for (auto* button : {startButton.Get(), randomButton.Get(), exitButton.Get()})
        if (button) button->SetInteractable(!playing);
}

std::optional<float> MiniGameDebug::DesignatedPercentage() const
{
    // An empty result means that the counted score stands, which differs from a designated 0. With
    // the toggle on and the stepper at 80 this gives 80.0, on the stepper's own scale and not as a
    // fraction. With the toggle on but no stepper it gives 0.
    auto* results = designatingTrainingResults.Get();
    auto* toggle = results ? results->Toggle() : nullptr;
    if (!resultPanel_ || !toggle || !toggle->IsOn()) return std::nullopt;
    return results->GetPercentage();
}

void MiniGameDebug::ExitToDebugMenu(MiniGameManager* manager)
{
    // A missing manager skips only the music; the other steps still run.
    if (manager) manager->BgmStop();
    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr) {
        audio->StopAll(AudioManager::AudioSourceName_SeGame);
        audio->StopAll(AudioManager::AudioSourceName_VoiceGame);
    }
    // The time scale belongs to the engine and not to the scene, so a scale of 0 left by a paused
    // session would carry over into the menu.
    if (auto* e = engine::Engine::Current()) e->GetTime().SetTimeScale(1);
    Common::LoadScene("DebugMenu", false, true);
}

void DanceDebug::Start()
{
    // The manager and the game sit on the same object. If it is not found both references stay
    // empty, and the callbacks below then skip the game.
    if (auto* object = FindObject("DanceGame")) {
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
        danceGame = engine::Ref<DanceGame>(object->GetComponent<DanceGame>());
    }
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    ConnectPanel<DanceDebug>(
        *this, miniGameDebug.Get(), miniGameManager, [](auto& d) { d.StartGameDebug(); },
        [](auto& d) {
            if (d.danceGame) d.danceGame->GameFinish();
        },
        [](auto& d, bool on) { d.OnClickAtuoToggle(on); });
    // Comes last because it may call Initialize at once, which needs the manager found above.
    InitializeWithSession(*this, miniGameManager.Get());
}

void DanceDebug::StartGameDebug()
{
    // The opening animation and the run are guarded separately, so a scene without the HUD still
    // starts the game.
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* game = danceGame.Get()) game->Spawn(game->StartGame(0));
}

void DanceDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    // The automatic swipe takes the path through OnSwipe, which also releases the input stop
    // afterwards.
    FollowWhileOn(isOn, input->swipedAuto, swipeListener_, [self = engine::Ref<DanceDebug>(this)](float angle) {
        if (auto* d = self.Get()) d->OnSwipe(angle);
    });
}

void DanceDebug::Initialize()
{
    auto* manager = miniGameManager.Get();
    auto* input = ResetAutoInput(autoInput.Get(), manager);
    if (!input) return;
    auto& swipes = input->SwipeArgument();
    // Entry i of the swipes stands for note i of the level. A note with Flag1 set takes the angle
    // of the note its Prev points to: if note 5 has Flag1 and Prev 4, and note 4 has angle 90,
    // swipe 5 gets 90 whatever angle note 5 holds.
    for (int i = 0; i < static_cast<int>(swipes.size()); ++i) {
        auto note = manager->GetGameNote(i);
        swipes[static_cast<size_t>(i)].angle = note.Flag1 ? manager->GetGameNote(note.Prev).Angle : note.Angle;
    }
}

void DanceDebug::OnSwipe(float angle)
{
    auto* game = danceGame.Get();
    if (!game) return;
    game->OnSwiped(angle);
    // An automatic swipe brings no lifting of a finger, so the stop is cleared by hand. It comes
    // after OnSwiped so that a stop set during the swipe does not hold back the next one.
    game->SetIsStopInput(false);
}

/* ------------------------------------------------------------ waterfall */

void WaterfallDebug::Start()
{
    if (auto* object = FindObject("WaterfallTraniningManager"))
        waterfallGame = engine::Ref<WaterfallTrainingGame>(object->GetComponent<WaterfallTrainingGame>());
    if (auto* object = FindObject("WaterfallScene"))
        waterfallTrainingScene = engine::Ref<WaterfallTrainingScene>(object->GetComponent<WaterfallTrainingScene>());
    if (auto* object = FindObject("MiniGameManager"))
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    // Searched in the overlay's own scene only. FindObject would return the first "Canvas" of all
    // the loaded scenes, which could be another one.
    if (auto* scene = Owner()->GetScene())
        if (auto* object = scene->FindDeep("Canvas")) gameCanvas = engine::Ref<engine::SceneObject>(object);
    // Must precede InitializeWithSession, since Initialize may run there at once and can place
    // only outlines that already exist.
    CreateInputRangeImages();
    ConnectPanel<WaterfallDebug>(
        *this, miniGameDebug.Get(), miniGameManager, [](auto& d) { d.StartGameDebug(); },
        [](auto& d) {
            if (d.waterfallGame) d.waterfallGame->GameFinish();
        },
        [](auto& d, bool on) { d.OnClickAtuoToggle(on); });
    InitializeWithSession(*this, miniGameManager.Get());
}

void WaterfallDebug::Update()
{
    auto* manager = miniGameManager.Get();
    // Checked on every frame, so the loop relies on the new run leaving the Finish status before
    // the next Update.
    if (isGameLoop && manager && manager->GetStatus() == GeneralDefine::MiniGameStatus::Finish) StartGameDebug();
}

void WaterfallDebug::StartGameDebug()
{
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* game = waterfallGame.Get()) game->Spawn(game->StartGame(0));
    if (auto* scene = waterfallTrainingScene.Get()) scene->PlayFlowSound(true);
}

void WaterfallDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    // The press goes to the game's character rather than to the game. Both are looked up at each
    // press, so a character that is replaced between runs is still reached.
    FollowWhileOn(isOn, input->InputedAuto, pressListener_, [self = engine::Ref<WaterfallDebug>(this)](int finger, double time, engine::Vec3 pos) {
        auto* d = self.Get();
        if (d && d->waterfallGame)
            if (auto* cats = d->waterfallGame->Character()) cats->OnPressed(finger, time, pos);
    });
}

void WaterfallDebug::Initialize()
{
    // The outlines do not depend on the auto input and are placed even without one. The press
    // positions are written only once the input has been reset.
    SetInputRangeImage();
    if (ResetAutoInput(autoInput.Get(), miniGameManager.Get())) SetAutoInputPos();
}

void WaterfallDebug::CreateInputRangeImages()
{
    auto* canvas = gameCanvas.Get();
    // An existing parent means the outlines are already there, so a repeated call creates no
    // second set.
    if (!canvas || inputRangeImagesParent) return;
    auto* outlines = engine::assets::ObjectTemplates::Shared().Instantiate(kInputRangeImages, *canvas);
    if (!outlines) return;
    // Over the play field (the last of the game canvas), under the HUD's canvas.
    inputRangeImagesParent = engine::Ref<engine::SceneObject>(outlines);
    inputRangeImages.clear();
    // The child order becomes the lane order: entry i is later laid over lane i. A child without a
    // RectTransform is left out, which would move the following ones down by one lane.
    for (auto& child : outlines->Children())
        if (auto* rect = child->GetComponent<engine::ui::RectTransform>()) inputRangeImages.emplace_back(rect);
    // Applies the stored choice to the new object, as SetDrawInputRange may have been called
    // before it existed.
    SetDrawInputRange(isDrawInputRange);
}

void WaterfallDebug::SetInputRangeImage()
{
    auto* game = waterfallGame.Get();
    auto* cats = game ? game->Character() : nullptr;
    auto* lanes = cats ? cats->waterfallLaneRange.Get() : nullptr;
    auto* parent = inputRangeImagesParent ? inputRangeImagesParent->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!lanes || !parent) return;
    const auto& ranges = lanes->LaneRange();
    // Stops at the shorter of the two lists, so spare outlines stay where they are. ranges[0] is
    // read only inside the loop, where the list cannot be empty.
    for (size_t i = 0; i < inputRangeImages.size() && i < ranges.size(); ++i) {
        auto* outline = inputRangeImages[i].Get();
        if (!outline) continue;
        // Screen points into the parent's units; each outline as large as lane 0.
        const auto& r = ranges[i];
        // Two corners are converted instead of the size, because the conversion also shifts by the
        // parent's position; subtracting the results cancels that shift. For a lane at (200, 0)
        // with lane 0 being 100 by 50, the corners are (200, 0) and (300, 50). If one parent unit
        // covers two screen points, the size becomes 50 by 25.
        const engine::Vec2 low = parent->InverseTransformPoint({r.x, r.y});
        const engine::Vec2 high = parent->InverseTransformPoint({r.x + ranges[0].width, r.y + ranges[0].height});
        // With both anchors on the parent's centre, the size set below is the outline's own size
        // and does not stretch with the parent.
        outline->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        outline->SetAnchoredPosition(parent->InverseTransformPoint(r.Center()));
        outline->SetSizeDelta(high - low);
    }
}

void WaterfallDebug::SetDrawInputRange(bool draw)
{
    // Stored even when there are no outlines yet; CreateInputRangeImages applies it later.
    isDrawInputRange = draw;
    if (auto* outlines = inputRangeImagesParent.Get()) outlines->SetActive(draw);
}

void WaterfallDebug::SetAutoInputPos()
{
    auto* input = autoInput.Get();
    auto* manager = miniGameManager.Get();
    auto* game = waterfallGame.Get();
    auto* cats = game ? game->Character() : nullptr;
    auto* lanes = cats ? cats->waterfallLaneRange.Get() : nullptr;
    if (!input || !manager || !lanes) return;
    auto& presses = input->InputArgument();
    for (int i = 0; i < static_cast<int>(presses.size()); ++i) {
        // Keeps the lane usable as an index: -1 becomes 0, and a lane equal to maxLane becomes
        // maxLane - 1. LaneRange must hold maxLane entries for this to be enough.
        int lane = std::clamp(manager->GetGameNote(i).Lane, 0, WaterfallLaneRange::maxLane - 1);
        const auto& rect = lanes->LaneRange()[static_cast<size_t>(lane)];
        presses[static_cast<size_t>(i)].pos = {rect.x, rect.y, 0};
    }
}

/* ------------------------------------------------------------ etiquette */

void EtiquetteDebug::Start()
{
    if (auto* object = FindObject("EtiquetteGame")) {
        etiquetteGame = engine::Ref<EtiquetteGame>(object->GetComponent<EtiquetteGame>());
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    }
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    ConnectPanel<EtiquetteDebug>(
        *this, miniGameDebug.Get(), miniGameManager, [](auto& d) { d.StartGameDebug(); },
        [](auto& d) {
            if (d.etiquetteGame) d.etiquetteGame->GameFinish();
        },
        [](auto& d, bool on) { d.OnClickAtuoToggle(on); });
    InitializeWithSession(*this, miniGameManager.Get());
}

void EtiquetteDebug::Update()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    // firstSet_ makes FirstSetting run once per finished run and not on every frame. A frame with
    // Playing clears it, the first frame with Finish calls FirstSetting and sets it, and later
    // Finish frames skip the call.
    if (manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing) firstSet_ = false;
    if (manager->GetStatus() != GeneralDefine::MiniGameStatus::Finish) return;
    if (!firstSet_ && etiquetteGame) {
        etiquetteGame->FirstSetting();
        firstSet_ = true;
    }
    // After FirstSetting, so a looped run starts from the settings made for the finished one.
    if (isGameLoop) StartGameDebug();
}

void EtiquetteDebug::StartGameDebug()
{
    auto* game = etiquetteGame.Get();
    if (!game) return;
    // The game is initialised before each debug run, ahead of the animation and StartGame. Without
    // a game nothing happens here, not even the animation.
    game->Initialize();
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    game->Spawn(game->StartGame(0));
}

void EtiquetteDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    FollowWhileOn(isOn, input->swipedAuto, swipeListener_, [self = engine::Ref<EtiquetteDebug>(this)](float angle) {
        if (auto* d = self.Get()) d->OnSwipe(angle);
    });
}

void EtiquetteDebug::Initialize()
{
    auto* manager = miniGameManager.Get();
    auto* input = ResetAutoInput(autoInput.Get(), manager);
    if (!input) return;
    auto& swipes = input->SwipeArgument();
    // Swipe i takes the angle the manager gives for note i, so both must count the notes in the
    // same order.
    for (int i = 0; i < static_cast<int>(swipes.size()); ++i) swipes[static_cast<size_t>(i)].angle = manager->GetCurrentNoteAngle(i);
}

void EtiquetteDebug::OnSwipe(float angle)
{
    auto* game = etiquetteGame.Get();
    if (!game) return;
    game->OnSwiped(angle);
    game->SetInputStop(false);
}

/* ------------------------------------------------------------ rope jump */

void LargeRopeDebug::Start()
{
    // The manager and the game are on separate objects here, so either can be missing without the
    // other.
    if (auto* object = FindObject("MiniGameManager"))
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    if (auto* object = FindObject("MainGame")) game = engine::Ref<LargeRopeJumpGame>(object->GetComponent<LargeRopeJumpGame>());
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    ConnectPanel<LargeRopeDebug>(
        *this, miniGameDebug.Get(), miniGameManager, [](auto& d) { d.StartGameDebug(); },
        [](auto& d) {
            if (d.game) d.game->GameFinish();
        },
        [](auto& d, bool on) { d.OnClickAtuoToggle(on); });
    InitializeWithSession(*this, miniGameManager.Get());
}

void LargeRopeDebug::Update()
{
    auto* manager = miniGameManager.Get();
    if (!manager || !game) return;
    // Independent of the auto toggle: this calls the jump directly on every playing frame, while
    // the toggle forwards the presses of the auto input.
    if (isAutoJump && manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing) game->MoveJump();
    if (isGameLoop && manager->GetStatus() == GeneralDefine::MiniGameStatus::Finish) StartGameDebug();
}

void LargeRopeDebug::StartGameDebug()
{
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* g = game.Get()) g->Spawn(g->StartGame(0));
}

void LargeRopeDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    FollowWhileOn(isOn, input->InputedAuto, pressListener_, [self = engine::Ref<LargeRopeDebug>(this)](int finger, double time, engine::Vec3 pos) {
        if (auto* d = self.Get(); d && d->game) d->game->OnPressed(finger, time, pos);
    });
}

// The presses need no lane or angle here, so the reset is all there is to do and its result is not
// used.
void LargeRopeDebug::Initialize() { ResetAutoInput(autoInput.Get(), miniGameManager.Get()); }

/* ------------------------------------------------------------ musical scale */

void MusicalScaleDebug::Start()
{
    if (auto* object = FindObject("MiniGameManager"))
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    if (auto* object = FindObject("MusicalScaleManager"))
        musicalScaleManager = engine::Ref<MusicalScaleManager>(object->GetComponent<MusicalScaleManager>());
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    engine::Ref<MusicalScaleDebug> self(this);
    // The part listens to its own event, and must do so before OnClickAutoToggle at the end of
    // Start invokes it; otherwise the first state would never reach InputSettings.
    autoToggleEvent.Add([self](bool enabled) {
        if (auto* d = self.Get(); d && d->musicalScaleManager) d->musicalScaleManager->InputSettings(enabled);
    });
    // The toggle's value is ignored because OnClickAutoToggle reads the toggle itself, which lets
    // Start call the same method without a click.
    ConnectPanel<MusicalScaleDebug>(
        *this, miniGameDebug.Get(), miniGameManager, [](auto& d) { d.OnClickStart(); }, [](auto& d) { d.OnClickFinish(); },
        [](auto& d, bool) { d.OnClickAutoToggle(); });
    if (auto* text = proportionText.Get()) text->SetText("");
    if (auto* manager = miniGameManager.Get())
        manager->Judged.Add([self] {
            if (auto* d = self.Get()) d->ScoreTextDisplay();
        });
    // Brings the player's input in line with the toggle as it stands when the scene opens.
    OnClickAutoToggle();
}

void MusicalScaleDebug::ScoreTextDisplay()
{
    auto* ms = musicalScaleManager.Get();
    auto* text = proportionText.Get();
    auto* judgment = ms ? ms->notesJudgment.Get() : nullptr;
    auto* info = ms ? ms->notesInformation.Get() : nullptr;
    if (!text || !judgment || !info || info->JudgmentFrequency().empty()) return;
    // One index serves two arrays, so it is checked against both. With 10 frequencies and 8
    // success counts, index 8 passes the first check and fails the second. In such a case the
    // previous text stays.
    const int i = judgment->ArrayNum();
    if (i < 0 || i >= static_cast<int>(info->JudgmentFrequency().size()) || i >= static_cast<int>(judgment->SuccessCount().size()))
        return;
    text->SetText(ProportionText(judgment->SuccessLine(), ms->SuccessPercentage(), judgment->SuccessCount()[static_cast<size_t>(i)],
                                 info->JudgmentFrequency()[static_cast<size_t>(i)]));
}

void MusicalScaleDebug::ResetProportionText()
{
    auto* ms = musicalScaleManager.Get();
    auto* info = ms ? ms->notesInformation.Get() : nullptr;
    // Shows the text of a run without results: the counts are zero, but the success percentage is
    // the one in force. Without judgment frequencies the text is left alone.
    if (auto* text = proportionText.Get(); text && info && !info->JudgmentFrequency().empty())
        text->SetText(ProportionText(0, ms->SuccessPercentage(), 0, 0));
}

void MusicalScaleDebug::OnClickAutoToggle()
{
    auto* panel = miniGameDebug.Get();
    // A missing panel or toggle counts as auto off, which leaves the player's input on.
    auto_ = panel && panel->AutoToggle() && panel->AutoToggle()->IsOn();
    autoToggleEvent.Invoke(!auto_);  // auto on: the player's input off
}

void MusicalScaleDebug::OnClickStart()
{
    auto* ms = musicalScaleManager.Get();
    auto* manager = miniGameManager.Get();
    // Checked before anything is changed, so a start with one of them missing does not leave the
    // game half reset.
    if (!ms || !manager) return;
    ms->ReStart();
    ms->ResetData();  // the notes again (a random level has new lanes), and a new character
    ResetProportionText();
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* notes = ms->createNotes.Get()) notes->ActivateTheStartNotes();
    ms->CursorSetActive(true);
    // The panel's Update reads this status too: from now on finish can be pressed, while start,
    // random and exit cannot.
    manager->SetStatus(GeneralDefine::MiniGameStatus::Playing);
    // Update moves the cursor only while this flag is up; the notes and the cursor above already
    // belong to the new run.
    ms->SetDuringGameFlag(true);
    manager->BgmPlay();
}

void MusicalScaleDebug::OnClickFinish()
{
    auto* hub = Common::Instance();
    // Done before GameFinish, so that any sound started there is not cut off.
    if (auto* audio = hub ? hub->AudioManager() : nullptr) {
        audio->StopAll(AudioManager::AudioSourceName_SeGame);
        audio->StopAll(AudioManager::AudioSourceName_VoiceGame);
    }
    if (auto* ms = musicalScaleManager.Get()) {
        if (auto* chars = ms->musicalScaleCharacters.Get()) {
            // Both animation flags are lowered, since either may be up when the run is broken off.
            chars->CharacterAnimation("OK", false);
            chars->CharacterAnimation("NG", false);
        }
        ms->GameFinish();
    }
}

void MusicalScaleDebug::Update()
{
    auto* ms = musicalScaleManager.Get();
    auto* manager = miniGameManager.Get();
    // The cursor is left to the player unless auto is on, and it also rests outside a run and
    // during a pause.
    if (!auto_ || !ms || !manager || !ms->DuringGameFlag() || manager->IsPause()) return;
    auto* info = ms->notesInformation.Get();
    auto* cursor = ms->cursorObj.Get();
    auto* rect = cursor ? cursor->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!info || !rect) return;
    // The note under way, else the next one: the finger rests on its lane.
    double clock = manager->GetGameTime() ? manager->GetGameTime()->GetGameTime() : 0.0;
    const NotesInfo* target = nullptr;
    // Takes the first note whose end has not passed, so the list must be in time order. With notes
    // starting at 2.0 and 4.0, each held for 0.5, a clock of 2.3 picks the first (2.3 <= 2.5) and
    // 2.6 already picks the second. Past the last note there is no target and the cursor stays.
    for (const auto& note : info->NotesInfoList())
        if (clock <= note.startTime + note.actualTapTime) {
            target = &note;
            break;
        }
    if (!target) return;
    // Lanes count from 1 and the positions from 0: lane 1 reads entry 0 and lane 9 entry 8. The
    // clamp sends a lane of 0 or less to the first entry and one above 9 to the last, so nine
    // positions are required.
    rect->SetAnchoredPosition({ms->judgmentLinePos_X, info->EachLanePos()[static_cast<size_t>(std::clamp(target->lane - 1, 0, 8))]});
    ms->SetClickFlag(true);
    if (auto* judgment = ms->notesJudgment.Get())
        if (auto* e = engine::Engine::Current()) judgment->SetPressTime(e->GetClock().Now());
}
