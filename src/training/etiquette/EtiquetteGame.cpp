/*
 * Runs the etiquette game on two note counters: noteIndex is the next note whose visitor has to
 * set out, currentNoteIndex the one being judged. Update sends each visitor off one walk ahead of
 * its note and closes the note once its window has passed; swipes are judged in between, against
 * the front of visitorsList. drawingVisitorsList keeps judged visitors until they have left, so
 * the beat can still move them. Initialize has to come before StartGame, as it places the visitors
 * that StartGame sets walking. The visitor and cat classes only drive animators and hand out
 * figures.
 */
#include "training/etiquette/EtiquetteGame.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "training/GameBpm.h"
#include "training/MiniGameLevelRules.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRandom.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/audio/AudioManager.h"

using Status = GeneralDefine::MiniGameStatus;

/* ------------------------------------------------------------ visitors */

void Visitors::PlayAnimation(float time)
{
    // time is the point in the walk to start from, 0 at the side and 1 at the cats. FirstSetting
    // uses it for visitors who should already be under way when the music starts.
    if (auto* a = animator.Get()) a->Play("VisitorsFirstMove", 0, time);
    isMoving = true;
}

void Visitors::PlayMoveAnimation()
{
    if (auto* a = animator.Get()) a->Play("VisitorsFirstMove", 0, 0);
    isMoving = true;
}

void Visitors::PlaySuccessAnimation()
{
    // The trigger goes first, since SetIsMoving waits for the state this trigger leads to. The
    // task is spawned, so the judgement itself does not wait for the reaction.
    if (auto* a = animator.Get()) a->SetTrigger("Success");
    Spawn(SetIsMoving());
}

void Visitors::PlayMissAnimation()
{
    if (auto* a = animator.Get()) a->SetTrigger("Miss");
    Spawn(SetIsMoving());
}

engine::Task<void> Visitors::SetIsMoving()
{
    // Cleared at once, so a beat that falls into the reaction neither bobs the figure nor sounds a
    // step.
    isMoving = false;
    // The animator needs a frame to take the trigger. Read straight away, the hash would be that
    // of the walk, and the wait would end as the reaction begins instead of when it is over.
    co_await engine::NextFrame();
    engine::Ref<engine::Animator> a = animator;
    if (!a) co_return;
    int hash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    // The reaction is over when the state changes, which is the start of the walk off; from then
    // on the visitor counts as moving again. The wait also ends if the animator disappears, and is
    // bounded at 5 so that a stuck state cannot hold it forever.
    auto left = engine::WaitUntil([a, hash] { return !a || a->GetCurrentAnimatorStateInfo(0).fullPathHash != hash; },
                                  engine::WaitBound{5.0, engine::DelayType::Scaled, "来客の反応"});
    co_await left;
    isMoving = true;
}

void Visitors::PlayUpDownAnimation()
{
    if (auto* a = animator.Get()) a->SetTrigger("UpDown");
}

void Visitors::SetAnimationSpeed(float speed)
{
    if (auto* a = animator.Get()) a->SetFloat("Speed", speed);
}

// Switching the figure off also frees it for the next GetVisitors call.
void Visitors::EndAnimation() { Owner()->SetActive(false); }

VisitorsControl::VisitorsType VisitorsControl::GetVisitorsType(float angle)
{
    int girl = MiniGameRandom::Range(2);
    // Exact comparison is fine here: the callers convert whole note angles, and 0 and 180 have
    // exact float values.
    if (angle == 0.0f) return girl ? VisitorsType::FanGirl : VisitorsType::FanGuy;
    if (angle == 180.0f) return girl ? VisitorsType::PersonConcernedGirl : VisitorsType::PersonConcernedGuy;
    return VisitorsType::None;
}

