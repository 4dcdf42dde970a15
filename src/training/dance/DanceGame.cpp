/*
 * Runs a dance session on the manager's game clock. Start hooks up the swipe, tempo and finish
 * events; StartGame waits, resets the counters and sets the status to Playing, without which
 * Update and OnSwiped return at once. Update then closes the judgement windows whose time is over,
 * shows the trainer's moves and switches between lesson and dance parts. During play only
 * CloseWindow moves the bar, beat and note counters, and swipes are compared with those same
 * counters. They stop at a note until its exact bar and beat come round, so a level has to pass
 * CheckLevel's ordering rules first.
 */
#include "training/dance/DanceGame.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "training/GameBpm.h"
#include "training/MiniGameLevelRules.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRandom.h"
#include "training/SimpleAnimationPlayer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TouchGestureRecognizer.h"
#include "ui/audio/AudioManager.h"

using State = DanceCharacter::State;
using Status = GeneralDefine::MiniGameStatus;

// Returns the first reason found for refusing the level, or an empty string. The checks build on
// each other: the ordering loop at the end indexes notes by Prev without a test, because the loop
// before it has already proved each Prev valid.
std::string DanceGame::CheckLevel(const MiniGameLevelData& level, float judgementTime)
{
    using namespace MiniGameLevelRules;
    if (auto why = Tempos(level); !why.empty()) return why;
    // The cats that join: a bit set of the five.
    if (auto why = ZoneParameters(level, 0, 31, "猫の組"); !why.empty()) return why;
    // Windows of neighbouring beats must not touch. At 120 beats a minute half a beat is 0.25 s,
    // so 0.15 s passes; at 240 it is 0.125 s and the level is refused. The negated form also
    // refuses a result that is not a number.
    for (const auto& b : level.bpm)
        if (!(judgementTime < static_cast<float>(60.0 / b.BpmValue) / 2.0f)) return "判定の幅が半拍以上あります";
    if (level.notes.size() < 2) return "ノーツが足りません";
    if (auto why = Times(level, Order::Ascending); !why.empty()) return why;
    const int count = static_cast<int>(level.notes.size());
    static const std::set<int> angles{0, 90, 180, 270};
    for (int i = 0; i < count; ++i) {
        const auto& n = level.notes[static_cast<size_t>(i)];
        // A lesson note needs its own angle and beat; an input note takes both from the lesson
        // note it points to, so only its Prev is tested.
        if (!n.Flag1) {
            if (!angles.count(n.Angle)) return NoteName(static_cast<size_t>(i)) + " の向きが上下左右ではありません";
            if (n.Param2 < 1 || n.Param2 > BeatNumber) return NoteName(static_cast<size_t>(i)) + " の拍が 1 から 4 ではありません";
            continue;
        }
        // The range tests come first, so the lookup by Prev is never out of bounds.
        if (n.Prev < 0 || n.Prev >= count || level.notes[static_cast<size_t>(n.Prev)].Flag1)
            return NoteName(static_cast<size_t>(i)) + " の Prev がレッスンのノーツではありません";
    }
    // The beat counters pass the notes in their order, one beat at a time:
    // each note's bar and beat must come after the one before, and lie no
    // later than the bars the level's time can reach (at its fastest tempo,
    // one part more), or the session would wait for it for ever.
    double fastest = 0;
    for (const auto& b : level.bpm) fastest = std::max(fastest, b.BpmValue);
    const double reachableBeats = level.notes.back().Time / 1000.0 * fastest / 60.0;
    // If the last note is at 8000 ms and the fastest tempo is 120, that makes 16 beats or 4 bars,
    // and the limit is 4 + 1 + 2 = bar 7.
    const int lastBar = static_cast<int>(reachableBeats / BeatNumber) + 1 + kBarsPerPart;
    // Starts below zero so that bar 1, beat 1, which is position 0, is accepted as the first note.
    int before = -1;
    for (int i = 0; i < count; ++i) {
        const auto& n = level.notes[static_cast<size_t>(i)];
        if (n.Param1 < 1 || n.Param1 > lastBar)
            return NoteName(static_cast<size_t>(i)) + " の小節がレベルの外にあります";
        const int beat = n.Flag1 ? level.notes[static_cast<size_t>(n.Prev)].Param2 : n.Param2;
        // Counts beats from the start of the level: bar 3, beat 2 gives 2 * 4 + 1 = 9.
        const int position = (n.Param1 - 1) * BeatNumber + (beat - 1);
        // Equal positions are refused too, since CloseWindow passes at most one note per beat.
        if (position <= before) return NoteName(static_cast<size_t>(i)) + " の小節と拍が前のノーツより後ではありません";
        before = position;
        // Parts alternate from a lesson part: bars 1-2 lesson, 3-4 dance, ...
        if (n.Flag1 && (n.Param1 - 1) / kBarsPerPart % 2 == 0)
            return NoteName(static_cast<size_t>(i)) + " の小節がダンスのパートではありません";
    }
    return {};
}

