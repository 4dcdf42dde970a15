#include "training/waterfall/WaterfallGame.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "training/MiniGameLevelRules.h"
#include "training/MiniGameManager.h"
#include "training/waterfall/WaterfallScene.h"
#include "ui/TouchGestureRecognizer.h"
#include "ui/audio/AudioManager.h"

using Status = GeneralDefine::MiniGameStatus;

namespace {

void PlaySound(const SoundInfo& sound)
{
    if (!HasClip(sound)) return;
    if (auto* hub = Common::Instance(); hub && hub->AudioManager()) hub->AudioManager()->Play(sound, -1);
}

}  // namespace

/* ------------------------------------------------------------ obstacle */

void FallingObject::Initialize(float time, int lane, float beat, engine::Vec3 lanePosition)
{
    noteTime = time;
    laneNumber = lane;
    beatTime = beat;
    isIdle = true;
    onceJudgeNoteTiminng = false;
    Owner()->SetActive(true);
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition({lanePosition.x, lanePosition.y});
    else Owner()->GetTransform().localPosition = lanePosition;
    PlayWaitFallAnimation();
}

void FallingObject::PlayWaitFallAnimation()
{
    // The waiting pose at once: a "Reset" left pending in that very state
    // would pull the obstacle back out of its fall.
    if (auto* a = fallingAnimator.Get()) {
        a->ResetTrigger("Fall");
        a->ResetTrigger("Miss");
        a->Play("Wait", 0, 0);
        a->Advance(0);
    }
}

void FallingObject::SetAnimationSpeed(float speed)
{
    if (auto* a = fallingAnimator.Get()) a->SetFloat("Speed", speed);
}

void FallingObject::PlayFallingAnimation()
{
    if (auto* a = fallingAnimator.Get()) a->SetTrigger("Fall");
}

void FallingObject::PlayMissFadeOut()
{
    if (auto* a = fallingAnimator.Get()) a->SetTrigger("Miss");
}

void FallingObject::MoveCharacterHit()
{
    if (onceJudgeNoteTiminng) EndFirstFadeOut();
    else PlayMissFadeOut();
}

void FallingObject::EndFirstFadeOut() { Owner()->SetActive(false); }

bool FallingObject::IsPlaySuccessFadeOut() const
{
    auto* a = fallingAnimator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).name == "SuccessFadeOut";
}

bool FallingObject::IsPlayAnimationFalling() const
{
    auto* a = fallingAnimator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).name == "Falling";
}

/* ------------------------------------------------------------ lanes */

void WaterfallLaneRange::SetLaneRange()
{
    auto screenX = [this](engine::SceneObject* mark) {
        engine::Vec3 world = mark->WorldPosition();
        if (auto* rect = mark->GetComponent<engine::ui::RectTransform>()) {
            auto c = rect->GetWorldCorners();
            world = (c[0] + c[2]) * 0.5f;  // a mark on a canvas: the middle of its rectangle
        }
        if (auto* camera = gameCamera.Get()) return camera->WorldToScreenPoint(world).x;
        return world.x;  // a screen-space canvas: world points are screen points
    };
    auto* left = min.Get();
    auto* right = max.Get();
    if (!left || !right) return;
    float xMin = screenX(left), xMax = screenX(right);
    float w = (xMax - xMin) / static_cast<float>(maxLane);
    float height = static_cast<float>(engine::ui::Screen::Height());
    for (int i = 0; i < maxLane; ++i) laneRange[static_cast<size_t>(i)] = {xMin + static_cast<float>(i) * w, 0, w, height};
}

bool WaterfallLaneRange::GetInRangeLane(engine::Vec3 inputPos, int& resultLane) const
{
    for (int i = 0; i < maxLane; ++i)
        if (laneRange[static_cast<size_t>(i)].Contains({inputPos.x, inputPos.y})) {
            resultLane = i;
            return true;
        }
    resultLane = 0;
    return false;
}