Visitors* VisitorsControl::GetVisitors(float angle)
{
    auto type = GetVisitorsType(angle);
    if (type == VisitorsType::None) return nullptr;
    // None takes value 0, so the kinds start at 1 and the arrays at 0.
    size_t kind = static_cast<size_t>(type) - 1;
    // Reuses the first figure that is switched off. One still walking off is on, and so is passed
    // over until its animation ends.
    for (auto& ref : figures[kind])
        if (auto* v = ref.Get(); v && !v->Owner()->IsActiveSelf()) {
            v->Owner()->SetActive(true);
            return v;
        }
    // Every figure of the kind is on stage: one more, so the visitor still comes.
    auto* parent = storage.Get();
    if (!parent || templates[kind].empty()) return nullptr;
    auto* made = engine::assets::ObjectTemplates::Shared().Instantiate(templates[kind], *parent);
    auto* visitor = made ? made->GetComponent<Visitors>() : nullptr;
    if (!visitor) return nullptr;
    // The new figure joins the list for good and is reused like the others once it has left. It
    // has to be switched on here, because the template ends switched off.
    figures[kind].emplace_back(visitor);
    made->SetActive(true);
    return visitor;
}

/* ------------------------------------------------------------ cats */

void EtiquetteCat::Fire(const char* trigger)
{
    for (auto& a : animators)
        if (auto* animator = a.Get()) animator->SetTrigger(trigger);
}

void EtiquetteCat::PlayAnimationBow() { Fire("Bow"); }
void EtiquetteCat::PlayAnimationService() { Fire("Service"); }
void EtiquetteCat::PlayAnimationMiss() { Fire("Miss"); }

void EtiquetteCat::SetAnimationSpeed(float playTime)
{
    // Written this way round, the test turns away NaN as well as zero and negatives; the old speed
    // then stays. With the default clip length of 1.0, a play time of 0.5 gives speed 2.
    if (!(playTime > 0)) return;
    for (auto& a : animators)
        if (auto* animator = a.Get()) animator->SetFloat("Speed", clipLength / playTime);
}

int CharacterRandomPlacement::SelectCharacterPos()
{
    // Places are drawn without putting them back, so no two cats share one. If the first draw
    // picks index 2, Tove gets place 2 and is the middle cat; the list is then 0, 1, 3, 4, and
    // index 2 now means place 3. A missing cat still uses up its place.
    std::vector<int> numbers{0, 1, 2, 3, 4};
    int middle = 0;
    for (int i = 0; i < 5; ++i) {
        size_t pick = static_cast<size_t>(MiniGameRandom::Range(static_cast<int>(numbers.size())));
        int place = numbers[pick];
        if (auto* cat = characters[static_cast<size_t>(i)].Get()) {
            const auto& at = charactersPos[static_cast<size_t>(place)];
            if (auto* rect = cat->GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition({at.x, at.y});
            else cat->GetTransform().localPosition = at;
        }
        numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(pick));
        if (place == 2) middle = i;
    }
    return middle;
}

/* ------------------------------------------------------------ the game */

std::string EtiquetteGame::CheckLevel(const MiniGameLevelData& level)
{
    using namespace MiniGameLevelRules;
    // Returns the reason for refusing a level, or an empty string if it may be played. The first
    // problem found is the one reported.
    if (auto why = Tempos(level); !why.empty()) return why;
    if (level.notes.empty()) return "ノーツがありません";
    // One visitor an instant: a second visitor at the same time could never be greeted.
    if (auto why = Times(level, Order::StrictlyAscending); !why.empty()) return why;
    for (size_t i = 0; i < level.notes.size(); ++i)
        if (level.notes[i].Angle != 0 && level.notes[i].Angle != 180)
            return "ノーツ " + std::to_string(i) + " の向きが上か下ではありません";
    return {};
}

