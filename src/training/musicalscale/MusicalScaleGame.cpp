/*
 * Runs a game in which a held touch must keep the cursor on a note's lane while the note crosses
 * the judgement line. MusicalScaleManager prepares a round and holds the shared state: the playing
 * and touch flags, the lane tolerance and the success percentage. NotesInformation turns the level
 * into a list of timed holds, and CreateNotes and NotesJudgment address their own lists by the
 * same index. While the game runs, MousePos moves the cursor, CreateNotes releases notes in order
 * and NotesJudgment samples the cursor and decides the holds. The note list must be built before
 * the note objects and the judgement counters, which take their sizes from it.
 */
#include "training/musicalscale/MusicalScaleGame.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "training/MiniGameLevelRules.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRandom.h"
#include "ui/TouchGestureRecognizer.h"
#include "ui/audio/AudioManager.h"

using Status = GeneralDefine::MiniGameStatus;

namespace {

::AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

// Note windows are compared with this clock, while held presses are sampled with RealNow, so a
// value from one must not be compared with the other. The result is 0 when there is no manager or
// no clock.
double GameClock(const MiniGameManager* manager)
{
    auto* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? clock->GetGameTime() : 0.0;
}

// OnLongPress stores a touch event's time in the same variable as this value, so the two need a
// common time base.
double RealNow()
{
    auto* e = engine::Engine::Current();
    return e ? e->GetClock().Now() : 0.0;
}

engine::ui::RectTransform* RectOf(engine::SceneObject* object)
{
    return object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void SetY(engine::SceneObject* object, float y)
{
    if (auto* rect = RectOf(object)) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

}  // namespace

/* ------------------------------------------------------------ manager */

std::string MusicalScaleManager::CheckLevel(const MiniGameLevelData& level)
{
    // A level is made of pairs: a start note names its end note through Next, and an end note has
    // -1 there. The result is the message of the first broken rule, or else the result of the time
    // check.
    const int count = static_cast<int>(level.notes.size());
    if (count < 2) return "ノーツが足りません";
    int pairs = 0;
    for (int i = 0; i < count; ++i) {
        const auto& n = level.notes[static_cast<size_t>(i)];
        if (n.Next == -1) continue;
        ++pairs;
        // The lane less one later serves as an index into nine lane positions, so 1 to 9 is a hard
        // limit. End notes are skipped, as their lane is not used.
        if (n.Lane < 1 || n.Lane > NUMBER_OF_LANES) return "ノーツ " + std::to_string(i) + " のレーンが 1 から 9 ではありません";
        // The range tests come first so that the last one cannot read outside the list. Requiring
        // an end later than its start also rejects negative values other than -1.
        if (n.Next <= i || n.Next >= count || level.notes[static_cast<size_t>(n.Next)].Next != -1)
            return "ノーツ " + std::to_string(i) + " の Next が終わりのノーツではありません";
    }
    if (pairs != count / 2) return "ノーツが始まりと終わりの組になっていません";
    // Each note ends at or after its start, and the notes follow each other.
    // The game reads no tempo records and no zones: neither is checked.
    return MiniGameLevelRules::Times(level, MiniGameLevelRules::Order::Ascending);
}

void MusicalScaleManager::Initialize() { Prepare(true); }

// Starts another round with the lane and note objects of the first: the note data is built again,
// but nothing is instantiated.
void MusicalScaleManager::ResetData()
{
    ReStart();
    Prepare(false);
}

void MusicalScaleManager::Prepare(bool makeObjects)
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    manager->SetStatus(Status::Waiting);
    // Two level notes, a start and an end, make one scored hold, so 20 notes give a top score of
    // 10.
    maxScore = manager->GetMaxNoteCount() / 2;
    manager->Initialize(maxScore);
    isClicked = false;
    createNotesNum = startNotesNum;
    judgmentMinMax = judgment_normal;
    successPercentage = successPercentage_Normal;
    // The order matters: the frequency is derived from the tap time set by CreateNotesData, and
    // the actual tap time from that frequency.
    if (auto* info = notesInformation.Get()) {
        info->CreateLaneData();
        info->CreateNotesData();
        info->AddJudgmentFrequency();
        info->AddActualJudgment();
    }
    // Objects are made after the data because the list sets their number and width.
    if (makeObjects) {
        if (auto* lane = createLane.Get()) lane->CreateLaneObj();
        if (auto* notes = createNotes.Get()) notes->CreateNoteObjects();
    }
    if (auto* chars = musicalScaleCharacters.Get()) characterNum = chars->Initialize();
    if (auto* effect = musicalScaleEffect.Get()) effect->Initialize();
    // The judgement comes after the note data, since its counters are sized to the new list.
    if (auto* judgment = notesJudgment.Get()) judgment->Initialize();
}

void MusicalScaleManager::StartGame()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    manager->SetStatus(Status::Playing);
    manager->Initialize(manager->GetMaxNoteCount() / 2);
    CursorSetActive(true);
    // This flag opens the per-frame work of CreateNotes, NotesJudgment and MusicalScaleEffect, and
    // lets the cursor follow a touch.
    duringGameFlag = true;
    isClicked = false;
    inputEnabled = true;
    manager->BgmPlay();
}

