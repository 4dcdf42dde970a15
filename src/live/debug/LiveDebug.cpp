/*
 * Drives a rhythm game play from debug controls: it finds the scene's parts by object name, hooks
 * their events, feeds scripted or automatic touches to the judge and can replace the score before
 * the result is shown. Awake settles whether the play is stand-alone, and StartRoutine then hides
 * the unneeded controls or loads a song. In a stand-alone play the start button initializes the
 * manager and spawns the play; Update moves the auto players while it runs, and GameFinish closes
 * it and enables start again. The button mode follows these steps, and the removers gathered in
 * unsubscribe_ undo the subscriptions to other parts' events in OnDestroy.
 */
#include "live/debug/LiveDebug.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "live/LiveGame.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LivePlay.h"
#include "live/LiveScore.h"
#include "live/NoteSpeed.h"
#include "ui/assets/AssetReferenceInstanceCache.h"

namespace {

// Searches the whole scene that holds the given object, not just its children. The result is null
// when the scene, the named object or the component on it is absent, so callers test it before
// use.
template <typename T>
T* PartNamed(const engine::SceneObject* near, const char* name)
{
    auto* scene = near ? near->GetScene() : nullptr;
    auto* object = scene ? scene->FindDeep(name) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

void SetInteractable(engine::ui::Selectable* control, bool on)
{
    if (control) control->SetInteractable(on);
}

// Switches the part's whole owner object on or off, not just the component. A null part is
// skipped, so optional controls can be passed without a test.
void Show(engine::Component* part, bool on)
{
    if (part) part->Owner()->SetActive(on);
}

}  // namespace

/* THE CHART EDITOR'S NOTE TYPES */

bool RhythmEditor::NoteTypeExtensions::IsNote(NoteType type)
{
    switch (type) {
    case NoteType::Tap:
    case NoteType::TapSp:
    case NoteType::Swipe:
    case NoteType::Hold:
    case NoteType::Judge:
    case NoteType::Perform:
        return true;
    default:
        return false;
    }
}

/* THE TEST CHART */

std::vector<Cats::LiveNote> CreateLiveLevelData::RepeatNoteData(const std::vector<Cats::LiveNote>& notes, int repeatCount)
{
    // Copies are read from the untouched input while out grows, so a copy never feeds on itself.
    // With notes at 0, 500 and 1000 and a count of 2, the first copy is shifted by 1000 (1000,
    // 1500, 2000) and the second by 2000 (2000, 2500, 3000). A count of zero or less gives the
    // notes alone, and the empty check keeps back() from being called on an empty list.
    std::vector<Cats::LiveNote> out = notes;
    if (notes.empty()) return out;
    for (int copy = 0; copy < repeatCount; ++copy) {
        const int shift = out.back().Time;
        for (auto note : notes) {
            note.Time += shift;
            out.push_back(note);
        }
    }
    return out;
}

void CreateLiveLevelData::DefaultSetting(LiveLevelData& data, const std::vector<DebugLiveZone>& zones)
{
    data.zones.clear();
    for (const auto& z : zones) {
        Cats::LiveZone zone;
        zone.Time1 = z.Time1;
        zone.Time2 = z.Time2;
        zone.Parameter = z.Parameter;
        zone.Type = z.Type;
        data.zones.push_back(zone);
    }
    // The counts are taken after the zones are rebuilt and from the repeated notes, so the header
    // matches the arrays whatever was set on it before.
    data.gameHeader.NoteCount = static_cast<int32_t>(data.notes.size());
    data.gameHeader.BpmCount = static_cast<int32_t>(data.bpm.size());
    data.gameHeader.ZoneCount = static_cast<int32_t>(data.zones.size());
    // Links are indices into this same array. They are cleared first because repeated notes carry
    // the links of their originals, which would point into the wrong copy.
    for (auto& n : data.notes) n.Prev = n.Next = -1;
    int open[2] = {-1, -1};  // the hold start waiting for its end, per lane
    for (int i = 0; i < static_cast<int>(data.notes.size()); ++i) {
        auto& n = data.notes[static_cast<size_t>(i)];
        if (n.Type != Cats::LiveNoteType::Hold || (n.Lane != 0 && n.Lane != 1)) continue;
        // A reference, so the writes below change the lane's slot in open. With lane 0 holds at
        // indices 2, 5 and 7, index 2 waits, 5 gets Prev 2 while 2 gets Next 5, and 7 waits again;
        // with no later hold it keeps -1 on both sides.
        int& start = open[n.Lane];
        if (start < 0) {
            start = i;
        } else {
            n.Prev = start;
            data.notes[static_cast<size_t>(start)].Next = i;
            start = -1;
        }
    }
}

LiveLevelData CreateLiveLevelData::GetLiveLevelData() const
{
    // Works on a copy, so the values set on the overlay stay as they are and a second call does
    // not repeat notes that were already repeated. The notes must be repeated before
    // DefaultSetting, which counts and links the final array.
    LiveLevelData data = liveLevelData;
    data.notes = RepeatNoteData(liveLevelData.notes, repeatCount);
    DefaultSetting(data, zones);
    return data;
}

/* THE JUDGEMENT CHECKER */

void NoteJudgementCheker::Awake() { liveManager = engine::Ref<LiveManager>(PartNamed<LiveManager>(Owner(), "LiveManager")); }

// Clearing isJudged lets the same inputs be sent again in the next play. With initializeInputTime
// off, times, lanes and input types set by hand are kept.
void NoteJudgementCheker::Initialize(const std::vector<Cats::LiveNote>& notes)
{
    for (auto& input : checkInputs) input.isJudged = false;
    if (initializeInputTime) AutoSetting(notes);
}

void NoteJudgementCheker::AutoSetting(const std::vector<Cats::LiveNote>& notes)
{
    // A list that is long enough keeps its entries, and with them each testingTime. A shorter one
    // is replaced whole by defaults, so all offsets become 0.
    if (checkInputs.size() < notes.size()) checkInputs.assign(notes.size(), CheckInput{});
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto& note = notes[i];
        auto& input = checkInputs[i];
        input.inputTime = note.Time;
        input.lane = note.Lane;
        if (note.Type != Cats::LiveNoteType::Hold) {
            input.inputType = InputType::Press;
        } else if (note.Lane == 0 || note.Lane == 1) {
            // The flag tells whether the lane's last hold was a press. Starting from false, lane 0
            // holds at 1000 and 2500 become a press at 1000 and a release at 2500.
            bool& held = holdLane[static_cast<size_t>(note.Lane)];
            input.inputType = held ? InputType::Release : InputType::Press;
            held = !held;
        }
        // The prediction depends on the scripted offset alone, not on the note's time. With the
        // flag off, predictions already in the list are left for Move to compare against.
        if (initializePredictionResult) input.predictionResult = LiveNoteJudge::GetJudgeLevel(input.testingTime, 80, 150, 200);
    }
}