/* ------------------------------------------------------------ lifecycle */

void DanceGame::Start()
{
    miniGameManager = engine::Ref<MiniGameManager>(GetComponent<MiniGameManager>());
    // The handlers capture a Ref and look the game up on each call, so an event that arrives after
    // this component is gone does nothing. OnDestroy removes no handlers and relies on this.
    engine::Ref<DanceGame> self(this);
    if (auto* input = inputManager.Get())
        input->Released.Add([self](int f, double t, engine::Vec3 p) {
            if (auto* g = self.Get()) g->OnReleased(f, t, p);
        });
    if (auto* recognizer = swipe.Get())
        recognizer->Swiped.Add([self](float angle) {
            if (auto* g = self.Get()) g->OnSwiped(angle);
        });
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    manager->GameFinished.Add([self] {
        if (auto* g = self.Get()) g->GameFinish();
    });
    manager->TempoUp.Add([self](Cats::MiniGameBpm bpm) {
        if (auto* g = self.Get()) g->MoveTempoUp(bpm);
    });
    manager->GameCleared.Add([self] {
        if (auto* g = self.Get()) g->GameClear();
    });
    if (auto* beat = manager->gameBpm.Get())
        beat->BeatTiming.Add([self](GameBpm::Bpm bpm) {
            if (auto* g = self.Get()) g->BeatTiming(bpm.BpmValue);
        });
}

void DanceGame::OnDestroy() {}

// Gives 0 while there is no manager or no clock, so callers can compare times without a null
// check.
double DanceGame::Clock() const
{
    auto* manager = miniGameManager.Get();
    auto* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? clock->GetGameTime() : 0.0;
}

// The first zone's cats are on stage from the beginning only if that zone starts at time 0;
// otherwise the set is empty.
int DanceGame::StartingCats() const
{
    auto* manager = miniGameManager.Get();
    if (!manager || manager->LevelData().zones.empty()) return 0;
    const auto& zone = manager->LevelData().zones.front();
    return zone.Time1 == 0 ? static_cast<int>(zone.Parameter) : 0;
}

void DanceGame::Initialize()
{
    // Looks the manager up itself if Start has not stored it yet, so Initialize may be called
    // before Start.
    auto* manager = miniGameManager ? miniGameManager.Get() : GetComponent<MiniGameManager>();
    miniGameManager = engine::Ref<MiniGameManager>(manager);
    if (!manager) return;
    manager->SetStatus(Status::Waiting);
    if (auto* c = character.Get()) c->Initialize(StartingCats());
    if (auto* area = swipeArea.Get()) area->Initialize();
    characterCount = 0;
    // Half the notes, so 16 gives 8: the number of moves to repeat when each lesson note has one
    // input note.
    manager->Initialize(manager->GetMaxNoteCount() / 2);
}