void EtiquetteGame::Start()
{
    miniGameManager = engine::Ref<MiniGameManager>(GetComponent<MiniGameManager>());
    // The handlers hold a Ref instead of this, so an event raised after the game is gone finds
    // nothing and does nothing.
    engine::Ref<EtiquetteGame> self(this);
    if (auto* recognizer = swipe.Get()) {
        recognizer->Swiped.Add([self](float angle) {
            if (auto* g = self.Get()) g->OnSwiped(angle);
        });
        recognizer->Released.Add([self] {
            if (auto* g = self.Get()) g->OnReleased();
        });
    }
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    manager->TempoUp.Add([self](Cats::MiniGameBpm bpm) {
        if (auto* g = self.Get()) g->MoveTempoUp(bpm);
    });
    manager->GameCleared.Add([self] {
        if (auto* g = self.Get()) g->GameClear();
    });
    manager->GameFinished.Add([self] {
        if (auto* g = self.Get()) g->GameFinish();
    });
    if (auto* beat = manager->gameBpm.Get())
        beat->BeatTiming.Add([self](GameBpm::Bpm) {
            if (auto* g = self.Get()) g->BeatTiming();
        });
}

double EtiquetteGame::Clock() const
{
    auto* manager = miniGameManager.Get();
    auto* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? clock->GetGameTime() : 0.0;
}

float EtiquetteGame::NoteTime(int index) const
{
    auto* manager = miniGameManager.Get();
    return manager ? manager->NotesTime().GetNoteTime(index) : 0.0f;
}

void EtiquetteGame::Initialize()
{
    // Looked up here too, so that Initialize also works when it is called before Start.
    if (!miniGameManager) miniGameManager = engine::Ref<MiniGameManager>(GetComponent<MiniGameManager>());
    // The reset must come first: it works out appearIntervalTime, by which FirstSetting decides
    // who is already walking and how far.
    GameReset();
    FirstSetting();
    if (auto* cats = cat.Get()) cats->SetAnimationSpeed(catAnimationTime);
    if (auto* manager = miniGameManager.Get()) manager->SetStatus(Status::Waiting);
}

void EtiquetteGame::GameReset()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    // Starts the counts afresh for the same number of notes. The visitor lists and noteIndex are
    // left alone, because StartGame resets again after FirstSetting has placed its visitors.
    manager->Initialize(manager->GetMaxNoteCount());
    currentNoteIndex = 0;
    const auto& level = manager->LevelData();
    // Back to the first tempo, whatever tempo changes the last run went through. 100 beats a
    // minute make 0.6 seconds a beat, and two beats give a walk of 1.2 seconds.
    oneBeatTime = level.bpm.empty() ? 0.6f : 60.0f / static_cast<float>(level.bpm.front().BpmValue);
    appearIntervalTime = oneBeatTime * static_cast<float>(appearIntervalBeatValue);
    isInputInJudgeRange = false;
    isInputStop = false;
}

void EtiquetteGame::FirstSetting()
{
    auto* manager = miniGameManager.Get();
    auto* control = visitorsControl.Get();
    if (!manager || !control) return;
    // From the first note, for every run: the figures of an earlier run leave the stage.
    for (auto* list : {&visitorsList, &drawingVisitorsList}) {
        for (auto& ref : *list)
            if (auto* v = ref.Get()) v->EndAnimation();
        list->clear();
    }
    noteIndex = 0;
    for (; noteIndex < manager->GetMaxNoteCount(); ++noteIndex) {
        float time = NoteTime(noteIndex);
        // Stops at the first note with a full walk ahead of it; noteIndex is left there, and
        // Update takes over from that note. This relies on the notes being in ascending time
        // order.
        if (!(time - appearIntervalTime < 0)) break;
        auto* visitor = control->GetVisitors(static_cast<float>(manager->GetCurrentNoteAngle(noteIndex)));
        if (!visitor) continue;
        // With a walk of 1.2 seconds, the visitor of a note at 0.6 starts at (1.2 - 0.6) / 1.2 =
        // 0.5, halfway along. Speed 0 then holds it there until StartGame lets it go.
        visitor->PlayAnimation((appearIntervalTime - time) / appearIntervalTime);
        visitor->SetAnimationSpeed(0);
        visitorsList.emplace_back(visitor);
        drawingVisitorsList.emplace_back(visitor);
    }
}