/* ------------------------------------------------------------ cats */

void WaterfallCharacter::Start()
{
    engine::Ref<WaterfallCharacter> self(this);
    if (auto* input = inputManager.Get())
        input->Pressed.Add([self](int f, double t, engine::Vec3 p) {
            if (auto* c = self.Get()) c->OnPressed(f, t, p);
        });
    if (auto* manager = miniGameManager.Get()) {
        manager->ZoneUp.Add([self](Cats::MiniGameZone zone) {
            if (auto* c = self.Get()) c->SetAvoidTime(zone);
        });
        manager->GameStarted.Add([self] {
            if (auto* c = self.Get()) c->Initialize();
        });
    }
    catStatus.fill(CatStatus::Idele);
}

void WaterfallCharacter::OnPressed(int, double, engine::Vec3 pos)
{
    auto* manager = miniGameManager.Get();
    auto* lanes = waterfallLaneRange.Get();
    int lane = 0;
    if (!manager || !lanes || !lanes->GetInRangeLane(pos, lane)) return;
    if (manager->GetStatus() != Status::Playing || manager->IsPause()) return;
    if (catStatus[static_cast<size_t>(lane)] != CatStatus::Idele) return;
    MoveAvoid(lane);
}

void WaterfallCharacter::MoveAvoid(int cat)
{
    SetActiveWarningImage(cat, false);
    if (auto* a = catsAnimator[static_cast<size_t>(cat)].Get()) a->SetTrigger("Avoid");
    PlaySound(AvoidanceMotionSE);
    SelectCharacterVoice(cat, &WaterfallTrainingLevel::CharacterVoices::avoidanceSuccess);
    catStatus[static_cast<size_t>(cat)] = CatStatus::Avoid;
    if (cat < static_cast<int>(catsAvoidEffect.size()))
        if (auto* effect = catsAvoidEffect[static_cast<size_t>(cat)].Get()) effect->SetTrigger("Play");
    Spawn(SetCatStatusIdle(static_cast<int>(avoidTime * 1000.0f), cat));
}

void WaterfallCharacter::MoveFailed(int cat)
{
    if (cat < 0 || cat >= maxCat) return;
    SetActiveWarningImage(cat, false);
    if (auto* a = catsAnimator[static_cast<size_t>(cat)].Get()) a->SetTrigger("Failed");
    catStatus[static_cast<size_t>(cat)] = CatStatus::Failed;
    Spawn(SetCatStatusIdle(static_cast<int>(avoidTime * 1000.0f), cat));
    SelectCharacterVoice(cat, &WaterfallTrainingLevel::CharacterVoices::beStruckWaterfall);
}

engine::Task<void> WaterfallCharacter::SetCatStatusIdle(int waitTime, int cat)
{
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    if (cat >= 0 && cat < maxCat) catStatus[static_cast<size_t>(cat)] = CatStatus::Idele;
}

void WaterfallCharacter::SetActiveWarningImage(int index, bool isActive)
{
    if (index < 0 || index >= maxCat) return;
    if (auto* w = warningImages[static_cast<size_t>(index)].Get()) w->SetActive(isActive);
}

void WaterfallCharacter::SetAllActiveWarningImage(bool isActive)
{
    for (int i = 0; i < maxCat; ++i) SetActiveWarningImage(i, isActive);
}

void WaterfallCharacter::SelectCharacterVoice(int cat, SoundInfo WaterfallTrainingLevel::CharacterVoices::*voice)
{
    if (cat < 0 || cat >= maxCat) return;
    PlaySound(Voices[static_cast<size_t>(cat)].*voice);
}

void WaterfallCharacter::SetAvoidTime(const Cats::MiniGameZone& zone)
{
    avoidTime = static_cast<float>(static_cast<int>(zone.Parameter)) / 1000.0f;
    SetAnimationSpeed("AvoidSpeed", avoidTime);
}

