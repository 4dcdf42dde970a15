/*
 * Drives a song session by comparing the game clock with positions in the chart each frame and
 * raising an event as each one is passed. Judgements arrive through events subscribed in Start, go
 * to the score, and come back as gauge steps that light segments and announce the clear. Pausing
 * has to stop the time scale, the sound sources and the rhythm clock together, and resuming has to
 * start them again together. The music source and clip must be set before the first Initialize,
 * which measures the clip. The button component wraps pause and resume with the window and
 * countdown, and the automatic player feeds the judge from the same chart.
 */
#include "live/LiveManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "live/LiveGameUI.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "live/LiveWaits.h"
#include "savedata/UserData.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

using JudgeLevel = LiveNoteJudge::JudgeLevel;

namespace {

void SetTimeScale(double scale)
{
    if (auto* e = engine::Engine::Current()) e->GetTime().SetTimeScale(scale);
}

// Null while the shared hub or its user data does not exist; Initialize then falls back to default
// settings.
const TN::Data::ConfigData* Config()
{
    auto* hub = Common::Instance();
    return hub && hub->UserData() ? &hub->UserData()->Config : nullptr;
}

void SetInteractable(engine::ui::Button* button, bool value)
{
    if (button) button->SetInteractable(value);
}

// Gives Chart() something to refer to when there is no level control, so callers can loop over the
// chart without a null test.
const LiveLevelData kNoChart{};

}  // namespace

::GameTime* LiveManager::GameTime() const { return gameTime.Get(); }

// The reference points into the level control's own data. Loading another chart changes what it
// shows, so do not keep it across a reload.
const LiveLevelData& LiveManager::Chart() const
{
    auto* control = liveLevelDataControl.Get();
    return control ? control->levelData : kNoChart;
}

LiveLevelData LiveManager::LevelData() const { return Chart(); }

double LiveManager::GameSeconds() const { return gameTime ? gameTime->GetGameTime() : 0.0; }

// The ids are kept so that OnDestroy can remove these handlers. They capture this and must not be
// called once the component is gone.
void LiveManager::Start()
{
    if (noteJudge)
        judgeId_ = noteJudge->NoteJudge.Add(
            [this](JudgeLevel level, const Cats::LiveNote& note, int, float, bool) { OnNoteJudge(level, note); });
    if (liveScore) gaugeId_ = liveScore->UpGaugeCount.Add([this](int n, bool clear) { OnUpGaugeCount(n, clear); });
    if (scoreGauge) litId_ = scoreGauge->Lit.Add([this](int n) { OnLit(n); });
    if (auto* e = engine::Engine::Current())
        focusId_ = e->GetInput().FocusChanged.Add([this](bool focus) {
            // Only the loss of focus acts. Regaining it does not resume the song; that is left to
            // an explicit UnPause.
            if (!focus) PauseFromOutside();
        });
}

void LiveManager::OnDestroy()
{
    if (noteJudge) noteJudge->NoteJudge.Remove(judgeId_);
    if (liveScore) liveScore->UpGaugeCount.Remove(gaugeId_);
    if (scoreGauge) scoreGauge->Lit.Remove(litId_);
    if (auto* e = engine::Engine::Current()) e->GetInput().FocusChanged.Remove(focusId_);
}

void LiveManager::OnDisable() { ResetAudio(); }

void LiveManager::OnApplicationPause(bool paused)
{
    if (paused) PauseFromOutside();
}

void LiveManager::PauseFromOutside()
{
    // Focus loss and an application pause can both arrive for one interruption; the isPause test
    // makes the second do nothing.
    if (liveStatus == GeneralDefine::LiveStatus::Playing && !isPause) {
        // The button control is preferred because it also opens the pause window, which holds the
        // button to resume.
        if (liveButtonControl)
            liveButtonControl->Pause();
        else
            Pause();
    }
}