engine::Task<void> EtiquetteGame::StartGame(int waitTime)
{
    engine::Ref<EtiquetteGame> self(this);
    auto* manager = miniGameManager.Get();
    if (!manager) co_return;
    manager->SetStatus(Status::Waiting);
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    // The game or its manager may have gone during the wait. self is tested before any member is
    // read, and the pointer fetched before the wait is not used again.
    if (!self || !miniGameManager) co_return;
    GameReset();
    miniGameManager->BgmPlay();
    // Releases the visitors held by FirstSetting together with the music, so each covers the rest
    // of its walk by its note's time.
    for (auto& ref : visitorsList)
        if (auto* v = ref.Get()) v->SetAnimationSpeed(1.0f / appearIntervalTime);
    // Comes last, as Update does nothing before the status is Playing.
    miniGameManager->SetStatus(Status::Playing);
}

bool EtiquetteGame::IsInJudgementRange() const
{
    double clock = Clock();
    float time = NoteTime(currentNoteIndex);
    // Both ends belong to the window: with 0.2 on either side, a note at 3.0 takes swipes from 2.8
    // to 3.2. IsOutJudgement asks for strictly later, so a note is never in and out at once.
    return time - judgementTime <= clock && clock <= time + judgementTime;
}

bool EtiquetteGame::IsOutJudgement() const { return Clock() > NoteTime(currentNoteIndex) + judgementTime; }

void EtiquetteGame::Update()
{
    auto* manager = miniGameManager.Get();
    if (!manager || manager->GetStatus() != Status::Playing || manager->IsPause()) return;
    // Drops at most one departed visitor a frame; erasing invalidates the iterator, hence the
    // break. This stands before the check for the last note, so the list still empties while the
    // final visitors walk off.
    for (auto it = drawingVisitorsList.begin(); it != drawingVisitorsList.end(); ++it)
        if (auto* v = it->Get(); !v || !v->Owner()->IsActiveSelf()) {
            drawingVisitorsList.erase(it);
            break;
        }
    const int noteCount = manager->GetMaxNoteCount();
    if (currentNoteIndex >= noteCount) return;
    // The visitor sets out one walk ahead: for a note at 3.0 and a walk of 1.2 seconds at 1.8. One
    // note is handled per frame, and the index moves on even when no figure could be had, so later
    // visitors still come.
    if (noteIndex < noteCount && Clock() >= NoteTime(noteIndex) - appearIntervalTime) {
        if (auto* control = visitorsControl.Get())
            if (auto* visitor = control->GetVisitors(static_cast<float>(manager->GetCurrentNoteAngle(noteIndex)))) {
                visitor->SetAnimationSpeed(1.0f / appearIntervalTime);
                visitor->PlayMoveAnimation();
                visitorsList.emplace_back(visitor);
                drawingVisitorsList.emplace_back(visitor);
            }
        ++noteIndex;
    }
    int angle = manager->GetCurrentNoteAngle(currentNoteIndex);
    if (IsInJudgementRange())
        if (auto* symbol = judgementSymbol.Get()) symbol->SetSprite(angle == 180 ? greetingPersonConcernedSprite : greetingFanSprite);
    // Only here does the game move on to the next note. A swiped note stays current until its
    // window closes, and its flag keeps it from being counted as a miss too. Miss has to run
    // before pop_front, since it plays the reaction on the front visitor.
    if (IsOutJudgement()) {
        if (auto* symbol = judgementSymbol.Get()) symbol->SetSprite(greetingDefaultSprite);
        if (!isInputInJudgeRange) Miss(static_cast<float>(angle));
        if (!visitorsList.empty()) visitorsList.pop_front();
        isInputInJudgeRange = false;
        ++currentNoteIndex;
    }
}