void MusicalScaleManager::ReStart()
{
    isClicked = false;
    createNotesNum = startNotesNum;
    judgmentMinMax = judgment_normal;
    successPercentage = successPercentage_Normal;
    if (auto* judgment = notesJudgment.Get()) judgment->Initialize();
    // The top score is the one worked out by the last Prepare, so a round must have been prepared
    // before this gives a useful total.
    if (auto* manager = miniGameManager.Get()) manager->Initialize(maxScore);
}

void MusicalScaleManager::GameFinish()
{
    if (auto* manager = miniGameManager.Get()) manager->SetStatus(Status::Finish);
    duringGameFlag = false;
    CursorSetActive(false);
    // The notes are hidden and not destroyed, so a later round can use them again.
    if (auto* notes = createNotes.Get()) notes->NotesReset();
    if (auto* manager = miniGameManager.Get()) manager->BgmStop();
}

void MusicalScaleManager::InputSettings(bool enabled)
{
    inputEnabled = enabled;
    // OnReleased ignores releases while input is off, so a finger lifted in that time would still
    // count as down. Clearing the flag here makes the player press again.
    if (enabled) isClicked = false;
}

void MusicalScaleManager::CursorSetActive(bool active)
{
    if (auto* cursor = cursorObj.Get()) cursor->SetActive(active);
}

/* ------------------------------------------------------------ cursor */

float MousePos::CanvasY(float screenY) const
{
    auto* rect = RectOf(Owner());
    auto* parent = rect ? rect->ParentRect() : nullptr;
    // Without a parent rectangle the height is measured from the middle of the screen: with a
    // screen height of 1920, a touch at 1200 gives 240.
    if (!parent) return screenY - static_cast<float>(engine::ui::Screen::Height()) / 2.0f;
    return parent->InverseTransformPoint({0, screenY}).y;
}

void MousePos::OnEnable()
{
    auto* input = inputManager.Get();
    auto* ms = msManager.Get();
    // The stored handle keeps a repeated enable from adding a second listener. The listener holds
    // a reference that it tests on each call, so it does nothing once this component is gone.
    if (input && !listener_) {
        engine::Ref<MousePos> self(this);
        listener_ = input->LongPress.Add([self](int finger, double, engine::Vec3 pos) {
            auto* m = self.Get();
            if (m && finger == 0 && m->msManager && m->msManager->InputEnabled()) m->touchPos = pos;
        });
    }
    if (ms && !placed_) {
        // Going by the values, max_Y is the lower end of the cursor's range and min_Y the upper
        // one. With a start of -400 and a spacing of 100 they are -400 and 400.
        cursorPos_X = ms->judgmentLinePos_X;
        max_Y = ms->stratLanePos_Y;
        min_Y = ms->stratLanePos_Y + ms->laneSpacing * 8;
        PlaceOnLane(MusicalScaleManager::CENTER_LANE_Num);
        // The limits and the starting lane are set once, so hiding and showing the cursor later
        // does not move it.
        placed_ = true;
    }
}

void MousePos::OnDisable()
{
    if (auto* input = inputManager.Get(); input && listener_) input->LongPress.Remove(listener_);
    // Clearing the handle lets the next OnEnable subscribe again.
    listener_ = 0;
}

void MousePos::PlaceOnLane(int laneIndex)
{
    auto* ms = msManager.Get();
    auto* rect = RectOf(Owner());
    if (!ms || !rect) return;
    // Index 0 is the top lane and index 8 the bottom one, the same order as in eachLanePos.
    rect->SetAnchoredPosition({ms->judgmentLinePos_X, ms->stratLanePos_Y + ms->laneSpacing * static_cast<float>(8 - laneIndex)});
}

void MousePos::Update()
{
    auto* ms = msManager.Get();
    auto* rect = RectOf(Owner());
    if (!ms || !rect) return;
    if (ms->IsClicked()) {
        isTapped = true;
        // The touch is remembered even outside play, so that its release still sends the cursor
        // back to the center lane.
        if (!ms->DuringGameFlag()) return;
        float y = rect->AnchoredPosition().y;
        // The test is on the cursor's present height, not on the touch. The two clamps below keep
        // that height within the limits, both ends included, so a touch beyond the lanes still
        // holds the cursor at the nearest edge.
        if (y <= min_Y && y >= max_Y && ms->InputEnabled()) y = CanvasY(touchPos.y);
        if (y >= min_Y) y = min_Y;
        if (y <= max_Y) y = max_Y;
        rect->SetAnchoredPosition({cursorPos_X, y});
    } else if (isTapped) {
        // The flag makes the return to the center lane happen once per release, not in each idle
        // frame.
        isTapped = false;
        PlaceOnLane(MusicalScaleManager::CENTER_LANE_Num);
    }
}

/* ------------------------------------------------------------ characters */

int MusicalScaleCharacters::Initialize()
{
    // Animators already found are kept, so calling this again for a new round looks up only those
    // still missing.
    for (size_t i = 0; i < characters.size(); ++i)
        if (!characterAnim[i])
            if (auto* slot = characters[i].Get(); slot && slot->ChildCount() > 0)
                characterAnim[i] = engine::Ref<engine::Animator>(slot->Child(0)->GetComponent<engine::Animator>());
    // One character is drawn for the round and the other slots are hidden. The number goes back to
    // the manager as characterNum, by which MusicalScaleEffect picks the failure voice.
    dice = MiniGameRandom::Range(static_cast<int>(characters.size()));
    for (size_t i = 0; i < characters.size(); ++i)
        if (auto* slot = characters[i].Get()) slot->SetActive(static_cast<int>(i) == dice);
    return dice;
}