void LiveManager::Initialize(int clearLine)
{
    const LiveLevelData& chart = Chart();
    // This part runs once per component. A later call resets the progress below but keeps the
    // first clear line, timing offset and note times, even if the argument or the settings have
    // changed.
    if (!isInitialized) {
        ComputeSpecialVideoFinishTime();
        const int liveTiming = Config() ? Config()->liveTiming : defaultTimingAdjustment;
        std::vector<int> notes, zoneStarts, zoneEnds, bpms;
        for (const auto& n : chart.notes) notes.push_back(n.Time);
        for (const auto& z : chart.zones) {
            zoneStarts.push_back(z.Time1);
            zoneEnds.push_back(z.Time2);
        }
        for (const auto& b : chart.bpm) bpms.push_back(b.Time);
        // The setting is centred on the default of 49: 49 gives 0, 52 gives 3 and 47 gives -2.
        timingAdjustmentValue = CastUseInGameTimingAdjustmentValue(liveTiming);
        notesTime.Initialize(timingAdjustmentValue, std::move(notes), std::move(zoneStarts), std::move(zoneEnds),
                             std::move(bpms));
        initClearLine = clearLine;
        notesSpeedAdjustmentValue = Config() ? Config()->liveNotesSpeed : 5;
        isInitialized = true;
    }
    currentZoneIndex = 0;
    isZone = false;
    gameFinishOnceFlag = false;
    // Tempo record 0 is in force from the start, so the next one to wait for is 1. ChangedBpm is
    // therefore not raised for record 0.
    nextBpmIndex = 1;
    beatCount = 0;
    if (auto* music = Bgm()) music->SetTime(0);
    // A chart without notes has nothing to count: it ends with its music.
    isNoteFinish = chart.gameHeader.NoteCount <= 0;
    if (liveScore) {
        liveScore->Initialize(initClearLine, chart.gameHeader.NoteCount);
        // Starts from the gauge the score already shows, so that OnUpGaugeCount lights only
        // segments gained later.
        litGaugeCount_ = liveScore->GetCurrentGaugeCount();
    }
    if (liveCombo) liveCombo->SetCombo(0);
    isStopUpdate = false;
    // Raised last, so handlers see the session fully reset.
    Initialized.Invoke();
}

void LiveManager::ComputeSpecialVideoFinishTime()
{
    const LiveLevelData& chart = Chart();
    // Only the first special note sets the time; later ones are ignored.
    auto sp = std::find_if(chart.notes.begin(), chart.notes.end(),
                           [](const Cats::LiveNote& n) { return n.Type == Cats::LiveNoteType::TapSp; });
    tapSpExists = sp != chart.notes.end();
    if (!tapSpExists) return;
    const float t = static_cast<float>(sp->Time);
    float lengthMs = 0;
    if (auto* music = Bgm(); music && music->Clip())
        lengthMs = static_cast<float>(std::lround(music->Clip()->Length() * 1000.0));
    float a = 0;
    for (size_t j = 0; j < chart.bpm.size(); ++j) {
        const float begin = static_cast<float>(chart.bpm[j].Time);
        // Each tempo record covers the time from its own start up to, but not including, the next
        // one; the last runs to the end of the music. Without a clip that end is 0, the last
        // record matches nothing, and no time is added to the note's.
        const float end = j + 1 < chart.bpm.size() ? static_cast<float>(chart.bpm[j + 1].Time) : lengthMs;
        if (begin <= t && t < end) {
            if (chart.bpm[j].BpmValue > 0)
                a = static_cast<float>(chart.bpm[j].BeatValue) * 60.0f * 4.0f / static_cast<float>(chart.bpm[j].BpmValue);
            break;
        }
    }
    videoSpFinishTime = t / 1000.0f + a;
}