void WaterfallCharacter::SetAnimationSpeed(const std::string& name, float time)
{
    if (!(time > 0)) return;
    for (auto& a : catsAnimator)
        if (auto* animator = a.Get()) animator->SetFloat(name, 1.0 / time);
}

void WaterfallCharacter::Initialize()
{
    if (auto* manager = miniGameManager.Get()) avoidTime = manager->GetZoneParmeterSecond(0);
    SetAnimationSpeed("AvoidSpeed", avoidTime);
    SetAnimationSpeed("FailedSpeed", failedTime);
}

/* ------------------------------------------------------------ the game */

std::string WaterfallTrainingGame::CheckLevel(const MiniGameLevelData& level)
{
    using namespace MiniGameLevelRules;
    if (auto why = Tempos(level); !why.empty()) return why;
    // A dodge of whole milliseconds, up to ten seconds.
    if (auto why = ZoneParameters(level, 1, 10000, "よける時間"); !why.empty()) return why;
    if (level.notes.empty()) return "ノーツがありません";
    // Obstacles land in the order of the notes (several lanes may share an instant).
    if (auto why = Times(level, Order::Ascending); !why.empty()) return why;
    for (size_t i = 0; i < level.notes.size(); ++i) {
        const auto& n = level.notes[i];
        if (n.Lane < 0 || n.Lane >= WaterfallCharacter::maxCat) return "ノーツ " + std::to_string(i) + " のレーンが 0 から 4 ではありません";
        if (n.Param2 < 0 || n.Param2 > 2) return "ノーツ " + std::to_string(i) + " の大きさが 0 から 2 ではありません";
    }
    return {};
}

void WaterfallTrainingGame::Start()
{
    if (auto* effect = clearEffect.Get()) effect->SetActive(false);
    engine::Ref<WaterfallTrainingGame> self(this);
    if (auto* manager = miniGameManager.Get()) {
        manager->GameFinished.Add([self] {
            if (auto* g = self.Get()) g->GameFinish();
        });
        manager->TempoUp.Add([self](Cats::MiniGameBpm bpm) {
            if (auto* g = self.Get()) g->MoveTempoUp(bpm);
        });
        manager->GameCleared.Add([self] {
            if (auto* g = self.Get()) g->GameClear();
        });
    }
    MeasureDistances();
}

void WaterfallTrainingGame::MeasureDistances()
{
    auto* start = startPoint.Get();
    auto* head = headPoint.Get();
    auto* end = endPoint.Get();
    if (!start || !head || !end) return;
    allDistance = engine::Vec3::Distance(start->WorldPosition(), end->WorldPosition());
    firstDistance = engine::Vec3::Distance(start->WorldPosition(), head->WorldPosition());
    animationLength = allDistance > 0 ? (1.0f / allDistance) * firstDistance : 1.0f;
}

double WaterfallTrainingGame::Clock() const
{
    auto* manager = miniGameManager.Get();
    auto* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? clock->GetGameTime() : 0.0;
}

void WaterfallTrainingGame::Initialize()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    createNoteCheckFlags.assign(static_cast<size_t>(manager->GetMaxNoteCount()), false);
    animationLength = allDistance > 0 ? (1.0f / allDistance) * firstDistance : 1.0f;
    manager->SetStatus(Status::Waiting);
}

engine::Task<void> WaterfallTrainingGame::StartGame(int waitTime)
{
    engine::Ref<WaterfallTrainingGame> self(this);
    auto* manager = miniGameManager.Get();
    if (!manager) co_return;
    manager->SetStatus(Status::Waiting);
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    if (!self || !miniGameManager) co_return;
    miniGameManager->SetStatus(Status::Playing);
    GameReset();
    miniGameManager->BgmPlay();
    co_await engine::Delay(miniGameManager->firstNoteWaitTime * 1000.0, engine::DelayType::Scaled);
}