engine::Task<void> DanceGame::StartGame(int waitTime)
{
    engine::Ref<DanceGame> self(this);
    auto* manager = miniGameManager.Get();
    if (!manager) co_return;
    // Keeps Update and OnSwiped idle during the delay, while the counters may still be those of an
    // earlier round.
    manager->SetStatus(Status::Waiting);
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    // The component may have been destroyed during the delay. The local Ref is tested first
    // because miniGameManager is a member and may be read only if the game still exists.
    if (!self || !miniGameManager) co_return;
    GameReset();
    miniGameManager->BgmPlay();
    // The first run of the bar also covers the start shift: with a shift of 0.1 s and beats of 0.5
    // s it lasts 0.1 + 8 * 0.5 = 4.1 s.
    SeekBarPlay(timingAdjustmentTimeSecond + currentOneBeatTime * static_cast<float>(maxBeatNumber));
    // Set last, so that the first Update that does any work finds the counters and part times
    // ready.
    miniGameManager->SetStatus(Status::Playing);
}

void DanceGame::GameReset()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    manager->Initialize(manager->GetMaxNoteCount() / 2);
    if (auto* beat = drawBeat.Get()) beat->ResetDrawBeat();
    if (auto* c = character.Get()) c->ResetGame(StartingCats());
    characterCount = 0;
    currentBeatCount = 1;
    currentBarCount = 1;
    currentBeatIndex = 0;
    currentNoteIndex = 0;
    noteTimeJustIndex = 0;
    isLessonMode = true;
    judgementNoteIndex = 0;
    isInBeatJudgeRange = false;
    isInputInJudgeRange = false;
    isSeekbarRightEnd = false;
    playOnceTrainerNextAnimeFlag = false;
    const auto& level = manager->LevelData();
    // A level without a tempo falls back to 0.5 s a beat, the same as 120 beats a minute.
    currentOneBeatTime = level.bpm.empty() ? 0.5f : 60.0f / static_cast<float>(level.bpm.front().BpmValue);
    // Only a negative adjustment delays the first part: -0.1 gives a shift of 0.1 s, while +0.1
    // gives 0.
    float shift = std::fabs(std::min(0.0f, manager->TimingAdjustmentTimeSecond()));
    timingAdjustmentTimeSecond = shift;
    changeTime = shift;
    // From here on this is the index of the next zone to join. It starts at 1 because StartingCats
    // has already dealt with zone 0.
    characterCount = 1;
    nextModeChangeTime = shift + currentOneBeatTime * static_cast<float>(maxBeatNumber);
    ChangeColor(changeColor);
}

/* ------------------------------------------------------------ frames */

bool DanceGame::InWindow(int beat) const
{
    // The beat is counted from 0 within the running part. With changeTime 4.0, beats of 0.5 s and
    // a judgementTime of 0.15, beat 2 is centred on 5.0 and accepts 4.85 to 5.15, both ends
    // included.
    float centre = changeTime + static_cast<float>(beat) * currentOneBeatTime;
    float low = centre - judgementTime;
    float high = centre + judgementTime;
    double clock = Clock();
    return clock >= low && clock <= high;
}

bool DanceGame::InSwipeWindow() const
{
    // An index equal to maxBeatNumber means that all windows of the part are closed. CloseWindow
    // has by then moved the bar and beat counters to the next part's first beat, so an early swipe
    // is compared with the right note.
    if (judgementNoteIndex < maxBeatNumber) return InWindow(judgementNoteIndex);
    // The part's last window has closed: the next part's first beat, whose
    // window opens before the part change is seen.
    const float low = nextModeChangeTime - judgementTime;
    const float high = nextModeChangeTime + judgementTime;
    const double clock = Clock();
    return clock >= low && clock <= high;
}