engine::Task<void> LiveManager::PlayLiveGame(int waitTime)
{
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    // An offset of 3 steps delays the music by 3 * 8 = 24 ms. A negative offset cannot start the
    // music early, so the delay stays 0 and the offset reaches only the clock.
    const double delay = std::max(0.0, timingAdjustmentValue * timingAdjustmentIncreaseAmount / 1000.0);
    if (auto* music = Bgm()) music->PlayDelayed(delay);
    liveStatus = GeneralDefine::LiveStatus::Playing;
    if (liveGameUI) SetInteractable(liveGameUI->PauseButton(), true);
    // There is no co_await between scheduling the music and starting the clock, so no frame sees
    // one without the other.
    if (gameTime) gameTime->Initialize(gameTime->RealtimeNow(), timingAdjustmentValue, Bgm());
    videoSpFinishFlag = false;
    // Once the music has really started (its position moves: an output may
    // take a while to start), the clock is put on it.
    Spawn([](LiveManager* self, int waitMs) -> engine::Task<void> {
        // self and waitMs are parameters, not captures: a coroutine keeps its parameters in its
        // own frame, while captures live in the lambda object, which is destroyed at the end of
        // this statement.
        co_await engine::Delay(waitMs, engine::DelayType::Scaled);
        engine::Ref<engine::audio::AudioSource> music(self->Bgm());
        // A source that is missing or has been destroyed ends the wait at once.
        co_await LiveWaits::Until([music] { return !music || music->TimeSamples() > 0; }, kMusicStartWaitSeconds,
                                  "the music's start");
        if (self->gameTime) self->gameTime->AdjustmentTimeLag();
    }(this, static_cast<int>(delay * 1000)));
    GameStarted.Invoke();
}

void LiveManager::SetBgmAudioSource()
{
    auto* audio = LiveSounds::Manager();
    bgm_ = engine::Ref<engine::audio::AudioSource>(
        audio ? audio->GetAudioSource(AudioManager::AudioSourceName_BgmGame, bgmAudioSourceNum) : nullptr);
}

void LiveManager::SetBgmAudioClip(engine::audio::AudioClipPtr clip)
{
    // Without a source the clip is dropped silently, so SetBgmAudioSource has to be called first.
    if (auto* music = Bgm()) music->SetClip(std::move(clip));
}

void LiveManager::SetCountdownSE()
{
    if (liveGameUI && liveGameUI->LiveUITelop()) liveGameUI->LiveUITelop()->CountdownSE = livePlayCommonSound.countdownSound;
}

bool LiveManager::isGamePlaying() const
{
    return liveStatus == GeneralDefine::LiveStatus::Playing && !isPause && !(gameTime && gameTime->StoppingUpdate());
}

float LiveManager::GetBgmTime() const
{
    auto* music = Bgm();
    // Also keeps the division below from dividing by zero.
    if (!music || !music->Clip() || music->Clip()->Samples() <= 0) return 0;
    const auto& clip = *music->Clip();
    // Played fraction times length: sample 441000 of 882000 in a 20-second clip gives 10 seconds.
    return static_cast<float>(music->TimeSamples()) / static_cast<float>(clip.Samples()) *
           static_cast<float>(clip.Length());
}