void WaterfallTrainingGame::GameReset()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    MeasureDistances();
    manager->Initialize(manager->GetMaxNoteCount());
    createNoteCheckFlags.assign(static_cast<size_t>(manager->GetMaxNoteCount()), false);
    idleNoteList.clear();
    movingNoteList.clear();
    const auto& level = manager->LevelData();
    currentBeatTime = level.bpm.empty() ? 0.5f : 60.0f / static_cast<float>(level.bpm.front().BpmValue);
    SetPlaySpeedWaterfallBasin();
}

FallingObject* WaterfallTrainingGame::GetFallingObject(int size)
{
    if (size < 0 || size > 2) return nullptr;
    auto& pool = fallingObjects[static_cast<size_t>(size)];
    for (auto& ref : pool)
        if (auto* o = ref.Get(); o && !o->Owner()->IsActiveSelf()) return o;
    // Every obstacle of the size is on screen: one more, so the note is still played.
    auto* parent = pool.empty() || !pool.front() ? nullptr : pool.front()->Owner()->Parent();
    if (!parent || fallingTemplates[static_cast<size_t>(size)].empty()) return nullptr;
    auto* made = engine::assets::ObjectTemplates::Shared().Instantiate(fallingTemplates[static_cast<size_t>(size)], *parent);
    auto* falling = made ? made->GetComponent<FallingObject>() : nullptr;
    if (falling) pool.emplace_back(falling);
    return falling;
}

void WaterfallTrainingGame::CreateNote(int lane, float noteTime, int beatNumber)
{
    const SoundInfo* sound = beatNumber == 0 ? &LargeoBstacleSE : beatNumber == 1 ? &MediumoBstacleSE : beatNumber == 2 ? &SmalloBstacleSE : nullptr;
    if (!sound) return;
    Play(*sound);
    auto* falling = GetFallingObject(beatNumber);
    if (!falling) return;
    engine::Vec3 at{};
    if (lane >= 0 && lane < 5)
        if (auto* mark = lanePositions[static_cast<size_t>(lane)].Get()) {
            at = mark->GetTransform().localPosition;
            if (auto* rect = mark->GetComponent<engine::ui::RectTransform>()) at = {rect->AnchoredPosition().x, rect->AnchoredPosition().y, 0};
        }
    falling->Initialize(noteTime, lane, currentBeatTime, at);
    idleNoteList.emplace_back(falling);
}

void WaterfallTrainingGame::Update()
{
    auto* manager = miniGameManager.Get();
    auto* cats = character.Get();
    if (!manager || !cats || manager->GetStatus() != Status::Playing || manager->IsPause()) return;
    const auto& level = manager->LevelData();
    const int noteCount = manager->GetMaxNoteCount();
    const double clock = Clock();
    auto* scores = manager->ScoreManager();
    int booked = scores ? scores->GoodCount() + scores->BadCount() : 0;

    // 1. Obstacles show up Param1 beats before their note time (8 at most).
    for (int i = booked; i < noteCount; ++i) {
        float t = manager->NotesTime().GetNoteTime(i) + manager->firstNoteWaitTime;
        if (clock < t - static_cast<float>(maxIdleBeat) * currentBeatTime) break;
        const auto& note = level.notes[static_cast<size_t>(i)];
        if (clock >= t - static_cast<float>(note.Param1) * currentBeatTime && !createNoteCheckFlags[static_cast<size_t>(i)]) {
            CreateNote(note.Lane, t, note.Param2);
            createNoteCheckFlags[static_cast<size_t>(i)] = true;
        }
    }
    // 2. They fall during the last two beats.
    for (auto it = idleNoteList.begin(); it != idleNoteList.end();) {
        auto* o = it->Get();
        if (o && o->IsIdle() && clock >= o->NoteTime() - movingBeatCount * o->BeatTime()) {
            o->SetAnimationSpeed(animationLength / (movingBeatCount * o->BeatTime()));
            o->PlayFallingAnimation();
            Play(ObstacleFallSE);
            o->SetIdle(false);
            movingNoteList.push_back(*it);
            it = idleNoteList.erase(it);
        } else {
            ++it;
        }
    }
    // 3. A warning on the lane during the last beat.
    for (auto& ref : movingNoteList) {
        auto* o = ref.Get();
        if (!o || !(o->NoteTime() - o->BeatTime() <= clock && clock < o->NoteTime())) break;
        if (cats->Status(o->LaneNumber()) == WaterfallCharacter::CatStatus::Idele) cats->SetActiveWarningImage(o->LaneNumber(), true);
    }
    // 4. Judged at the note time: a cat that is not dodging is hit.
    for (auto it = movingNoteList.begin(); it != movingNoteList.end();) {
        auto* o = it->Get();
        if (!o) {
            it = movingNoteList.erase(it);
            continue;
        }
        if (clock < o->NoteTime() || o->OnceJudged()) break;
        o->SetOnceJudged(true);
        if (cats->Status(o->LaneNumber()) != WaterfallCharacter::CatStatus::Avoid) {
            auto next = std::next(it);
            Miss(*o);
            it = next;
        } else {
            ++it;
        }
    }
    // 5. A passed obstacle is good once its fall has ended.
    if (!movingNoteList.empty())
        if (auto* front = movingNoteList.front().Get(); front && front->IsPlaySuccessFadeOut()) Success();
}