engine::Vec3 NoteJudgementCheker::GetAutoInputPosition(int lane)
{
    // Lane 1 is touched at the right edge of the screen, any other lane at x 0.
    return lane == 1 ? engine::Vec3{static_cast<float>(engine::ui::Screen::Width()), 0, 0} : engine::Vec3{};
}

// Does nothing until the judge, the manager and its clock all exist. The whole list is walked on
// each call, so inputs need not be sorted by time and several due in one frame are all sent, in
// list order.
void NoteJudgementCheker::Move(LiveNoteJudge* noteJudge)
{
    if (!noteJudge || !liveManager || !liveManager->GameTime()) return;
    for (size_t i = 0; i < checkInputs.size(); ++i) {
        auto& input = checkInputs[i];
        const int now = static_cast<int>(liveManager->GameTime()->GetGameTime() * 1000);
        // An input with inputTime 1000 and testingTime 50 is due at 1050: it waits at 1049 and is
        // sent on the first call at or after 1050. A late frame does not alter its judgement,
        // since the due time is passed on rather than the current one.
        if (now < input.InputTime() || input.isJudged) continue;
        // Auto mode at the input's exact millisecond: no rounding through seconds.
        noteJudge->OnAutoInput(input.InputTime());
        const double seconds = input.InputTime() / 1000.0;
        if (input.inputType == InputType::Release) noteJudge->OnReleased(input.lane, seconds, GetAutoInputPosition(input.lane));
        else noteJudge->OnPressed(input.lane, seconds, GetAutoInputPosition(input.lane));
        // Read straight after the touch, before the next input in the loop is sent to the same
        // judge. The result is stored even when no overlay is linked to show a mismatch.
        input.result = noteJudge->judgeLevelResult;
        if (input.result != input.predictionResult && liveDebug)
            liveDebug->stringBuilderSwap += std::string(kMismatchText) + std::to_string(i);
        input.isJudged = true;
    }
}