// The order matters: old windows are closed before a new one is opened, and the part change comes
// last, so the beats of the ending part are still measured from its own changeTime.
void DanceGame::Update()
{
    auto* manager = miniGameManager.Get();
    if (!manager || manager->GetStatus() != Status::Playing || manager->IsPause()) return;
    const auto& level = manager->LevelData();
    const int noteCount = manager->GetMaxNoteCount();
    const double clock = Clock();

    // Once the last note has passed, windows no longer open or close and no more zones join. The
    // inner loop also stops at the end of the part, because later windows need the new changeTime.
    if (currentNoteIndex < noteCount) {
        // Close every window of this part whose end has passed (one each, in order).
        for (int guard = 0; guard < maxBeatNumber && judgementNoteIndex < maxBeatNumber &&
                            currentNoteIndex < noteCount &&
                            clock > changeTime + judgementNoteIndex * currentOneBeatTime + judgementTime;
             ++guard)
            CloseWindow();
        if (currentNoteIndex < noteCount && judgementNoteIndex < maxBeatNumber && InWindow(judgementNoteIndex)) {
            if (auto* beat = drawBeat.Get()) beat->SetSizeBeatImage(beat->BigSize(), currentBeatIndex);
            isInBeatJudgeRange = true;
        }
        // At most one zone joins per frame; if two are due together, the second follows in the
        // next frame.
        int zoneCount = static_cast<int>(level.zones.size());
        if (characterCount < zoneCount && clock >= manager->NotesTime().GetZoneStartTime(characterCount)) {
            Play(CatAddedSE);
            if (auto* c = character.Get()) c->ActiveCat(static_cast<int>(level.zones[static_cast<size_t>(characterCount)].Parameter));
            characterCount = std::min(characterCount + 1, zoneCount);
        }
    }

    // The trainer shows the next move at its note's time.
    if (noteTimeJustIndex < noteCount && clock >= manager->NotesTime().GetNoteTime(noteTimeJustIndex)) {
        const auto& note = level.notes[static_cast<size_t>(noteTimeJustIndex)];
        if (!note.Flag1) {
            // The eight arrow places cover two bars: beats 1 to 4 of an odd bar use 0 to 3, those
            // of an even bar 4 to 7. Bar 2, beat 1 gives 1 + 3 = 4.
            if (auto* beat = drawBeat.Get()) beat->SetArrowImage(note.Param1 % 2 == 1 ? note.Param2 - 1 : note.Param2 + 3, note.Angle);
            if (auto* c = character.Get()) c->PlayAnimationTrainer(DanceCharacter::GetPoseState(note.Angle));
            const char* trigger = nullptr;
            switch (note.Angle) {
            case 0: Play(TrainerInstructionsUpSE), trigger = "Up"; break;
            case 90: Play(TrainerInstructionsRightSE), trigger = "Right"; break;
            case 180: Play(TrainerInstructionsDownSE), trigger = "Down"; break;
            case 270: Play(TrainerInstructionsLeftSE), trigger = "Left"; break;
            default: break;
            }
            if (trigger)
                if (auto* effect = TeacherDireEffect.Get()) effect->SetTrigger(trigger);
        }
        // Input notes are stepped over as well, without any display, so that the index reaches the
        // next lesson note.
        ++noteTimeJustIndex;
    }

    // The end of the part.
    const float end = changeTime + static_cast<float>(maxBeatNumber) * currentOneBeatTime;
    // Half a beat before the end the last window is already closed, as CheckLevel keeps
    // judgementTime below half a beat. In a 4 s part at 0.5 s a beat, that window ends at 3.65 and
    // this runs from 3.75, so the marks are cleared only after the last one is set.
    if (clock >= end - 0.5f * currentOneBeatTime && !isSeekbarRightEnd) {
        if (!isLessonMode)
            if (auto* beat = drawBeat.Get()) beat->ResetDrawBeat();
        if (auto* c = character.Get()) {
            // Stored before the two waiting tasks start, since they use these states to notice
            // that a newer animation has taken over.
            tempCatsState = c->CatsState();
            tempTrainerState = c->TrainerState();
        }
        Spawn(PlayCatsWaitAnime());
        Spawn(PlayTrainerWaitAnime());
        isSeekbarRightEnd = true;
    }
    // Announces the next lesson one beat before a dance part ends. The last beat's window is still
    // open then and currentNoteIndex may still point to its note, hence the + 1: there must be
    // another note after it.
    if (clock >= end - currentOneBeatTime && currentNoteIndex + 1 < noteCount && !isLessonMode &&
        !playOnceTrainerNextAnimeFlag) {
        if (auto* c = character.Get()) c->PlayAnimationTrainer(State::Up);
        if (auto* effect = TeacherDireEffect.Get()) effect->SetTrigger("Next");
        Play(TrainerInstructionsUpSE);
        if (auto* c = character.Get()) c->ResetTriggerUpDown();
        playOnceTrainerNextAnimeFlag = true;
    }

    // The part change.
    if (clock >= nextModeChangeTime) {
        SeekBarPlay(currentOneBeatTime * static_cast<float>(maxBeatNumber));
        // Window indices are relative to the part, so they restart together with changeTime.
        judgementNoteIndex = 0;
        // The part starts at its scheduled time, not at this frame's reading:
        // a late frame must not shift the whole part off the beat.
        changeTime = nextModeChangeTime;
        // Must follow SeekBarPlay above, or the bar would start again after the last note.
        if (currentNoteIndex >= noteCount) SeekBarStop();
        isLessonMode = !isLessonMode;
        if (isLessonMode) {
            Play(ChangeLaneToLessonPartSE);
            ChangeColor(changeColor);
        } else {
            Play(ChangeLaneToDancePartSE);
            ChangeColor(defaultColor);
        }
        isSeekbarRightEnd = false;
        playOnceTrainerNextAnimeFlag = false;
        // Adds one part to the schedule using the current beat length, for example 4.0 to 8.0 at
        // 0.5 s a beat.
        nextModeChangeTime += currentOneBeatTime * static_cast<float>(maxBeatNumber);
    }
}