void WaterfallTrainingGame::Miss(FallingObject& falling)
{
    Play(AvoidanceFailureSE);
    if (auto* cats = character.Get())
        cats->SelectCharacterVoice(falling.LaneNumber(), &WaterfallTrainingLevel::CharacterVoices::avoidanceFailure);
    falling.MoveCharacterHit();
    if (auto* cats = character.Get()) cats->MoveFailed(falling.LaneNumber());
    movingNoteList.remove_if([&](const engine::Ref<FallingObject>& r) { return r.Get() == &falling; });
    if (auto* manager = miniGameManager.Get()) manager->AddBadCount();
}

void WaterfallTrainingGame::Success()
{
    Play(AvoidanceSuccessSE);
    if (!movingNoteList.empty()) movingNoteList.pop_front();
    if (auto* manager = miniGameManager.Get()) manager->AddGoodCount();
}

void WaterfallTrainingGame::SetPlaySpeedWaterfallBasin()
{
    for (auto& ref : waterfallBasins)
        if (auto* basin = ref.Get(); basin && currentBeatTime > 0)
            basin->simulationSpeed = basin->duration / (2.0f * currentBeatTime);
}

void WaterfallTrainingGame::MoveTempoUp(const Cats::MiniGameBpm& bpm)
{
    if (!(bpm.BpmValue > 0)) return;
    currentBeatTime = 60.0f / static_cast<float>(bpm.BpmValue);
    SetPlaySpeedWaterfallBasin();
}

void WaterfallTrainingGame::GameFinish()
{
    if (auto* manager = miniGameManager.Get()) manager->SetStatus(Status::Finish);
    if (auto* scene = waterfallTrainingScene.Get()) scene->StopFlowSound();
    if (auto* manager = miniGameManager.Get()) manager->BgmStop();
    for (auto* list : {&idleNoteList, &movingNoteList})
        for (auto& ref : *list)
            if (auto* o = ref.Get()) o->EndFirstFadeOut();
    idleNoteList.clear();
    movingNoteList.clear();
    if (auto* cats = character.Get()) cats->SetAllActiveWarningImage(false);
    if (auto* effect = clearEffect.Get()) effect->SetActive(false);
}

void WaterfallTrainingGame::GameClear()
{
    if (auto* effect = clearEffect.Get()) effect->SetActive(true);
}

void WaterfallTrainingGame::Play(const SoundInfo& sound) { PlaySound(sound); }