// Keeps the clock in milliseconds as a visible value; Move reads the clock itself and does not
// depend on it.
void NoteJudgementCheker::Update()
{
    if (liveManager && liveManager->isGamePlaying() && liveManager->GameTime())
        currentGameTime = static_cast<int>(liveManager->GameTime()->GetGameTime() * 1000);
}

/* THE OVERLAY */

std::string LiveDebug::DifferenceLine(double gameTime, double musicTime)
{
    const double difference = gameTime - musicTime;
    // The float nearest to 0.016 is slightly larger than the double 0.016, so a difference of
    // exactly 0.016 is still green, while 0.017 is red and -0.017 blue.
    const double threshold = static_cast<double>(0.016f);  // the single-precision step, widened
    if (difference >= threshold) return fmt::format("<color=red>{}</color>\n", difference);
    if (difference <= -threshold) return fmt::format("<color=blue>{}</color>do\n", difference);
    return fmt::format("<color=green>{}</color>\n", difference);
}

void LiveDebug::Awake()
{
    liveLevelDataControl = engine::Ref<LiveLevelDataControl>(PartNamed<LiveLevelDataControl>(Owner(), "LiveLevelDataControl"));
    // The test chart replaces the loaded one as soon as the control reports its data, through
    // SetLevelData. Without the flag the song's own chart is played.
    if (useDebugLevelData)
        if (auto* control = liveLevelDataControl.Get()) {
            engine::Ref<LiveDebug> self(this);
            const auto id = control->LevelDataLoaded.Add([self] {
                if (self) self->SetLevelData();
            });
            // The remover holds a Ref and tests it, because the control may be gone before this
            // overlay when the scene is torn down.
            unsubscribe_.push_back([control = liveLevelDataControl, id] {
                if (control) control->LevelDataLoaded.Remove(id);
            });
        }
    // A play of a song chosen on the song select gets the result-forcing
    // panel; any other (the debug menus' plays) is a stand-alone debug play,
    // whose song this overlay gives and which waits for its start button.
    auto* hub = Common::Instance();
    standAlone_ = !(hub && hub->SceneArgumentAs<LivePlay::SceneArgument>());
    livePlay = engine::Ref<LivePlay>(PartNamed<LivePlay>(Owner(), "LivePlay"));
    // Holds the play back: it must not start by itself once loaded, nor leave the scene when
    // finished, so that the start button can be used again. The manager is reached through the
    // play because this overlay's own liveManager is only found later, in StartRoutine.
    if (standAlone_)
        if (auto* play = livePlay.Get()) {
            play->awaitDebugSetup = true;
            play->gameStartOnLoaded = false;
            if (play->liveManager) play->liveManager->leaveSceneOnFinished = false;
        }
}

void LiveDebug::Start() { Spawn(StartRoutine()); }

// Each remover tests its own target, so the order in which the scene's objects are destroyed does
// not matter here.
void LiveDebug::OnDestroy()
{
    for (auto& f : unsubscribe_) f();
    unsubscribe_.clear();
}