void MusicalScaleCharacters::CharacterAnimation(const char* parameter, bool value)
{
    // The drawn character's animator is the one driven; the hidden ones keep their flags.
    if (auto* a = characterAnim[static_cast<size_t>(dice)].Get()) a->SetBool(parameter, value);
}

/* ------------------------------------------------------------ effects */

void MusicalScaleEffect::Start()
{
    auto& templates_ = engine::assets::ObjectTemplates::Shared();
    // Ten inactive effects per pool are made ahead, so that Show can usually reuse one and need
    // not instantiate during play.
    for (size_t pool = 0; pool < storages.size(); ++pool)
        if (auto* storage = storages[pool].Get())
            for (int k = 0; k < 10; ++k)
                if (auto* made = templates_.Instantiate(templates[pool], *storage)) made->SetActive(false);
    for (auto& e : cursorEffects)
        if (auto* o = e.Get()) o->SetActive(false);
    OffClearLineParticle();
    if (auto* manager = miniGameManager.Get()) {
        engine::Ref<MusicalScaleEffect> self(this);
        manager->GameCleared.Add([self] {
            if (auto* e = self.Get()) e->OnClearLineParticle();
        });
    }
}

void MusicalScaleEffect::Initialize() { OffClearLineParticle(); }

void MusicalScaleEffect::SetCursorColor(engine::Color color)
{
    if (auto* s = cursorSprite.Get()) s->SetColor(color);
}

void MusicalScaleEffect::SetCursorEffect(CursorState state)
{
    int shown = static_cast<int>(state);
    // A state without a mark leaves the present mark showing.
    if (shown < 0 || shown > 2) return;
    for (int i = 0; i < 3; ++i)
        if (auto* o = cursorEffects[static_cast<size_t>(i)].Get()) o->SetActive(i == shown);
}

void MusicalScaleEffect::SetNotesColor(int noteIndex, engine::Color color)
{
    auto* ms = musicalScaleManager.Get();
    auto* notes = ms ? ms->createNotes.Get() : nullptr;
    // The index counts holds in the note list, not level notes; one outside the created objects is
    // ignored.
    if (!notes || noteIndex < 0 || noteIndex >= static_cast<int>(notes->NotesObjList().size())) return;
    if (auto* o = notes->NotesObjList()[static_cast<size_t>(noteIndex)].Get())
        if (auto* image = o->GetComponent<engine::ui::Image>()) image->SetColor(color);
}

void MusicalScaleEffect::Show(int pool, engine::Vec3 at)
{
    auto* storage = storages[static_cast<size_t>(pool)].Get();
    if (!storage) return;
    engine::SceneObject* effect = nullptr;
    // An effect turns itself off when its animation ends, so the first inactive child is free for
    // reuse.
    for (auto& child : storage->Children())
        if (!child->IsActiveSelf()) {
            effect = child.get();
            break;
        }
    // Every effect of the pool is showing: one more.
    if (!effect) effect = engine::assets::ObjectTemplates::Shared().Instantiate(templates[static_cast<size_t>(pool)], *storage);
    if (!effect) return;
    if (auto* rect = RectOf(effect)) rect->SetAnchoredPosition({at.x, at.y});
    // Activation comes after the placement, so a reused effect does not appear at its old
    // position.
    effect->SetActive(true);
}

void MusicalScaleEffect::CreateNoteEffect() { Show(0, musicalNoteEffectPos); }
void MusicalScaleEffect::CreateGizaNoteEffect() { Show(1, musicalNoteEffectPos); }
void MusicalScaleEffect::CreateSuccessEffect(float laneY) { Show(2, {judgmentResultEffectPos.x, laneY, 0}); }
void MusicalScaleEffect::CreateFailureEffect(float laneY) { Show(3, {judgmentResultEffectPos.x, laneY, 0}); }

void MusicalScaleEffect::OnClearLineParticle()
{
    if (auto* o = clearLineParticleObj.Get(); o && !o->IsActiveSelf()) o->SetActive(true);
}

void MusicalScaleEffect::OffClearLineParticle()
{
    if (auto* o = clearLineParticleObj.Get(); o && o->IsActiveSelf()) o->SetActive(false);
}

void MusicalScaleEffect::Update()
{
    auto* ms = musicalScaleManager.Get();
    // Both timers stand still between notes and go on from where they stopped when the next note
    // is being judged.
    if (!ms || !ms->DuringGameFlag() || !ms->JudgingNotes()) return;
    auto* e = engine::Engine::Current();
    float dt = e ? static_cast<float>(e->GetTime().DeltaTime()) : 0.0f;
    currentCount += dt;
    // The timer restarts from 0 and drops the overshoot, so the real gap is the span rounded up to
    // a whole frame.
    if (currentCount >= musicalNoteEffectSpan) {
        currentCount = 0;
        if (ms->NotesSuccessFlag()) CreateNoteEffect();
        else CreateGizaNoteEffect();
    }
    soundInterval += dt;
    if (soundInterval >= musicalNoteEffectSpan) {
        // The timer restarts even when the note is sung well. A failure voice is therefore heard
        // only if the player is off the lane at the moment the span runs out.
        soundInterval = 0;
        const auto& voice = FailureVoices[static_cast<size_t>(std::clamp(ms->CharacterNum(), 0, 4))];
        if (!ms->NotesSuccessFlag() && HasClip(voice))
            if (auto* audio = Audio()) {
                audio->Play(voice, -1);
                ++voicesPlayed_;
            }
    }
}