// Ends the current beat: books a miss if a due move got no swipe, then moves the counters on. The
// booking comes first because it uses the old note and beat positions.
void DanceGame::CloseWindow()
{
    isInBeatJudgeRange = false;
    auto* manager = miniGameManager.Get();
    // True only when a manager exists and a note is due on this very beat, so the manager needs no
    // null check inside. On an empty beat the note index stays where it is.
    if (IsNoteSetting()) {
        // Read before the index moves on, or it would describe the following note.
        bool inputNote = manager->GetGameNote(currentNoteIndex).Flag1;
        ++currentNoteIndex;
        // Only an input note is ever booked; a lesson note only passes.
        if (!isInputInJudgeRange && !isLessonMode && inputNote) Miss(RandomCat());
    }
    // Reopens input for the next beat; until here a second swipe in the same window is refused.
    isInputInJudgeRange = false;
    if (auto* beat = drawBeat.Get()) beat->SetSizeBeatImage(beat->SmallSize(), currentBeatIndex);
    ++judgementNoteIndex;
    ++currentBeatIndex;
    // The beat index runs over two bars and the beat count over one. After bar 1, beat 4 the index
    // goes on to 4; after bar 2, beat 4 it would be 8 and returns to 0.
    if (currentBeatCount == BeatNumber) {
        currentBeatCount = 1;
        if (currentBarCount % 2 == 0) currentBeatIndex = 0;
        ++currentBarCount;
    } else {
        ++currentBeatCount;
    }
}

// Tells whether the current note belongs to the beat being counted. An input note has its own bar
// but borrows the beat of the lesson note it repeats.
bool DanceGame::IsNoteSetting() const
{
    auto* manager = miniGameManager.Get();
    if (!manager || currentNoteIndex >= manager->GetMaxNoteCount()) return false;
    auto note = manager->GetGameNote(currentNoteIndex);
    int beat = note.Flag1 ? manager->GetGameNote(note.Prev).Param2 : note.Param2;
    return currentBarCount == note.Param1 && currentBeatCount == beat;
}

// This does not check that the note is due now: on an empty beat it may be a later one, which is
// why OnSwiped compares bar and beat as well.
bool DanceGame::IsPossibleInput() const
{
    auto* manager = miniGameManager.Get();
    if (!manager || currentNoteIndex >= manager->GetMaxNoteCount()) return false;
    return manager->GetGameNote(currentNoteIndex).Flag1 && !isStopInput && !isInputInJudgeRange;
}