engine::Task<void> LiveDebug::StartRoutine()
{
    ResetCountText();
    engine::Ref<LiveDebug> self(this);
    // Handlers capture a Ref to this overlay and test it, so a click that comes after the overlay
    // is gone does nothing.
    auto click = [&](engine::ui::Button* button, void (LiveDebug::*handler)()) {
        if (button)
            button->OnClick().Add([self, handler] {
                if (self) (self.Get()->*handler)();
            });
    };
    click(startButton.Get(), &LiveDebug::OnClickStart);
    click(finishButton.Get(), &LiveDebug::OnClickFinish);
    // Skip shares the finish handler: both end the play early and stop its result from being
    // reported.
    click(skipButton.Get(), &LiveDebug::OnClickFinish);
    click(exitButton.Get(), &LiveDebug::OnClickExit);
    if (auto* toggle = autoToggle.Get())
        toggle->OnValueChanged().Add([self](bool on) {
            if (self) self->AutoToggleChanged(on);
        });
    ButtonSettings(0);

    liveManager = engine::Ref<LiveManager>(PartNamed<LiveManager>(Owner(), "LiveManager"));
    noteJudge = engine::Ref<LiveNoteJudge>(PartNamed<LiveNoteJudge>(Owner(), "NoteJudge"));
    liveGame = engine::Ref<LiveGame>(PartNamed<LiveGame>(Owner(), "LiveGame"));
    auto listen = [&](engine::Event<>& event, void (LiveDebug::*handler)()) {
        const auto id = event.Add([self, handler] {
            if (self) (self.Get()->*handler)();
        });
        // The event is a member of the manager and is held here by plain reference, so it may only
        // be touched while the manager still exists. That is why the Ref is tested before Remove.
        unsubscribe_.push_back([manager = liveManager, &event, id] {
            if (manager) event.Remove(id);
        });
    };
    if (auto* manager = liveManager.Get()) {
        listen(manager->Initialized, &LiveDebug::Initialize);
        listen(manager->GameStarted, &LiveDebug::GameStarted);
        listen(manager->GameFinishWaiting, &LiveDebug::GameFinishWaiting);
    }
    if (auto* judge = noteJudge.Get()) {
        const auto id = judge->NoteJudge.Add([self](LiveNoteJudge::JudgeLevel, const Cats::LiveNote&, int, float, bool) {
            if (self) self->SetCountText();
        });
        unsubscribe_.push_back([judge = noteJudge, id] {
            if (judge) judge->NoteJudge.Remove(id);
        });
    }
    // The flag already holds this value; only the toggle's look has to follow it, so the handler
    // added above need not run.
    if (auto* toggle = autoToggle.Get()) toggle->SetIsOnWithoutNotify(useAuto1);
    stringBuilderSwap.clear();
    stringBuilderStack.clear();
    if (auto* widget = timingAdjustment.Get()) {
        widget->Initialize();
        widget->ValueUpdate.Add([self] {
            if (self) self->UpdateTimignAdjustmentValue();
        });
    }
    if (auto* widget = notesSpeedAdjustment.Get()) {
        // The listener is added before Initialize, so a ValueUpdate raised while the widget sets
        // itself up also reaches the manager. Range and starting value are set first for the same
        // call to use.
        widget->ValueUpdate.Add([self] {
            if (self) self->UpdateNotesSpeedAdjustmentValue();
        });
        widget->MinValue = 1;
        widget->MaxValue = 9;
        widget->CurrentValue = 5;
        widget->Initialize();
    }

    // This branch ends the routine: the song select's play brings its own song, so LoadData is not
    // called and the timing widget, which is hidden, is not applied at the start.
    if (!standAlone_) {
        // The panel of a song select's play: force the result, skip to the end.
        const std::vector<engine::Component*> hidden = {startButton.Get(), finishButton.Get(), exitButton.Get(), timingAdjustment.Get(),
                                                        notesSpeedAdjustment.Get()};
        for (auto* part : hidden) Show(part, false);
        if (auto* widget = DesignatingTrainingResultsObj.Get()) widget->SetActive(true);
        Show(skipButton.Get(), true);
        co_return;
    }
    if (auto* widget = DesignatingTrainingResultsObj.Get()) widget->SetActive(false);
    Show(skipButton.Get(), false);
    // A second listener on GameStarted, next to the one that sets the buttons. It gives the clocks
    // the widget's value at each start of a stand-alone play.
    if (auto* manager = liveManager.Get()) listen(manager->GameStarted, &LiveDebug::SetTimingAdjustmentValue);
    co_await LoadData();
}