/* ------------------------------------------------------------ notes */

void NotesInformation::CreateLaneData()
{
    auto* ms = msManager.Get();
    if (!ms) return;
    // Lane positions are filled from the bottom up. With a start of -400 and a spacing of 100,
    // index 8 gets -400, index 4 gets 0 and index 0 gets 400.
    eachLanePos[8] = ms->stratLanePos_Y;
    for (int k = 7; k >= 0; --k) eachLanePos[static_cast<size_t>(k)] = eachLanePos[static_cast<size_t>(k + 1)] + ms->laneSpacing;
}

void NotesInformation::CreateNotesData()
{
    // Clearing comes before the checks, so a missing manager leaves an empty list and not the
    // holds of the last round.
    notesInfoList.clear();
    auto* ms = msManager.Get();
    auto* manager = miniGameManager.Get();
    if (!ms || !manager) return;
    const auto& notes = manager->LevelData().notes;
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) {
        const auto& n = notes[static_cast<size_t>(i)];
        // An end note is read through its start and gets no entry of its own, so list indices
        // differ from level indices: the pairs 0-1 and 2-3 become entries 0 and 1.
        if (n.Next == -1) continue;
        NotesInfo info;
        info.lane = n.Lane;
        info.startTime = manager->NotesTime().GetNoteTime(i);
        info.endTime = manager->NotesTime().GetNoteTime(n.Next);
        info.tapTime = info.endTime - info.startTime;
        // notesSpeed is the time a note takes to reach the line, not a velocity. Distance divided
        // by it gives the width covered per second: with a start of -700, a line at 300, a
        // notesSpeed of 2 and a tap time of 1.5, the width is 1000 / 2 * 1.5 = 750. Adding
        // absolute values assumes that start and line lie on opposite sides of zero.
        info.notesSize = (std::fabs(ms->stratNotesPos_X) + std::fabs(ms->judgmentLinePos_X)) / ms->notesSpeed * info.tapTime;
        notesInfoList.push_back(info);
    }
    // A hold that begins at most 0.1 after the previous one ends is flagged, and NotesJudgment
    // then uses the judgment_eazy tolerance for it. After an end at 4.0, a start at 4.05 is
    // flagged and one at 4.2 is not. Writing j + 1 avoids an unsigned wrap when the list is empty.
    for (size_t j = 0; j + 1 < notesInfoList.size(); ++j)
        if (notesInfoList[j + 1].startTime - notesInfoList[j].endTime <= 0.1f) notesInfoList[j + 1].flag = true;
}

void NotesInformation::AddJudgmentFrequency()
{
    judgmentFrequency.clear();
    auto* ms = msManager.Get();
    // The negated test also turns away an interval that is not a number, which would otherwise
    // reach the division.
    if (!ms || !(ms->judgmentInterval > 0)) return;
    // This is the number of whole samples that fit into the hold: a tap time of 1.3 with an
    // interval of 0.25 gives 5.
    for (const auto& info : notesInfoList) judgmentFrequency.push_back(std::floor(info.tapTime / ms->judgmentInterval));
}

void NotesInformation::AddActualJudgment()
{
    auto* ms = msManager.Get();
    if (!ms) return;
    // The judged time is cut to whole samples, so 5 samples of 0.25 end the judgement at 1.25
    // although the hold lasts 1.3.
    for (size_t i = 0; i < notesInfoList.size() && i < judgmentFrequency.size(); ++i)
        notesInfoList[i].actualTapTime = judgmentFrequency[i] * ms->judgmentInterval;
}

void CreateLane::CreateLaneObj()
{
    auto* ms = msManager.Get();
    if (!ms) return;
    // Index 4 is the middle lane, and the height of nine spacings leaves half a lane beyond the
    // outer centers. With a start of -400 and a spacing of 100 the area is centered at 0 and runs
    // from -450 to 450.
    float middle = ms->stratLanePos_Y + ms->laneSpacing * 4;
    float height = ms->laneSpacing * 9;
    for (auto* background : {laneBackground.Get(), laneOkBackground.Get(), laneNgBackground.Get()})
        if (auto* rect = RectOf(background)) {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, middle});
            rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
    if (auto* rect = RectOf(lineObj.Get())) {
        rect->SetAnchoredPosition({ms->judgmentLinePos_X, middle});
        rect->SetSizeDelta({rect->SizeDelta().x, height});
    }
    if (auto* o = laneBackground.Get()) o->SetActive(true);
    if (auto* o = laneOkBackground.Get()) o->SetActive(false);
    if (auto* o = laneNgBackground.Get()) o->SetActive(false);
}

// A note switched on again starts its travel afresh, which is what allows the objects to be
// reused.
void NotesMove::OnEnable()
{
    moveflge = true;
    time = 0;
    progressTime = 0;
}