void LiveManager::Update()
{
    using GeneralDefine::LiveStatus;
    if (liveStatus == LiveStatus::Playing && gameTime && gameTime->StoppingUpdate() && !isPause) {
        // Set before pausing, because Pause reads it to record where the music must restart.
        isStopUpdate = true;
        if (liveButtonControl)
            liveButtonControl->Pause();
        else
            Pause();
    }
    if (!isGamePlaying()) return;

    auto* music = Bgm();
    // A missing source counts as stopped, so a session without music ends once its notes are
    // counted.
    if ((!music || !music->IsPlaying()) && isNoteFinish && !gameFinishOnceFlag) Spawn(GameFinish());

    const LiveLevelData& chart = Chart();
    const double g = GameSeconds();
    // The index moves on only when a zone is left. A slow frame that jumps over a whole zone
    // therefore still raises InZone and then OutZone, and the next zone is looked at in the
    // following frame.
    if (currentZoneIndex < static_cast<int>(chart.zones.size())) {
        const auto& zone = chart.zones[static_cast<size_t>(currentZoneIndex)];
        if (g >= zone.Time1 / 1000.0 && !isZone) {
            isZone = true;
            InZone.Invoke();
        }
        if (g > zone.Time2 / 1000.0 && isZone) {
            isZone = false;
            ++currentZoneIndex;
            OutZone.Invoke();
        }
    }
    // At most one tempo change is taken per frame; if several are due, the following frames catch
    // up.
    if (nextBpmIndex < static_cast<int>(chart.bpm.size()) &&
        g >= chart.bpm[static_cast<size_t>(nextBpmIndex)].Time / 1000.0) {
        const auto& record = chart.bpm[static_cast<size_t>(nextBpmIndex)];
        ++nextBpmIndex;
        // Beats are counted from the start of each tempo record, so the count begins again with
        // it.
        beatCount = 0;
        ChangedBpm.Invoke(record);
    }
    // The record in force is the one before nextBpmIndex. With no tempo records the first test
    // fails and no beat is raised.
    if (nextBpmIndex - 1 < static_cast<int>(chart.bpm.size()) && nextBpmIndex >= 1) {
        const auto& current = chart.bpm[static_cast<size_t>(nextBpmIndex - 1)];
        if (current.BpmValue > 0) {
            const float b = 60.0f / static_cast<float>(current.BpmValue);
            // At 120 beats a minute b is 0.5 seconds. The first beat comes just after the record's
            // start and the second just after 0.5 seconds; at 1.2 seconds the quotient is 2.4,
            // which releases the third if two were counted. Only one beat is raised per frame, so
            // missed ones follow in later frames.
            if ((g - current.Time / 1000.0) / b > beatCount) {
                ++beatCount;
                BeatTiming.Invoke(b);
            }
        }
    }
    if (tapSpExists && !videoSpFinishFlag && g >= videoSpFinishTime) {
        videoSpFinishFlag = true;
        SpecialVideoFinished.Invoke();
    }
}

void LiveManager::OnNoteJudge(JudgeLevel level, const Cats::LiveNote& note)
{
    if (!liveScore) return;
    // Comes first, because the combo and the three counts read below must include this judgement.
    liveScore->AddScore(level, note);
    if (liveCombo) liveCombo->SetCombo(liveScore->currentCombo);
    if (liveScore->goodCount + liveScore->badCount + liveScore->perfectCount >= Chart().gameHeader.NoteCount)
        isNoteFinish = true;
}

void LiveManager::OnUpGaugeCount(int count, bool isClear)
{
    // A step that skips segments lights each skipped one in order, so the
    // last segment (and the clear it announces) is never passed over.
    auto* gauge = scoreGauge.Get();
    if (!gauge) return;
    const int last = std::min(count, gauge->SegmentCount());
    // With 2 segments lit and a new count of 5, segments 2, 3 and 4 are lit in turn. A count that
    // is not higher than before lights nothing.
    for (int i = std::max(litGaugeCount_, 0); i < last; ++i) {
        // Updated before the call, so anything that OnGauge sets off already finds this segment
        // counted.
        litGaugeCount_ = i + 1;
        gauge->OnGauge(i);
    }
    if (isClear) gauge->ClearGauge();
}

void LiveManager::OnLit(int count)
{
    // The clear follows the gauge's own Lit event, not the score, so it is announced when the last
    // segment is reported lit.
    if (count == LiveScore::maxGaugeCount) GameCleared.Invoke();
}

engine::Task<void> LiveManager::GameFinish()
{
    if (gameFinishOnceFlag) co_return;
    GameFinishWaiting.Invoke();
    // Set before the wait: the status is still Playing during it, so Update keeps running and
    // would otherwise start another finish.
    gameFinishOnceFlag = true;
    co_await engine::Delay(finishWaitTime * 1000.0, engine::DelayType::Scaled);
    liveStatus = GeneralDefine::LiveStatus::Finish;
    if (liveGameUI) SetInteractable(liveGameUI->PauseButton(), false);
    // Done before GameFinished, so that its handlers read the final maximum combo.
    if (liveScore) liveScore->UpdateMaxCombo();
    GameFinished.Invoke();
}