engine::Task<void> LiveDebug::LoadData()
{
    auto* play = livePlay.Get();
    if (!play) co_return;
    engine::Ref<LiveDebug> self(this);
    LivePlay::AssetAddressName names;
    TN::Data::LiveDifficulty difficulty = TN::Data::LiveDifficulty::Normal;
    auto* hub = Common::Instance();
    const auto* argument = hub ? hub->SceneArgumentAs<LivePlay::DebugSceneArgument>() : nullptr;
    // Both the score and the music name are needed. If either is empty the whole argument is
    // passed over, with its difficulty and clear line, and the fallback song is played on Normal.
    if (argument && !argument->assetAddressName.AssetScoreName.empty() && !argument->assetAddressName.AssetMusicName.empty()) {
        names = argument->assetAddressName;
        difficulty = argument->difficultyLevel;
        play->difficultyLevel = argument->difficultyLevel;
        play->initClearLine = argument->initClearLine;
    } else {
        LivesMasterData row = livesMasterData;
        // An unset row falls back to song 1 of the table; if that is missing too, the names stay
        // empty.
        if (row.AssetScoreName.empty()) row = LivesMaster::Instance().FindItem(1).value_or(LivesMasterData{});
        names = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName, row.AssetMusicName};
        play->difficultyLevel = difficulty;
    }
    // The play may be destroyed while the assets load, so after the wait it is reached through a
    // Ref and not through the raw pointer.
    engine::Ref<LivePlay> playRef(play);
    co_await play->RegistertLevelData(names, difficulty, "", "");
    if (playRef) playRef->setupWaiting = true;
}

void LiveDebug::ButtonSettings(int mode)
{
    // A stand-alone play goes through 0 (ready), 1 (playing), 4 (finishing, all of these controls
    // off) and 2 (finished, start and exit on again). Any other number returns early and leaves
    // both the controls and the kept mode as they were.
    bool startExit = false, others = false;
    switch (mode) {
    case 0:
    case 2:
        startExit = true;
        break;
    case 1:
        others = true;
        break;
    case 4:
        break;
    default:
        return;
    }
    buttonMode_ = mode;
    SetInteractable(startButton.Get(), startExit);
    SetInteractable(exitButton.Get(), startExit);
    const std::vector<engine::ui::Selectable*> controls = {finishButton.Get(), skipButton.Get(), autoToggle.Get(), successToggle.Get(),
                                                           designatedResultToggle.Get()};
    for (auto* control : controls) SetInteractable(control, others);
}

void LiveDebug::OnClickStart()
{
    auto* manager = liveManager.Get();
    if (!manager) return;
    manager->Initialize(0);
    ResetCountText();
    OnPressStartButton.Invoke();
    // Start is disabled before the play is spawned, so a second press cannot begin another one.
    // GameStarted sets the same mode again, which also covers plays not begun by this button.
    ButtonSettings(1);
    Spawn(manager->PlayLiveGame(0));
}

void LiveDebug::OnClickFinish()
{
    // Reporting is turned off before the finish sequence is spawned, so the flag is already false
    // when that sequence runs.
    MarkDebugPlay();
    if (auto* manager = liveManager.Get()) Spawn(manager->GameFinish());
    ButtonSettings(4);
}

void LiveDebug::MarkDebugPlay()
{
    // Update calls this on every frame of an auto play; testing reportResult first makes the log
    // line appear once and not each frame.
    if (auto* play = livePlay.Get(); play && play->reportResult) {
        play->reportResult = false;
        engine::Log::Info("the live debug panel drives this play: its result will not be reported");
    }
}