void NotesMove::PlaceAt(float progress)
{
    auto* ms = msManager.Get();
    auto* rect = RectOf(Owner());
    if (!ms || !rect) return;
    float length = rect->SizeDelta().x;
    // With a start of -700 and a line at 300, the position runs from -700 to 1300, less half the
    // note's length at both ends. Halfway it is 300 less half the length, so the front edge of a
    // centered rectangle meets the line exactly at progress 0.5.
    float a = ms->stratNotesPos_X - length / 2;
    float b = std::fabs(ms->judgmentLinePos_X) + (std::fabs(ms->stratNotesPos_X) + std::fabs(ms->judgmentLinePos_X)) - length / 2;
    float t = std::clamp(progress, 0.0f, 1.0f);
    rect->SetAnchoredPosition({a + (b - a) * t, rect->AnchoredPosition().y});
}

void NotesMove::Update()
{
    auto* manager = mgManager.Get();
    auto* ms = msManager.Get();
    if (!moveflge || !manager || !ms || manager->IsPause() || !(ms->notesSpeed > 0)) return;
    // The progress is worked out from the clock and not added up per frame, so a slow frame or a
    // pause causes no drift from the music.
    progressTime = static_cast<float>(GameClock(manager)) - startTime;
    // The whole path takes twice notesSpeed, half of it before the line. With a notesSpeed of 2, a
    // note due at 5 sets off at 3, is at 0.5 when the clock reads 5 and is switched off at 7.
    time = progressTime / (ms->notesSpeed * 2);
    PlaceAt(time);
    if (time >= 1) {
        time = 1;
        moveflge = false;
        Owner()->SetActive(false);
    }
}

void CreateNotes::CreateNoteObjects()
{
    auto* info = information.Get();
    auto* storage = notesStorage.Get();
    // A list that already has objects is left alone, so the notes are made once.
    if (!info || !storage || !notesObjList.empty()) return;
    for (const auto& note : info->NotesInfoList()) {
        auto* made = engine::assets::ObjectTemplates::Shared().Instantiate(noteTemplate, *storage);
        if (!made) continue;
        if (auto* rect = RectOf(made)) rect->SetSizeDelta({note.notesSize, notesSize_Y});
        if (auto* move = made->GetComponent<NotesMove>()) {
            move->msManager = msManager;
            move->mgManager = mgManager;
        }
        made->SetActive(false);
        notesObjList.emplace_back(made);
    }
    ActivateTheStartNotes();
}

// Notes due within the first notesSpeed of the game should already be on their way when it starts.
// They are shown partway along the path and stand still until EnableNotes lets them move.
void CreateNotes::ActivateTheStartNotes()
{
    auto* info = information.Get();
    auto* ms = msManager.Get();
    if (!info || !ms) return;
    const auto& list = info->NotesInfoList();
    // The loop stops at the first later note, which relies on the ascending times that CheckLevel
    // demands.
    for (size_t i = 0; i < list.size() && i < notesObjList.size() && list[i].startTime <= ms->notesSpeed; ++i) {
        auto* object = notesObjList[i].Get();
        if (!object) continue;
        auto* move = object->GetComponent<NotesMove>();
        // The mover is turned off before the object is shown, so that its Update cannot shift the
        // note before the game runs.
        if (move) move->SetEnabled(false);
        SetY(object, info->EachLanePos()[static_cast<size_t>(list[i].lane - 1)]);
        object->SetActive(true);
        if (auto* effect = msEffect.Get()) effect->SetNotesColor(static_cast<int>(i), effect->notesColors.normal);
        // This is the progress the note would have at clock 0: with a notesSpeed of 2 and a start
        // of 1 it is (2 - 1) / 4 = 0.25, which is also what NotesMove works out later, so there is
        // no jump.
        if (move) move->PlaceAt((ms->notesSpeed - list[i].startTime) / (2 * ms->notesSpeed));
    }
}

void CreateNotes::EnableNotes(int i)
{
    auto* info = information.Get();
    auto* ms = msManager.Get();
    if (!info || !ms || i < 0 || i >= static_cast<int>(info->NotesInfoList().size()) || i >= static_cast<int>(notesObjList.size())) return;
    const auto& note = info->NotesInfoList()[static_cast<size_t>(i)];
    // Returning here leaves the counter unchanged, so the same note is tried again in the next
    // frame.
    if (GameClock(mgManager.Get()) < note.startTime - ms->notesSpeed) return;
    auto* object = notesObjList[static_cast<size_t>(i)].Get();
    if (object) {
        // Notes due sooner were already placed by ActivateTheStartNotes, and putting them back to
        // progress 0 would make them jump.
        if (note.startTime > ms->notesSpeed) {
            SetY(object, info->EachLanePos()[static_cast<size_t>(note.lane - 1)]);
            if (auto* move = object->GetComponent<NotesMove>()) move->PlaceAt(0);
            object->SetActive(true);
            if (auto* effect = msEffect.Get()) effect->SetNotesColor(i, effect->notesColors.normal);
        }
        if (auto* move = object->GetComponent<NotesMove>()) {
            move->SetEnabled(true);
            // NotesMove counts from the moment the note leaves, which is one notesSpeed before it
            // is due at the line.
            move->SetNotesStartTime(note.startTime - ms->notesSpeed);
        }
    }
    // The counter moves on even if the object is gone, so a lost note does not hold up those
    // behind it.
    ms->SetCreateNotesNum(i + 1);
}