void LiveManager::Pause()
{
    isPause = true;
    SetTimeScale(0);
    if (auto* music = Bgm()) music->Pause();
    PauseSound(AudioManager::AudioSourceName_SeGame);
    PauseSound(AudioManager::AudioSourceName_VoiceGame);
    // After a stall the song resumes from the clock, not from where the music was paused. A last
    // good frame at 140.0 with 20.0 spent outside the game gives 120.0.
    if (isStopUpdate && gameTime) restartBgmTime = gameTime->backFrameRealTime - gameTime->GetTotalTimeOutSideGame();
    if (gameTime) gameTime->Pause();
    GamePaused.Invoke();
}

void LiveManager::UnPause()
{
    if (auto* music = Bgm()) {
        if (isStopUpdate) {
            // The game time of the last good frame, in the music's own time
            // (the clock runs the positive offset ahead of it).
            const double offset = gameTime ? gameTime->TimingAdjustmentSecond() : 0.0;
            music->Stop();
            // With 120.0 recorded and an offset of 0.024 the music restarts at 119.976. A stall
            // before the delayed music began could give a negative position, which becomes 0.
            music->SetTime(std::max(0.0, restartBgmTime - offset));
            music->Play();
        } else {
            music->UnPause();
        }
    }
    UnPauseSound(AudioManager::AudioSourceName_SeGame);
    UnPauseSound(AudioManager::AudioSourceName_VoiceGame);
    isPause = false;
    // Sets the normal speed, not the scale that was in force before the pause.
    SetTimeScale(1);
    if (gameTime) gameTime->UnPause();
    GameUnPaused.Invoke();
}

namespace {
// Runs f on each existing source of a pool. A missing audio manager, a missing pool or an empty
// slot is skipped, so callers need no tests.
template <typename F>
void ForEachSource(std::string_view poolName, F&& f)
{
    auto* audio = LiveSounds::Manager();
    if (!audio) return;
    if (auto sources = audio->GetAudioSourceArray(poolName))
        for (auto* s : *sources)
            if (s) f(*s);
}
}  // namespace

void LiveManager::PauseSound(std::string_view poolName)
{
    ForEachSource(poolName, [](engine::audio::AudioSource& s) { s.Pause(); });
}

void LiveManager::UnPauseSound(std::string_view poolName)
{
    ForEachSource(poolName, [](engine::audio::AudioSource& s) { s.UnPause(); });
}

// Ends the effects and voices of the session and takes looping off the effect sources. The music
// source is not touched here.
void LiveManager::ResetAudio()
{
    ForEachSource(AudioManager::AudioSourceName_SeGame, [](engine::audio::AudioSource& s) { s.SetLoop(false); });
    auto* audio = LiveSounds::Manager();
    if (!audio) return;
    audio->StopAll(AudioManager::AudioSourceName_SeGame);
    audio->StopAll(AudioManager::AudioSourceName_VoiceGame);
}

/* BUTTONS */

void LiveButtonControl::Initialize(bool enableSceneQuitButton)
{
    auto* ui = liveGameUI.Get();
    // A second call must not add the handlers again, or one click would act twice. Without a UI
    // nothing is marked as bound, so a later call can still bind.
    if (!ui || bound_) return;
    bound_ = true;
    if (auto* b = ui->PauseButton()) b->OnClick().Add([this] { Pause(); });
    if (enableSceneQuitButton)
        if (auto* b = ui->BreakButton()) b->OnClick().Add([this] { GoToLiveSelect(); });
    if (auto* b = ui->RestartButton()) b->OnClick().Add([this] { UnPause(); });
    if (auto* b = ui->OkButton()) b->OnClick().Add([this] { OkButton(); });
}