void LiveDebug::OnClickExit()
{
    OnPressExitButton.Invoke();
    // The time scale belongs to the engine, not to the scene, so a changed value would carry over
    // into the menu.
    if (auto* e = engine::Engine::Current()) e->GetTime().SetTimeScale(1);
    Common::LoadScene("DebugMenu", false, true);
}

void LiveDebug::GoToDebugMenu() { Common::LoadScene("DebugMenu", true, true); }

void LiveDebug::AutoToggleChanged(bool isOn) { useAuto1 = isOn; }

void LiveDebug::GameStarted()
{
    // The start event comes again with each replay, but the finish listener may be added only
    // once, or GameFinish would run several times per play.
    if (!cancelEventRegisterFlag) {
        cancelEventRegisterFlag = true;
        // LiveGame is released from the finish event first, because this overlay's GameFinish
        // calls it directly, after a forced score has been put in place.
        if (auto* game = liveGame.Get()) game->ReleaseGameFinished();
        if (auto* manager = liveManager.Get()) {
            engine::Ref<LiveDebug> self(this);
            const auto id = manager->GameFinished.Add([self] {
                if (self) self->GameFinish();
            });
            unsubscribe_.push_back([manager = liveManager, id] {
                if (manager) manager->GameFinished.Remove(id);
            });
        }
    }
    ButtonSettings(1);
}

void LiveDebug::GameFinishWaiting() { ButtonSettings(4); }

void LiveDebug::GameFinish()
{
    auto* manager = liveManager.Get();
    if (manager) manager->ResetAudio();
    // Nothing is forced unless the designated result toggle is on. Success wins when both success
    // and failed are on, and with neither on the played score stands.
    if (designatedResultToggle && designatedResultToggle->IsOn() && manager && manager->LiveScore()) {
        const int notes = manager->Chart().gameHeader.NoteCount;
        bool forced = false;
        if (successToggle && successToggle->IsOn()) {
            manager->LiveScore()->FullPerfectSetting(notes);
            forced = true;
        } else if (failedToggle && failedToggle->IsOn()) {
            manager->LiveScore()->FullBadSetting(notes);
            forced = true;
        }
        // A result made up here is shown, never reported.
        if (forced) MarkDebugPlay();
    }
    ButtonSettings(2);
    // Comes after the score is replaced and the play marked, so what LiveGame does at the end
    // works with the forced values.
    if (auto* game = liveGame.Get()) game->GameFinish();
    OnPressFinishButton.Invoke();
    if (manager && manager->Bgm()) manager->Bgm()->Stop();
    // Start is enabled again by mode 2, so the auto player is put back to the first note for the
    // next play.
    if (auto* input = autoInput.Get()) input->noteIndex = 0;
}

void LiveDebug::Initialize()
{
    if (useAuto2 && noteJudgementCheker && liveManager) noteJudgementCheker->Initialize(liveManager->Chart().notes);
}

void LiveDebug::SetLevelData()
{
    if (auto* control = liveLevelDataControl.Get(); control && createLevelData)
        control->levelData = createLevelData->GetLiveLevelData();
}

// Both clocks get the same offset, so that notes and game time stay aligned. GameTime may be null
// and is tested; NotesTime is a reference and needs no test.
void LiveDebug::SetTimingAdjustmentValue()
{
    auto* widget = timingAdjustment.Get();
    auto* manager = liveManager.Get();
    if (!widget || !manager) return;
    if (manager->GameTime()) manager->GameTime()->SetTimingAdjustmentSecond(widget->CurrentValue);
    manager->NotesTime().SetTimingAdjustmentTime(widget->CurrentValue);
}

// Stores the value in the manager only; the clocks are not touched here.
void LiveDebug::UpdateTimignAdjustmentValue()
{
    if (liveManager && timingAdjustment) liveManager->timingAdjustmentValue = timingAdjustment->CurrentValue;
}