void CreateNotes::Update()
{
    auto* manager = mgManager.Get();
    auto* ms = msManager.Get();
    auto* info = information.Get();
    if (!manager || !ms || !info || manager->IsPause() || !ms->DuringGameFlag()) return;
    // One note at most is released per frame, in list order, so notes due together appear in
    // successive frames.
    if (ms->CreateNotesNum() < static_cast<int>(info->NotesInfoList().size())) EnableNotes(ms->CreateNotesNum());
}

void CreateNotes::NotesReset()
{
    for (auto& ref : notesObjList)
        if (auto* o = ref.Get()) o->SetActive(false);
}

/* ------------------------------------------------------------ judgement */

void NotesJudgment::Start()
{
    if (auto* manager = miniGameManager.Get()) {
        engine::Ref<NotesJudgment> self(this);
        manager->GameFinished.Add([self] {
            if (auto* j = self.Get()) j->GameFinish();
        });
    }
    // A value of -1 means that no sound is held; StopSe stops an audio source only for numbers
    // from 0 up.
    for (auto* se : {&CircleWait, &CircleSuccess, &CircleFailure, &HoldSuccess, &HoldFailure}) se->SetArrayNum(-1);
}

void NotesJudgment::OnEnable()
{
    auto* input = inputManager.Get();
    // The first handle stands for all three, as they are added and cleared together.
    if (!input || listeners_[0]) return;
    engine::Ref<NotesJudgment> self(this);
    listeners_[0] = input->Pressed.Add([self](int f, double t, engine::Vec3 p) {
        if (auto* j = self.Get()) j->OnPressed(f, t, p);
    });
    listeners_[1] = input->LongPress.Add([self](int f, double t, engine::Vec3 p) {
        if (auto* j = self.Get()) j->OnLongPress(f, t, p);
    });
    listeners_[2] = input->Released.Add([self](int f, double t, engine::Vec3 p) {
        if (auto* j = self.Get()) j->OnReleased(f, t, p);
    });
}

void NotesJudgment::OnDisable()
{
    if (auto* input = inputManager.Get()) {
        input->Pressed.Remove(listeners_[0]);
        input->LongPress.Remove(listeners_[1]);
        input->Released.Remove(listeners_[2]);
    }
    listeners_ = {};
}

void NotesJudgment::Initialize()
{
    // Update indexes these lists by hold, so this must run again whenever the note list is
    // rebuilt. Clearing them also drops the samples and decisions of the last round.
    size_t n = notesInfo ? notesInfo->NotesInfoList().size() : 0;
    judgmentTime.assign(n, 0.0);
    onlyOnceFlag.assign(n, false);
    successCount.assign(n, 0);
    successFailureFlag.assign(n, false);
    arrayNum = 0;
    pressTime = 0;
}

void NotesJudgment::OnPressed(int finger, double, engine::Vec3)
{
    auto* ms = msManager.Get();
    if (finger != 0 || !ms || !ms->InputEnabled() || !ms->DuringGameFlag()) return;
    ms->SetClickFlag(true);
    // Taking the larger value keeps the press time from running backwards if a later one is
    // already stored.
    pressTime = std::max(pressTime, RealNow());
    if (CircleWait.seClip)
        if (auto* audio = Audio()) CircleWait.SetArrayNum(audio->Play(AudioManager::AudioSourceName_SeGame, CircleWait.seClip, -1));
}

void NotesJudgment::OnLongPress(int finger, double time, engine::Vec3)
{
    auto* ms = msManager.Get();
    if (finger != 0 || !ms || !ms->InputEnabled()) return;
    pressTime = time;
}

void NotesJudgment::OnReleased(int finger, double, engine::Vec3)
{
    auto* ms = msManager.Get();
    if (!ms || !ms->InputEnabled()) return;
    // Lifting any finger silences the loops, but the hold itself ends only with finger 0.
    StopSe(CircleSuccess);
    StopSe(CircleFailure);
    if (finger == 0) {
        ms->SetClickFlag(false);
        // Clearing the flags makes the next press set a new sampling time, so the time spent
        // without a touch earns no samples. The samples already counted are kept.
        std::fill(onlyOnceFlag.begin(), onlyOnceFlag.end(), false);
    }
    ms->SetJudgingNotesFlag(false);
    ms->SetNotesSuccessFlag(false);
}

bool NotesJudgment::CurrectLane(int laneIndex) const
{
    auto* ms = msManager.Get();
    auto* info = notesInfo.Get();
    auto* rect = RectOf(cursorObj.Get());
    if (!ms || !info || !rect || laneIndex < 0 || laneIndex > 8) return false;
    // The tolerance counts on both sides, ends included: a lane at 100 with a tolerance of 40
    // accepts heights from 60 to 140. It is the value last set by Update.
    float laneY = info->EachLanePos()[static_cast<size_t>(laneIndex)];
    float y = rect->AnchoredPosition().y;
    return laneY - ms->Judgment_Min_Max() <= y && y <= laneY + ms->Judgment_Min_Max();
}

void NotesJudgment::StopSe(MiniGameSeInfo& sound)
{
    if (!sound.IsPlay()) return;
    sound.SetIsPlay(false);
    if (auto* audio = Audio(); audio && sound.ArrayNum() >= 0) audio->Stop(AudioManager::AudioSourceName_SeGame, sound.ArrayNum());
    sound.SetArrayNum(-1);
}