void LiveButtonControl::Pause()
{
    if (liveManager) liveManager->Pause();
    if (auto* ui = liveGameUI.Get()) {
        if (auto* o = ui->PauseGround()) o->SetActive(true);
        if (auto* o = ui->PauseWindow()) o->SetActive(true);
    }
    if (auto* hub = Common::Instance(); hub && hub->ButtonSounds()) LiveSounds::Play(hub->ButtonSounds()->pushButtonSe);
}

void LiveButtonControl::UnPause() { Spawn(UnPauseRoutine()); }

engine::Task<void> LiveButtonControl::UnPauseRoutine()
{
    if (auto* ui = liveGameUI.Get()) {
        if (auto* o = ui->PauseGround()) o->SetActive(false);
        if (auto* o = ui->PauseWindow()) o->SetActive(false);
    }
    if (auto* hub = Common::Instance(); hub && hub->ButtonSounds()) LiveSounds::Play(hub->ButtonSounds()->yesButtonSe);
    // The game is still paused here and its time scale is 0, so the countdown must not wait on
    // scaled time: it would never end.
    if (!DebugPlayFlag)
        if (auto* ui = liveGameUI.Get(); ui && ui->LiveUITelop()) co_await ui->LiveUITelop()->CountdownAnimation();
    // Tested after the countdown, since the manager may have been destroyed in the meantime.
    if (liveManager) liveManager->UnPause();
}

void LiveButtonControl::OkButton()
{
    if (liveManager) liveManager->onOkButton = true;
}

void LiveButtonControl::GoToLiveSelect()
{
    if (auto* hub = Common::Instance(); hub && hub->ButtonSounds()) LiveSounds::Play(hub->ButtonSounds()->noButtonSe);
    // The pause window may have left the scale at 0. It belongs to the engine, not to this scene,
    // so the next scene would start frozen.
    SetTimeScale(1);
    Common::LoadScene("LiveSelect", true, true);
}

/* AUTO PLAY */

void LiveAutoInput::Move(::LiveNoteJudge* judge, LiveManager* manager)
{
    if (!judge || !manager) return;
    const auto& notes = manager->Chart().notes;
    const double g = manager->GameTime() ? manager->GameTime()->GetGameTime() : 0.0;
    // Several notes may fall due within one frame, and all are played in chart order. Stopping at
    // the first one not yet due relies on the notes being sorted by time.
    while (noteIndex < static_cast<int>(notes.size())) {
        // Added in 64 bits and then clamped, so a large judgeTime cannot overflow. A note at 1500
        // ms with a judgeTime of -20 is due at 1480.
        const int due = static_cast<int>(std::clamp<long long>(
            static_cast<long long>(manager->NotesTime().GetNoteTimeMill(noteIndex)) + judgeTime,
            std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (g < due / 1000.0) break;
        const auto& note = notes[static_cast<size_t>(noteIndex)];
        // The judge is given the due time, not the frame's time. A note due at 1.500 seconds and
        // handled in a frame at 1.510 is still judged at 1.500, whatever the frame rate.
        judge->OnAutoInput(due);
        // Only a hold with a link back to its start is a release; hold starts and all other notes
        // are presses.
        const bool press = note.Type != Cats::LiveNoteType::Hold || note.Prev < 0;
        if (press)
            judge->OnPressed(note.Lane, due / 1000.0, GetAutoInputPosition(note.Lane));
        else
            judge->OnReleased(note.Lane, due / 1000.0, GetAutoInputPosition(note.Lane));
        ++noteIndex;
    }
}

engine::Vec3 LiveAutoInput::GetAutoInputPosition(int lane)
{
    // Lane 1 maps to the right edge of the screen; every other lane, the centre lane 4 included,
    // maps to the origin.
    return lane == 1 ? engine::Vec3{static_cast<float>(engine::ui::Screen::Width()), 0, 0} : engine::Vec3{};
}