/* ------------------------------------------------------------ input */

void DanceGame::OnSwiped(float swipeAngle)
{
    auto* manager = miniGameManager.Get();
    if (!manager || manager->GetStatus() != Status::Playing || manager->IsPause()) return;
    float snapped = swipeAngle;
    int sector = 0;
    // The helper may refuse the swipe or supply the snapped angle. Without a helper the raw angle
    // is used, and only 0, 90, 180 and 270 have a sound below.
    if (auto* helper = swipeSupport.Get(); helper && !helper->IsAngleInRange(swipeAngle, snapped, sector)) return;
    if (!InSwipeWindow()) return;
    if (!IsPossibleInput()) return;
    // Marks the window as answered, so CloseWindow does not book a miss on top of the result given
    // here.
    isInputInJudgeRange = true;
    // With isLimitInput on, further swipes are ignored until OnReleased, so one long drag cannot
    // answer several beats.
    isStopInput = isLimitInput;
    int cat = RandomCat();
    int angle = static_cast<int>(std::lround(snapped));
    switch (angle) {
    case 0: Play(PauseUpSE); break;
    case 90: Play(PauseRightSE); break;
    case 180: Play(PauseDownSE); break;
    case 270: Play(PauseLeftSE); break;
    default: break;
    }
    PlayRandamVoice(cat, nullptr, angle);
    auto n = manager->GetGameNote(currentNoteIndex);
    // IsPossibleInput has made sure that the current note is an input note, and CheckLevel that
    // its Prev is a lesson note.
    auto l = manager->GetGameNote(n.Prev);
    bool good = false;
    // A swipe on a beat without a note still plays its sound and pose but is counted neither good
    // nor bad.
    if (currentBarCount == n.Param1 && currentBeatCount == l.Param2) {
        if (angle == l.Angle) {
            Play(PauseSuccessSE);
            Success();
            good = true;
        } else {
            Play(PauseFailureSE);
            Miss(cat);
        }
    }
    if (auto* c = character.Get())
        c->PlayAnimationCats(good ? DanceCharacter::GetFaceState(angle) : DanceCharacter::GetPoseState(angle));
}

void DanceGame::OnReleased(int, double, engine::Vec3) { isStopInput = false; }

void DanceGame::Success()
{
    if (auto* beat = drawBeat.Get()) beat->SetJudgeImage(currentBeatIndex, true);
    if (auto* manager = miniGameManager.Get()) manager->AddGoodCount();
}

// Reached from a wrong swipe or from CloseWindow. The mark goes to currentBeatIndex, so
// CloseWindow calls this before advancing it.
void DanceGame::Miss(int catsIndex)
{
    if (auto* beat = drawBeat.Get()) beat->SetJudgeImage(currentBeatIndex, false);
    if (auto* manager = miniGameManager.Get()) manager->AddBadCount();
    if (auto* c = character.Get()) c->PlayAnimationCats(State::Miss);
    PlayMissVoice(catsIndex);
}

// Returns -1 when no cat is active; the two voice methods ignore that value.
int DanceGame::RandomCat() const
{
    auto* c = character.Get();
    if (!c || c->ActiveCharacterList().empty()) return -1;
    const auto& list = c->ActiveCharacterList();
    return list[static_cast<size_t>(MiniGameRandom::Range(static_cast<int>(list.size())))];
}

void DanceGame::PlayRandamVoice(int catsIndex, const SoundInfo*, int angle)
{
    // Voices has five entries, and -1 from RandomCat must not be used as an index.
    if (catsIndex < 0 || catsIndex > 4) return;
    const auto& v = Voices[static_cast<size_t>(catsIndex)];
    switch (angle) {
    case 0: Play(v.pauseUp); break;
    case 90: Play(v.pauseRight); break;
    case 180: Play(v.pauseDown); break;
    case 270: Play(v.pauseLeft); break;
    default: break;
    }
}