void NotesJudgment::PlayLoop(MiniGameSeInfo& sound, MiniGameSeInfo& other)
{
    if (!sound.seClip) return;
    // The opposite loop is stopped before the music is checked, so a change of result silences it
    // even if the new loop may not start.
    StopSe(other);
    auto* manager = miniGameManager.Get();
    auto* music = manager ? manager->Bgm() : nullptr;
    if (!music || !music->IsPlaying()) return;
    sound.SetIsPlay(true);
    if (auto* audio = Audio()) sound.SetArrayNum(audio->PlayOnce(AudioManager::AudioSourceName_SeGame, sound.seClip));
}

void NotesJudgment::PlayOnceSe(MiniGameSeInfo& sound)
{
    if (!sound.seClip) return;
    if (auto* audio = Audio()) sound.SetArrayNum(audio->Play(AudioManager::AudioSourceName_SeGame, sound.seClip, -1));
}

void NotesJudgment::Update()
{
    auto* manager = miniGameManager.Get();
    auto* ms = msManager.Get();
    auto* info = notesInfo.Get();
    auto* effect = msEffect.Get();
    if (!manager || !ms || !info || manager->IsPause() || !ms->DuringGameFlag()) return;
    // A finger held still raises no touch events; while it is down its
    // press clock runs on, so a still finger on the right lane collects samples.
    if (ms->IsClicked() && ms->InputEnabled()) pressTime = std::max(pressTime, RealNow());
    const double clock = GameClock(manager);
    if (effect) effect->SetCursorColor(effect->cursorColors.normal);
    // The flag is cleared in each frame and set again by a note inside its window, so it falls by
    // itself once the note is over.
    ms->SetJudgingNotesFlag(false);
    arrayNum = 0;
    circleSeFlag = false;
    const auto& list = info->NotesInfoList();
    for (size_t i = 0; i < list.size() && i < successCount.size(); ++i) {
        arrayNum = static_cast<int>(i);
        const auto& note = list[i];
        const int laneIndex = note.lane - 1;
        if (note.startTime <= clock && clock <= note.startTime + note.actualTapTime) {
            circleSeFlag = true;
            ms->SetJudgingNotesFlag(true);
            // The tolerance has to be set before CurrectLane is called, because that method reads
            // it from the manager.
            ms->SetJudgment_Min_Max(note.flag ? ms->judgment_eazy : ms->judgment_normal);
            if (ms->IsClicked() && CurrectLane(laneIndex)) {
                if (effect) effect->SetNotesColor(static_cast<int>(i), effect->notesColors.success);
                ms->SetNotesSuccessFlag(true);
                // The first hit after a press sets the sampling time to the present, so the test
                // below passes at once and the first sample is counted in the same frame.
                if (!onlyOnceFlag[i]) {
                    judgmentTime[i] = pressTime;
                    onlyOnceFlag[i] = true;
                }
                // One sample at most is counted per frame. With a first hit at 10.0 and an
                // interval of 0.25, samples fall due at 10.0, 10.25, 10.5 and so on.
                if (pressTime >= judgmentTime[i]) {
                    judgmentTime[i] += ms->judgmentInterval;
                    ++successCount[i];
                }
                PlayLoop(CircleSuccess, CircleFailure);
            } else {
                if (effect) effect->SetNotesColor(static_cast<int>(i), effect->notesColors.failure);
                ms->SetNotesSuccessFlag(false);
                PlayLoop(CircleFailure, CircleSuccess);
            }
        }
        // The flag lets a hold be decided once, although this condition stays true for the rest of
        // the game.
        if (clock >= note.startTime + note.actualTapTime && !successFailureFlag[i]) {
            successFailureFlag[i] = true;
            if (effect) effect->SetNotesColor(static_cast<int>(i), effect->notesColors.normal);
            // Holds no longer than successJudgmentNotesLength use the other percentage. It must be
            // set before the success line below, which reads it from the manager.
            ms->SetSuccessPercentage(note.tapTime <= ms->successJudgmentNotesLength ? ms->successPercentage_Eazy
                                                                                   : ms->successPercentage_Normal);
            // The line is rounded down: 10 samples at 0.75 give 7.5 and so 7, which means 7 hits
            // are a success and 6 a failure. A hold shorter than one interval has no samples and a
            // line of 0, so it counts as good.
            successLine = std::floor(info->JudgmentFrequency()[i] * ms->SuccessPercentage());
            float laneY = info->EachLanePos()[static_cast<size_t>(std::clamp(laneIndex, 0, 8))];
            if (successLine <= static_cast<float>(successCount[i])) {
                manager->AddGoodCount();
                if (effect) effect->CreateSuccessEffect(laneY);
                PlayOnceSe(HoldSuccess);
            } else {
                manager->AddBadCount();
                if (effect) effect->CreateFailureEffect(laneY);
                PlayOnceSe(HoldFailure);
            }
        }
    }
    // No hold is inside its window, so neither loop has anything to accompany.
    if (!circleSeFlag) {
        StopSe(CircleSuccess);
        StopSe(CircleFailure);
    }
    // This runs after the loop because it tests the cursor with the tolerance chosen there.
    NotesEffectAndLaneJudgment();
}