void EtiquetteGame::OnSwiped(float swipeAngle)
{
    auto* manager = miniGameManager.Get();
    if (!manager || manager->IsPause()) return;
    float resultAngle = 0;
    int sector = 0;
    auto* helper = swipeSupport.Get();
    // A swipe outside both sectors is ignored before any flag is set, so the player can try again.
    if (!helper || !helper->IsAngleInRange(swipeAngle, resultAngle, sector)) return;
    // Two locks: isInputInJudgeRange allows one judgement per note, and isInputStop one per touch,
    // until the release. A swipe outside the window sets neither and costs nothing.
    if (isInputInJudgeRange || isInputStop) return;
    if (currentNoteIndex >= manager->GetMaxNoteCount() || !IsInJudgementRange()) return;
    isInputStop = true;
    isInputInJudgeRange = true;
    // The helper answers in float and the level holds whole angles, hence the rounding. An upward
    // swipe at a note of 180 gives 0 and goes to Miss, which uses up the note just as a success
    // would.
    if (std::lround(resultAngle) == manager->GetCurrentNoteAngle(currentNoteIndex)) {
        Success(resultAngle);
        if (auto* cats = cat.Get()) {
            if (sector == 0) cats->PlayAnimationService();
            else if (sector == 1) cats->PlayAnimationBow();
        }
    } else {
        Miss(resultAngle);
    }
}

void EtiquetteGame::Success(float resultAngle)
{
    if (resultAngle == 0.0f) {
        Play(FanServiceSuccess);
        Play(FanServiceSuccessVoice);
    } else if (resultAngle == 180.0f) {
        Play(BowSuccess);
        Play(BowSuccessVoice);
    }
    // The front visitor belongs to currentNoteIndex, because Update removes it only when that note
    // closes.
    if (!visitorsList.empty())
        if (auto* v = visitorsList.front().Get()) v->PlaySuccessAnimation();
    if (auto* manager = miniGameManager.Get()) manager->AddGoodCount();
}

void EtiquetteGame::Miss(float resultAngle)
{
    // The angle is the player's own when the swipe was wrong, but the note's when no swipe came. A
    // bow offered to a fan thus sounds BowFailure, a fan left waiting FanServiceFailure.
    if (resultAngle == 0.0f) Play(FanServiceFailure);
    else if (resultAngle == 180.0f) Play(BowFailure);
    Play(CorrespondenceFailureVoice);
    if (auto* manager = miniGameManager.Get()) manager->AddBadCount();
    if (auto* cats = cat.Get()) cats->PlayAnimationMiss();
    if (!visitorsList.empty())
        if (auto* v = visitorsList.front().Get()) v->PlayMissAnimation();
}

void EtiquetteGame::BeatTiming()
{
    // The step sounds once a beat, however many visitors are walking, and not at all while those
    // on stage are only reacting.
    bool any = false;
    for (auto& ref : drawingVisitorsList)
        if (auto* v = ref.Get(); v && v->IsMoving()) {
            v->PlayUpDownAnimation();
            any = true;
        }
    if (any) Play(VisitorsWalk);
}

void EtiquetteGame::MoveTempoUp(const Cats::MiniGameBpm& bpm)
{
    // Keeps a tempo of zero out of the division. At 120 the beat is 0.5 seconds and the walk 1.0;
    // visitors already on their way keep the speed they set out with.
    if (!(bpm.BpmValue > 0)) return;
    oneBeatTime = 60.0f / static_cast<float>(bpm.BpmValue);
    appearIntervalTime = oneBeatTime * static_cast<float>(appearIntervalBeatValue);
}

void EtiquetteGame::GameClear()
{
    if (auto* p = ClearParticle.Get()) p->SetActive(true);
}

void EtiquetteGame::GameFinish()
{
    if (auto* manager = miniGameManager.Get()) {
        manager->BgmStop();
        manager->SetStatus(Status::Finish);
    }
    // Sends off those whose notes are still open or to come. Visitors of closed notes finish their
    // walk off by themselves, and the next FirstSetting clears drawingVisitorsList.
    for (auto& ref : visitorsList)
        if (auto* v = ref.Get()) v->EndAnimation();
    visitorsList.clear();
    if (auto* p = ClearParticle.Get()) p->SetActive(false);
}

void EtiquetteGame::Play(const SoundInfo& sound)
{
    // A sound without a clip, or no audio manager to play it, is passed over silently; the game
    // goes on the same.
    if (!HasClip(sound)) return;
    if (auto* hub = Common::Instance(); hub && hub->AudioManager()) hub->AudioManager()->Play(sound, -1);
}