void DanceGame::PlayMissVoice(int catsIndex)
{
    if (catsIndex < 0 || catsIndex > 4) return;
    Play(Voices[static_cast<size_t>(catsIndex)].pauseFailure);
}

void DanceGame::Play(const SoundInfo& sound)
{
    if (!HasClip(sound)) return;
    if (auto* hub = Common::Instance(); hub && hub->AudioManager()) hub->AudioManager()->Play(sound, -1);
}

/* ------------------------------------------------------------ tempo, beats, end */

void DanceGame::MoveTempoUp(const Cats::MiniGameBpm& bpm)
{
    // Also stops a zero tempo from being used as a divisor.
    if (!(bpm.BpmValue > 0)) return;
    // A rise from 120 to 150 shortens the beat from 0.5 to 0.4 s. nextModeChangeTime is left alone
    // here; the new length enters it at the next part change.
    currentOneBeatTime = 60.0f / static_cast<float>(bpm.BpmValue);
    SeekBarPlay(currentOneBeatTime * static_cast<float>(maxBeatNumber));
}

void DanceGame::BeatTiming(double bpmValue)
{
    auto* c = character.Get();
    if (isLessonMode || !c || !(bpmValue > 0)) return;
    // The trainer bobs to the beat only when idle or already bobbing, so another pose is not cut
    // off. The second argument is the length of a beat, 0.5 s at 120.
    if (c->TrainerState() == State::Wait || c->TrainerState() == State::UpDown)
        c->PlayAnimationTrainer(State::UpDown, static_cast<float>(60.0 / bpmValue));
}

void DanceGame::GameFinish()
{
    SeekBarStop();
    if (auto* manager = miniGameManager.Get()) {
        manager->BgmStop();
        // Ends the work of Update and OnSwiped, which run only while the status is Playing.
        manager->SetStatus(Status::Finish);
    }
    if (auto* beat = drawBeat.Get()) beat->ResetDrawBeat();
    if (auto* particle = clearParticle.Get()) particle->SetActive(false);
}

void DanceGame::GameClear()
{
    if (auto* particle = clearParticle.Get()) particle->SetActive(true);
}

void DanceGame::ChangeColor(engine::Color color)
{
    if (auto* c = character.Get()) c->ChangeColor(color);
    // Passes the mode along with the colour, so callers must set isLessonMode before they call
    // this.
    if (auto* area = swipeArea.Get()) area->Change(color, isLessonMode);
}

void DanceGame::SeekBarPlay(float seconds)
{
    if (auto* bar = seekbarPlayer.Get()) bar->Play(seconds);
}

void DanceGame::SeekBarStop()
{
    if (auto* bar = seekbarPlayer.Get()) bar->Stop();
}

engine::Task<void> DanceGame::PlayCatsWaitAnime()
{
    // The Ref and the state are copied into the task, so after the wait it touches neither this
    // component nor tempCatsState, which a later part may overwrite.
    engine::Ref<DanceCharacter> c = character;
    State stored = tempCatsState;
    auto wait = engine::WaitUntil([c, stored] { return !c || c->IsCatsAnimationFinish() || c->CatsState() != stored; });
    co_await wait;
    // Returns to the waiting pose only if the cats are still in the stored state; an animation
    // started in the meantime is left to play.
    if (c && c->CatsState() == stored) c->PlayAnimationCats(State::Wait);
}

// Works like PlayCatsWaitAnime, but also sends the direction effect back to its waiting state, and
// does so only if the trainer has not begun something new.
engine::Task<void> DanceGame::PlayTrainerWaitAnime()
{
    engine::Ref<DanceCharacter> c = character;
    engine::Ref<engine::Animator> effect = TeacherDireEffect;
    State stored = tempTrainerState;
    auto wait = engine::WaitUntil([c, stored] { return !c || c->IsTrainerAnimationFinish() || c->TrainerState() != stored; });
    co_await wait;
    if (c && c->TrainerState() == stored) {
        if (effect) effect->SetTrigger("Wait");
        c->PlayAnimationTrainer(State::Wait);
    }
}