void LiveDebug::UpdateNotesSpeedAdjustmentValue()
{
    if (liveManager && notesSpeedAdjustment) liveManager->notesSpeedAdjustmentValue = notesSpeedAdjustment->CurrentValue;
}

void LiveDebug::ResetCountText()
{
    if (goodText) goodText->SetText("Good：0");
    if (perfectText) perfectText->SetText("Perfect：0");
    if (badText) badText->SetText("Bad：0");
}

void LiveDebug::SetCountText()
{
    auto* score = liveManager ? liveManager->LiveScore() : nullptr;
    if (!score) return;
    if (goodText) goodText->SetText("Good：" + std::to_string(score->goodCount));
    if (perfectText) perfectText->SetText("Perfect：" + std::to_string(score->perfectCount));
    if (badText) badText->SetText("Bad：" + std::to_string(score->badCount));
}

void LiveDebug::DrawBgmTimeAndLiveTimeDifference()
{
    auto* manager = liveManager.Get();
    if (!manager || !manager->GameTime()) return;
    // Counted only when the clock text is drawn, so the numbers in the press and release log are
    // drawn frames and stay 0 with useDrawText off.
    ++frameCount;
    const double game = manager->GameTime()->GetGameTime();
    // Without a music source the time counts as 0, so the difference shown equals the game time.
    const double music = manager->Bgm() ? manager->Bgm()->Time() : 0;
    stringBuilderSwap += fmt::format("<color=blue>{}</color>\n", game);
    stringBuilderSwap += fmt::format("<color=red>{}</color>\n", music);
    // Put at the front, so the difference leads the text, followed by mismatches Move added this
    // frame, the two times and then the touch log.
    stringBuilderSwap.insert(0, DifferenceLine(game, music));
    DrawDebugText(stringBuilderSwap + stringBuilderStack);
    stringBuilderSwap.clear();
}

void LiveDebug::DrawDebugText(const std::string& line)
{
    if (text) text->SetText(line);
}

void LiveDebug::OnPressed(int, double, engine::Vec3)
{
    // Inserted at the front, so the newest touch is on top. Unlike the clock text, this log is not
    // cleared after drawing.
    stringBuilderStack.insert(0, fmt::format("<color=blue>Press：{}</color>\n", frameCount));
}

void LiveDebug::OnReleased(int, double, engine::Vec3)
{
    stringBuilderStack.insert(0, fmt::format("<color=red>Release：{}</color>\n", frameCount));
}

void LiveDebug::Update()
{
    auto* manager = liveManager.Get();
    if (manager && manager->isGamePlaying()) {
        // Marked before the auto players move, so the play is already unreported when the first
        // automatic touch reaches the judge.
        if ((useAuto1 && autoInput) || (useAuto2 && noteJudgementCheker)) MarkDebugPlay();
        if (useAuto1 && autoInput) autoInput->Move(noteJudge.Get(), manager);
        if (useAuto2 && noteJudgementCheker) noteJudgementCheker->Move(noteJudge.Get());
        if (useDrawText) DrawBgmTimeAndLiveTimeDifference();
    }
    // Drawing empties this text each frame. With useDrawText off, mismatch messages would pile up,
    // and this limit keeps them from growing without end.
    if (stringBuilderSwap.size() > kMaxTextLength) stringBuilderSwap.clear();
}

engine::Task<void> LiveDebug::CreateDebugObject()
{
    // Held for the app's run: the overlay stays until its scene goes.
    static std::unique_ptr<AssetReferenceInstanceCache> overlay;
    // The static owner outlives this coroutine and so keeps the overlay alive. A second call
    // disposes of the earlier overlay before it makes the new one.
    if (overlay) overlay->Dispose();
    overlay = std::make_unique<AssetReferenceInstanceCache>(LiveDebugTools::kOverlayTemplate);
    if (!co_await overlay->Wait()) engine::Log::Warning("the live debug overlay could not be made");
}