// The numbers are 0 for plain, 1 for right and 2 for wrong; switching all three together keeps a
// single background visible.
void NotesJudgment::ShowBackground(int which)
{
    if (auto* o = laneBackground.Get()) o->SetActive(which == 0);
    if (auto* o = laneOkBackground.Get()) o->SetActive(which == 1);
    if (auto* o = laneNgBackground.Get()) o->SetActive(which == 2);
}

void NotesJudgment::NotesEffectAndLaneJudgment()
{
    auto* ms = msManager.Get();
    auto* info = notesInfo.Get();
    auto* effect = msEffect.Get();
    auto* chars = msCharacters.Get();
    if (!ms || !info) return;
    const double clock = GameClock(miniGameManager.Get());
    const NotesInfo* current = nullptr;
    // The display follows the full end time, not the shortened one used for scoring, so it lasts
    // until the hold really ends. Where two holds touch, the earlier one is taken.
    for (const auto& note : info->NotesInfoList())
        if (note.startTime <= clock && clock <= note.endTime) {
            current = &note;
            break;
        }
    if (current && ms->IsClicked() && CurrectLane(current->lane - 1)) {
        if (effect) {
            effect->SetCursorEffect(MusicalScaleEffect::CursorState::Success);
            effect->SetCursorColor(effect->cursorColors.success);
        }
        if (chars) {
            chars->CharacterAnimation("OK", true);
            // The other flag is cleared as well, since the singer has to fall back to Idle before
            // it can enter the new state.
            chars->CharacterAnimation("NG", false);
        }
        ShowBackground(1);
    } else if (current) {
        if (effect) {
            effect->SetCursorEffect(MusicalScaleEffect::CursorState::Failure);
            effect->SetCursorColor(effect->cursorColors.failure);
        }
        if (chars) {
            chars->CharacterAnimation("OK", false);
            chars->CharacterAnimation("NG", true);
        }
        ShowBackground(2);
    } else {
        // The cursor's color needs no change here, as Update has already set it to normal in this
        // frame.
        if (effect) effect->SetCursorEffect(MusicalScaleEffect::CursorState::Normal);
        if (chars) {
            chars->CharacterAnimation("OK", false);
            chars->CharacterAnimation("NG", false);
        }
        ShowBackground(0);
    }
}

void NotesJudgment::GameFinish()
{
    auto* ms = msManager.Get();
    if (ms) {
        // This stops Update from running, so the idle flags set below are not overwritten in the
        // next frame.
        ms->SetDuringGameFlag(false);
        ms->CursorSetActive(false);
    }
    if (auto* chars = msCharacters.Get()) {
        chars->CharacterAnimation("OK", false);
        chars->CharacterAnimation("NG", false);
    }
    if (auto* manager = miniGameManager.Get()) {
        manager->SetStatus(Status::Finish);
        manager->BgmStop();
    }
}

/* ------------------------------------------------------------ score texts */

namespace {

// A float as a number is read: up to seven significant digits, no trailing zeros.
std::string Number(float value) { return fmt::format("{:.7g}", value); }

}  // namespace

// The percentage is written in tenths. A line of 7, a percentage of 0.75, a count of 6 and a
// frequency of 10 read "成功ライン7回 (7.5割)：6回 /10回".
std::string ProportionText(float successLine, float successPercentage, int count, float frequency)
{
    return "成功ライン" + Number(successLine) + "回 (" + Number(successPercentage * 10) + "割)：" + std::to_string(count) +
           "回 /" + Number(frequency) + "回";
}

void MusicalScaleScoreManager::Initialize()
{
    goodCount = badCount = 0;
    notesCount = 0;
    WriteTexts(true);
}

// The argument is added to the total and does not replace it: 1 after a total of 3 gives 4.
// ScoreTextDisplay is the method that overwrites both totals.
void MusicalScaleScoreManager::SetGoodCount(int count)
{
    goodCount += count;
    WriteTexts(false);
}

void MusicalScaleScoreManager::SetBadCount(int count)
{
    badCount += count;
    WriteTexts(false);
}

void MusicalScaleScoreManager::ScoreTextDisplay(int good, int bad)
{
    goodCount = good;
    badCount = bad;
    WriteTexts(false);
}

void MusicalScaleScoreManager::WriteTexts(bool zeroed)
{
    if (!goodText && !badText && !proportionText) return;
    if (auto* text = goodText.Get()) text->SetText("成功回数：" + std::to_string(goodCount) + "回");
    if (auto* text = badText.Get()) text->SetText("失敗回数：" + std::to_string(badCount) + "回");
    auto* text = proportionText.Get();
    auto* info = notesInfo.Get();
    auto* ms = msManager.Get();
    // The proportion needs the note data, so before that is built the two count texts are updated
    // and this one is left as it was.
    if (!text || !info || !ms || info->JudgmentFrequency().empty()) return;
    const auto& frequencies = info->JudgmentFrequency();
    if (zeroed) {
        text->SetText(ProportionText(0, ms->SuccessPercentage(), 0, 0));
    } else if (notesArray >= 0 && notesArray < static_cast<int>(frequencies.size())) {
        text->SetText(ProportionText(successLine, ms->SuccessPercentage(), notesCount,
                                     frequencies[static_cast<size_t>(notesArray)]));
    }
}
