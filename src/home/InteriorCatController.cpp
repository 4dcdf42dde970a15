/*
 * Runs one cat of the room as a state machine: it waits, walks to a random point or to an item's
 * slot, plays that item's animation and waits again. Update counts down the states that last a set
 * time, while UpdateMoving ends the others when the walk arrives or the item's animator has
 * finished. An item's context records which cat holds which slot, and on a synchronised item one
 * cat's step moves the whole group. Slides and gifts run as coroutines that share one cancellation
 * source, so a gift first waits for a slide to end. A small second class swaps the sprites when
 * the cat is turned round.
 */
#include "home/InteriorCatController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Physics.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/time/Time.h"
#include "frame/Common.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorRandom.h"
#include "home/InteriorRoomRangeDefines.h"
#include "home/InteriorUserItemController.h"
#include "shop/GiftItemController.h"
#include "ui/ToggleForms.h"
#include "ui/TopScreenLayer.h"

namespace {

using CatState = InteriorCatController::CatState;

// Bounds of the gift action's waits (it holds a touch block).
constexpr double kGiftWaitSeconds = 10;

// Half a turn about the vertical axis, worn while the cat faces right; facing left is the identity
// rotation.
const engine::Quat kTurned = engine::Quat::AngleAxis(180, {0, 1, 0});

// Without a running engine the step is 0, so the countdowns stand still.
float DeltaTime()
{
    auto* engine = engine::Engine::Current();
    return engine ? static_cast<float>(engine->GetTime().DeltaTime()) : 0.0f;
}

// A missing link in the chain counts as no fade, so a wait on this ends at once.
bool IsFading()
{
    auto* hub = Common::Instance();
    auto* layer = hub ? hub->TopScreenLayer() : nullptr;
    auto* fade = layer ? layer->FadeInAndOut() : nullptr;
    return fade && fade->IsFading();
}

// The cats in the slots of an item, in slot order.
std::vector<InteriorCatController*> SlotCats(InteriorUserItemController* item)
{
    // A separate list, so callers can loop over it while ResetAction empties the very slots it was
    // read from. Empty slots are skipped.
    std::vector<InteriorCatController*> out;
    auto* context = item ? item->Context() : nullptr;
    if (!context) return out;
    for (auto& r : context->CharaSlots())
        if (auto* c = r.Get()) out.push_back(c);
    return out;
}

// An item that is gone or has no context counts as not synchronised, and the cat then acts for
// itself alone.
bool IsSync(InteriorUserItemController* item)
{
    auto* context = item ? item->Context() : nullptr;
    return context && context->IsSyncAnimation();
}

}  // namespace

/* ------------------------------------------------------------ state */

InteriorUserItemController* InteriorCatController::ActionItem() const { return actionInteriorItemController.Get(); }
engine::Animator* InteriorCatController::ActionContextAnimator() const { return actionContextAnimator.Get(); }
InteriorCatManager* InteriorCatController::CatManager() const { return catManager.Get(); }
void InteriorCatController::SetCatManager(InteriorCatManager* manager) { catManager = engine::Ref<InteriorCatManager>(manager); }

// Null unless the claimed item still exists and the index lies within its slots; -1 stands for no
// slot. Callers test the result instead of checking the item themselves.
const Interior::InteriorItemActionContext* InteriorCatController::ActionContext() const
{
    auto* item = actionInteriorItemController.Get();
    auto* context = item ? item->Context() : nullptr;
    if (!context || actionContextIndex < 0 || actionContextIndex >= static_cast<int>(context->ActionContexts().size()))
        return nullptr;
    return &context->ActionContexts()[static_cast<size_t>(actionContextIndex)];
}

// Depends on the numeric order of CatState, so renumbering the states changes the result. The slot
// index is tested as well because a cat still walking to its claimed slot is in Move.
bool InteriorCatController::IsBusy() const
{
    int s = static_cast<int>(currentState);
    return (s >= 2 && s <= 6) || actionContextIndex != -1;
}

// A weighted draw: each rate is taken off until the rest falls inside one. With rates of, say, 50,
// 30 and 20, a draw of 65 leaves 15 after the first, and 15 is below 30, so index 1 is chosen. The
// rates must stand in the order of MoveType, as the index is cast to it. A draw beyond their sum
// gives Approach.
InteriorCatController::MoveType InteriorCatController::MoveTypeOfDraw(int r)
{
    for (size_t i = 0; i < moveTypeRates.size(); ++i) {
        if (r < moveTypeRates[i]) return static_cast<MoveType>(i);
        r -= moveTypeRates[i];
    }
    return MoveType::Approach;
}

// The same subtraction as in MoveTypeOfDraw, over the motion rates; a draw beyond their sum gives
// Wait.
int InteriorCatController::MotionOfDraw(int r)
{
    for (size_t i = 0; i < moveMotionTypeRates.size(); ++i) {
        if (r < moveMotionTypeRates[i]) return static_cast<int>(i);
        r -= moveMotionTypeRates[i];
    }
    return static_cast<int>(MoveMotionType::Wait);
}

/* ------------------------------------------------------------ hooks */

void InteriorCatController::Awake()
{
    if (!agent) agent = engine::Ref<engine::nav::NavMeshAgent>(GetComponent<engine::nav::NavMeshAgent>());
    if (auto* a = agent.Get()) {
        // Stays off until OnEnable, which switches it on and places the cat.
        a->SetEnabled(false);
        // UpdateMoving sets the rotation itself, to face left or right; the agent's own turning
        // would work against it.
        a->updateRotation = false;
    }
}

// Puts the cat at a random point of the room. The interval of 0 makes the first Update with a
// ready manager call NextAction at once. If the agent is not on the mesh, position and interval
// stay as they were.
void InteriorCatController::OnEnable()
{
    auto* a = agent.Get();
    if (!a) return;
    a->SetEnabled(true);
    if (a->IsOnNavMesh()) {
        a->Warp(GetCurrentAreaRandomPos());
        waitInterval = 0;
    }
}

void InteriorCatController::OnDisable()
{
    ChangeState(CatState::Wait);
    // The local is the item's animator, not the item. It is rewound here because the cat forgets
    // it on the next line and can no longer watch for its end.
    if (auto* item = actionContextAnimator.Get()) item->Rebind();
    actionContextAnimator.Reset();
}

void InteriorCatController::OnDestroy()
{
    if (cts) cts->Cancel();
}

void InteriorCatController::Update()
{
    auto* manager = InteriorCatManager::Instance();
    auto* a = agent.Get();
    if (!manager || !manager->IsReady() || !a || !a->IsEnabled()) return;
    // A negative interval means that no countdown runs. With 0.01 left and a step of 0.016 it
    // drops to -0.006, NextAction fires once, and the countdown rests until a state with a
    // duration draws a new one.
    if (waitInterval >= 0) {
        waitInterval -= DeltaTime();
        if (waitInterval <= 0) NextAction();
    }
    UpdateMoving();
}

/* ------------------------------------------------------------ the state machine */

void InteriorCatController::ResetInterval()
{
    // The other states keep the interval as it is: they end by arrival, by the slide or by the
    // item's animator.
    if (currentState == CatState::DoAction)
        waitInterval = InteriorRandom::Range(actionIntervalMin, actionIntervalMax);
    else if (currentState == CatState::Wait)
        waitInterval = InteriorRandom::Range(waitIntervalMin, waitIntervalMax);
}

void InteriorCatController::NextAction()
{
    switch (currentState) {
    case CatState::DoAction: {
        auto* item = actionInteriorItemController.Get();
        if (IsSync(item)) {
            // The first cat whose time runs out ends the action for the whole group, since they
            // share one animation.
            for (auto* cat : SlotCats(item)) cat->ChangeState(CatState::EndAction);
        } else {
            ChangeState(CatState::EndAction);
        }
        break;
    }
    case CatState::Move:
        ChangeState(CatState::Wait);
        break;
    case CatState::Wait:
        ChangeState(CatState::Move);
        // Read by the next move: a cat's first move never probes.
        prepareAction = InteriorRandom::Range(0, 100) < actionPreparationRate;
        break;
    // A countdown left over from an earlier state can run out here, for example in EndAction after
    // another cat ended the group's action. It is ignored.
    default:
        break;
    }
}

void InteriorCatController::SetStopped(bool stopped)
{
    if (auto* a = agent.Get()) a->SetIsStopped(stopped);
}

// Moves the target onto the walkable mesh. With no mesh within navMeshSampleRange the agent keeps
// its former destination.
void InteriorCatController::SetDestinationNear(engine::Vec3 target)
{
    if (auto hit = engine::nav::NavMesh::SamplePosition(target, navMeshSampleRange))
        if (auto* a = agent.Get()) a->SetDestination(hit->position);
}

// The first switch does the work of entering a state while currentState still holds the old one;
// the part below sets motion and agent and stores the new state. Calls can nest, and can reach
// other cats in the slots of the same item.
void InteriorCatController::ChangeState(CatState newState)
{
    switch (newState) {
    case CatState::Move: {
        if (actionInteriorItemController) break;  // a claimed slot keeps its destination
        engine::Vec3 target = GetRandomMoveTargetPos();
        bool claimed = false;
        if (prepareAction) {
            engine::Vec3 at = Owner()->WorldPosition();
            engine::Vec3 start{at.x, offsetY, at.z};
            engine::Vec3 direction = target - start;
            // Probes at height offsetY from the cat toward its random target. If the ray meets an
            // item with an unused slot, that slot becomes the goal instead.
            auto hit = engine::nav::Physics::Raycast({start, direction.Normalized()});
            auto* item = hit && hit->collider->Owner()
                             ? hit->collider->Owner()->GetComponentInParent<InteriorUserItemController>()
                             : nullptr;
            auto* context = item ? item->Context() : nullptr;
            int slot = -1;
            if (context && context->TryGetRandomUnusedActionContextIndex(slot)) {
                claimed = true;
                FillSlot(item, slot);
                // A synchronised item starts only when it is full, so free cats are called in,
                // nearest first. Squared distances are enough for sorting.
                if (context->IsSyncAnimation() && !context->IsUsedFull()) {
                    std::vector<InteriorCatController*> free;
                    if (auto* manager = CatManager()) free = manager->GetFreeCats();
                    // This cat already holds a slot and must not be given a second one.
                    free.erase(std::remove(free.begin(), free.end(), this), free.end());
                    std::stable_sort(free.begin(), free.end(), [at](auto* a, auto* b) {
                        return (a->Owner()->WorldPosition() - at).SqrMagnitude() <
                               (b->Owner()->WorldPosition() - at).SqrMagnitude();
                    });
                    int next = -1;
                    size_t i = 0;
                    // Ends when either cats or slots run out. With three slots and one free cat,
                    // two are filled and the item does not start yet.
                    while (i < free.size() && context->TryGetRandomUnusedActionContextIndex(next)) {
                        auto* cat = free[i++];
                        // Must come before the change to Move: that state finds the item already
                        // set and keeps the slot's destination instead of picking a random target.
                        cat->FillSlot(item, next);
                        cat->ChangeState(CatState::Move);
                        // The called cat may still have its Wait countdown running. Left on, it
                        // would fire during the walk and send the cat back to Wait before it
                        // arrived.
                        cat->waitInterval = -1;
                    }
                }
            }
        }
        if (!claimed) {
            // On arrival UpdateMoving reads -1 as a plain walk and goes to Wait, not to
            // GotoAction.
            actionContextIndex = -1;
            SetDestinationNear(target);
        }
        break;
    }
    case CatState::GotoAction:
        // The walk ends on the mesh near the pivot; this slides the cat the rest of the way, and
        // MovePointRun then enters WaitAction.
        if (auto* slot = ActionContext())
            MovePoint(engine::Ref<engine::SceneObject>(Owner()), slot->PivotTransform);
        break;
    case CatState::DoAction:
        ResetInterval();
        break;
    case CatState::EndAction:
        if (auto* item = actionContextAnimator.Get()) {
            // Exit is sent only while the item is entering or looping. UpdateMoving then waits for
            // the animator to reach "Reset" before it frees the slot.
            auto state = item->GetCurrentAnimatorStateInfo(0);
            if (state.IsName("Loop") || state.IsName("Enter")) item->SetTrigger("Exit");
        }
        break;
    case CatState::GiftItemAction:
        // With true, a gift to one cat of a synchronised group releases the whole group.
        ResetAction(true);
        break;
    default:
        break;
    }

    // OnDisable also comes through here, when the object may already be inactive; the agent is
    // then left alone. The comparison relies on the numeric order of CatState.
    if (Owner()->IsActiveInHierarchy()) SetStopped(static_cast<int>(newState) > 1);
    if (newState == CatState::Wait) {
        SetMoveMotionType(static_cast<int>(MoveMotionType::Wait));
        currentState = newState;
    } else if (newState == CatState::Move || newState == CatState::GotoAction) {
        UpdateRandomMoveType();
        currentState = newState;
    } else {
        SetMoveMotionType(static_cast<int>(MoveMotionType::Wait));
        // Stored before StartAction, which can move on to DoAction through a nested call. Storing
        // it afterwards would put the cat back into WaitAction.
        currentState = newState;
        if (newState == CatState::WaitAction) StartAction();
    }
    ResetInterval();
}

void InteriorCatController::StartAction()
{
    auto* item = actionInteriorItemController.Get();
    auto* context = item ? item->Context() : nullptr;
    if (!context) return;
    // Hangs the cat's animRoot on the slot's pivot with a zero local pose, so the item's animation
    // carries it. The cat's own animator is switched off meanwhile, so that the two don't both
    // drive it. ResetAction undoes all of this.
    auto begin = [](InteriorCatController* cat, engine::Animator* itemAnimator) {
        if (auto* slot = cat->ActionContext())
            if (auto* root = cat->animRoot.Get(); root && slot->PivotTransform) {
                root->SetParent(slot->PivotTransform.Get());
                root->GetTransform().localPosition = {};
                root->GetTransform().localRotation = engine::Quat::Identity();
            }
        if (auto* body = cat->animator.Get()) body->SetEnabled(false);
        cat->ChangeState(CatState::DoAction);
        cat->actionContextAnimator = engine::Ref<engine::Animator>(itemAnimator);
    };
    auto play = [](engine::Animator* itemAnimator) {
        if (!itemAnimator) return;
        // Rewound before the trigger, so the animation starts from its beginning whatever the last
        // use left behind.
        itemAnimator->Rebind();
        itemAnimator->SetEnabled(true);
        itemAnimator->SetTrigger("Enter");
    };
    const auto& animators = context->Animators();
    if (context->IsSyncAnimation()) {
        if (!context->IsUsedFull()) return;  // waits on its pivot for the others
        // The group shares the first animator, so it is started once, after the loop has put the
        // cats on their pivots.
        auto* shared = animators.front().Get();
        for (auto* cat : SlotCats(item)) begin(cat, shared);
        play(shared);
        return;
    }
    // Without synchronisation the animator with the slot's index belongs to that slot, so cats on
    // one item start and end independently.
    engine::Animator* own = actionContextIndex >= 0 && actionContextIndex < static_cast<int>(animators.size())
                                ? animators[static_cast<size_t>(actionContextIndex)].Get()
                                : nullptr;
    begin(this, own);
    play(own);
}

void InteriorCatController::UpdateMoving()
{
    if (currentState == CatState::EndAction) {
        auto* itemAnimator = actionContextAnimator.Get();
        if (itemAnimator && itemAnimator->GetCurrentAnimatorStateInfo(0).IsName("Reset")) {
            auto* item = actionInteriorItemController.Get();
            if (IsSync(item)) {
                // The first cat to see "Reset" frees the group. The others have then left
                // EndAction and don't repeat it. False is passed because this loop already covers
                // every cat in the slots.
                for (auto* cat : SlotCats(item)) {
                    cat->ResetAction(false);
                    cat->ChangeState(CatState::Wait);
                }
            } else {
                ResetAction(false);
                ChangeState(CatState::Wait);
            }
        }
    }
    auto* a = agent.Get();
    if (currentState == CatState::Move && a) {
        // Between -0.1 and 0.1 the cat keeps its last facing, so it does not flicker when it walks
        // straight in or out or stands still.
        float vx = a->Velocity().x;
        if (vx > 0.1f) isRight = true;
        else if (vx < -0.1f) isRight = false;
        // While a path is still being computed its remaining distance says nothing about arrival.
        // A cat with a slot goes on to its pivot, one without rests.
        if (!a->PathPending() && a->RemainingDistance() < remainingDistance)
            ChangeState(actionContextIndex == -1 ? CatState::Wait : CatState::GotoAction);
    }
    // Set again each frame, replacing what ChangeState chose: stopped in Wait, released in the
    // other states.
    if (a && a->IsEnabled()) a->SetIsStopped(currentState == CatState::Wait);
    Owner()->GetTransform().localRotation = isRight ? kTurned : engine::Quat::Identity();
}

// Takes the cat off its item and makes it whole again. With syncReset on a synchronised item it
// calls itself with false for each cat in the slots, this one included; otherwise it frees just
// this cat's slot. It does not change this cat's state outside that group case.
void InteriorCatController::ResetAction(bool syncReset)
{
    // Ends a slide still under way, which would otherwise keep moving the cat toward the slot
    // being given up.
    if (cts) cts->Cancel();
    if (auto* root = animRoot.Get()) root->SetParent(Owner());
    if (auto* body = animator.Get()) body->SetEnabled(true);
    if (auto* itemAnimator = actionContextAnimator.Get()) {
        itemAnimator->SetEnabled(false);
        itemAnimator->Rebind();
    }
    actionContextAnimator.Reset();
    if (auto* root = animRoot.Get()) {
        // Cleared after the parent is restored, because the local pose counts from the new parent.
        root->GetTransform().localPosition = {};
        root->GetTransform().localRotation = engine::Quat::Identity();
    }
    if (auto* item = actionInteriorItemController.Get()) {
        if (syncReset && IsSync(item)) {
            for (auto* cat : SlotCats(item)) {
                cat->ResetAction(false);
                cat->ChangeState(CatState::Wait);
            }
        } else {
            if (auto* context = item->Context()) context->SetUsed(nullptr, actionContextIndex);
            actionInteriorItemController.Reset();
        }
    }
    // Cleared last: SetUsed above needs the index to know which slot to free.
    actionContextIndex = -1;
}

// Claims the slot when the walk starts, not on arrival, so that it is marked used while the cat is
// under way. Item and index are stored first because ActionContext reads both. The destination is
// the mesh point near the pivot, which may itself lie off the mesh.
void InteriorCatController::FillSlot(InteriorUserItemController* controller, int index)
{
    actionInteriorItemController = engine::Ref<InteriorUserItemController>(controller);
    actionContextIndex = index;
    auto* context = controller ? controller->Context() : nullptr;
    if (!context) return;
    context->SetUsed(this, index);
    if (auto* slot = ActionContext())
        if (auto* pivot = slot->PivotTransform.Get()) SetDestinationNear(pivot->WorldPosition());
}

void InteriorCatController::MovePoint(engine::Ref<engine::SceneObject> start, engine::Ref<engine::SceneObject> end)
{
    Spawn(MovePointRun(std::move(start), std::move(end)));
}

engine::Task<void> InteriorCatController::MovePointRun(engine::Ref<engine::SceneObject> start,
                                                       engine::Ref<engine::SceneObject> end)
{
    float time = pivotMoveTime;
    engine::Vec3 startPosition = start ? start->WorldPosition() : Owner()->WorldPosition();
    // Set for as long as the slide runs: GiftRun waits for it to be empty, and ResetAction and
    // OnDestroy cancel through it.
    cts.emplace();
    auto token = cts->Token();
    bool cancelled = false;
    try {
        while (time > 0) {
            co_await engine::NextFrame(token);
            // The item, and its pivot with it, can be removed during any frame of the slide, so
            // the reference is tested after each wait.
            if (!end) break;
            time -= DeltaTime();
            // The time in seconds is the factor itself (the slide starts close to the pivot).
            Owner()->SetWorldPosition(engine::Vec3::Lerp(end->WorldPosition(), startPosition, time));
        }
    } catch (const engine::OperationCanceled&) {
        cancelled = true;
    }
    // Cancelled or without a pivot, the cat goes back to Wait and does not start the action.
    if (cancelled || !end) {
        ChangeState(CatState::Wait);
    } else {
        // The last step rarely ends at exactly 0, so the cat is set on the pivot itself.
        Owner()->SetWorldPosition(end->WorldPosition());
        // A slot without a direction of its own takes the cat's facing. The pivot is turned, not
        // the cat, because animRoot will hang below it with no rotation of its own.
        if (auto* slot = ActionContext(); slot && slot->ActionDirection == Interior::ActionDirection::None)
            if (auto* pivot = slot->PivotTransform.Get())
                pivot->GetTransform().localRotation = isRight ? kTurned : engine::Quat::Identity();
        ChangeState(CatState::WaitAction);
    }
    cts.reset();
}

/* ------------------------------------------------------------ motion and targets */

void InteriorCatController::SetMoveMotionType(int type)
{
    if (auto* body = animator.Get()) {
        // The animator's numbers are one higher than the enum's: type 0 is sent as 1. Skip also
        // draws a random face; the other motions use face 0.
        body->SetInteger("MoveType", type + 1);
        body->SetInteger("FaceType", type == static_cast<int>(MoveMotionType::Skip) ? InteriorRandom::Range(1, 5) : 0);
    }
    // Wait gets the walking speed too; standing still comes from the agent's stopped flag.
    if (auto* a = agent.Get()) a->speed = type == static_cast<int>(MoveMotionType::Run) ? runSpeed : walkSpeed;
}

void InteriorCatController::UpdateRandomMoveType() { SetMoveMotionType(MotionOfDraw(InteriorRandom::Range(0, 100))); }

engine::Vec3 InteriorCatController::GetRandomMoveTargetPos()
{
    engine::Vec3 self = Owner()->WorldPosition();
    engine::Vec3 target;
    auto* manager = CatManager();
    MoveType mode = MoveTypeOfDraw(InteriorRandom::Range(0, 100));
    InteriorCatController* other = nullptr;
    // Approach picks a random other cat, Leave the near one. Without a manager there is no
    // candidate.
    if (mode != MoveType::Random && manager)
        other = mode == MoveType::Approach ? manager->GetRandomOtherCat(this) : manager->GetOtherNearCat(this);
    if (!other) mode = MoveType::Random;  // no other cat to approach or leave
    switch (mode) {
    case MoveType::Approach:
        // A ring around the other cat, so the target is never the spot it stands on.
        target = GetRandomPos(other->Owner()->WorldPosition(), 2.5f, 7.5f);
        break;
    case MoveType::Leave: {
        engine::Vec3 toward = other->Owner()->WorldPosition() - self;
        toward.y = 0;
        engine::Vec3 direction =
            engine::Quat::AngleAxis(InteriorRandom::Range(-30.0f, 30.0f), {0, 1, 0}) * toward.Normalized();
        engine::Bounds room = GetRoomBounds();
        engine::Vec3 lo = room.Min(), hi = room.Max();
        // Held within the room's x and z range, so a cat slightly outside still casts its ray from
        // the edge.
        engine::Vec3 start{std::clamp(self.x, lo.x, hi.x), offsetY, std::clamp(self.z, lo.z, hi.z)};
        float entry = 0;
        if (engine::nav::IntersectRay(room, {start, direction}, entry))
            target = self + direction * InteriorRandom::Range(entry / 2, entry);
        else
            target = {0, offsetY, 0};
        break;
    }
    case MoveType::Random:
        target = GetCurrentAreaRandomPos();
        break;
    }
    // Approach starts from the other cat's height, so the height is set the same for all three
    // ways.
    target.y = offsetY;
    // A NaN would spread into the ray and the destination. The cat's own place is used instead,
    // which makes it a very short walk.
    if (std::isnan(target.x) || std::isnan(target.z)) {
        target.x = self.x;
        target.z = self.z;
    }
    return target;
}

// Turns the x axis about the vertical and scales it: distance 5 at 180 degrees gives 5 to the left
// of targetPos at the same height. The point may lie outside the room; SetDestinationNear deals
// with that.
engine::Vec3 InteriorCatController::GetRandomPos(engine::Vec3 targetPos, float minRange, float maxRange)
{
    float distance = InteriorRandom::Range(minRange, maxRange);
    float angle = InteriorRandom::Range(0.0f, 360.0f);
    return targetPos + engine::Quat::AngleAxis(angle, {0, 1, 0}) * engine::Vec3{1, 0, 0} * distance;
}

engine::Vec3 InteriorCatController::GetCurrentAreaRandomPos()
{
    engine::Bounds room = GetRoomBounds();
    engine::Vec3 lo = room.Min(), hi = room.Max();
    float x = InteriorRandom::Range(lo.x, hi.x);
    float z = InteriorRandom::Range(lo.z, hi.z);
    return {x, offsetY, z};
}

engine::Bounds InteriorCatController::GetRoomBounds() const
{
    // The first active surface stands for the whole room. Bounds holds half sizes, so a width of
    // 10 becomes 5 to either side of the centre.
    auto surfaces = engine::nav::NavMeshSurface::ActiveSurfaces();
    if (surfaces.empty()) return {};
    return {surfaces.front()->center, surfaces.front()->size * 0.5f};
}

// The room's lowest z: with centre 1 and half depth 4 it is -3.
float InteriorCatController::GetFront() const
{
    engine::Bounds room = GetRoomBounds();
    return room.center.z - room.extents.z;
}

// Areas are centred on multiples of the width, hence the added half. With a width of 30, x = 14
// gives 29/30, so 0, and x = 16 gives 31/30, so 1. The cast cuts toward zero, so -20 also gives 0.
int InteriorCatController::GetAreaIndex(float x)
{
    return static_cast<int>((x + InteriorRoomRangeDefines::AreaWidthHalf()) / InteriorRoomRangeDefines::AreaWidth);
}

// Moves the cat at once, without walking. With no mesh in range it stays where it is.
void InteriorCatController::WarpWalkablePoint(engine::Vec3 position)
{
    if (auto hit = engine::nav::NavMesh::SamplePosition(position, navMeshSampleRange))
        if (auto* a = agent.Get()) a->Warp(hit->position);
}

/* ------------------------------------------------------------ the gift */

void InteriorCatController::SetGiftItem(GiftItemController* giftItemController)
{
    Spawn(GiftRun(engine::Ref<GiftItemController>(giftItemController)));
}

engine::Task<void> InteriorCatController::GiftRun(engine::Ref<GiftItemController> gift)
{
    engine::Ref<InteriorCatController> self(this);
    // Held by the coroutine itself, so touches are freed on every way out, the early return
    // included.
    Common::TouchBlockRegion block;
    // A slide uses the same cts, so it must end before this routine makes its own. The wait also
    // ends if the cat is destroyed.
    auto bounded = engine::WaitUntil([self] { return !self || !self->cts; },
        engine::WaitBound(kGiftWaitSeconds, engine::DelayType::Unscaled, "猫の動きの終わり"));
    co_await bounded;
    // Brings animRoot back from an item's pivot before the gift's animation takes it over.
    ChangeState(CatState::GiftItemAction);
    auto bounded2 = engine::WaitUntil([] { return !IsFading(); },
        engine::WaitBound(kGiftWaitSeconds, engine::DelayType::Unscaled, "画面のフェード"));
    co_await bounded2;
    cts.emplace();
    auto token = cts->Token();
    // A copy of the reference, so the test after the animation can tell whether the animator still
    // exists without reading the cat's members.
    engine::Ref<engine::Animator> body = animator;
    if (auto* b = body.Get()) b->SetEnabled(false);
    if (auto* g = gift.Get()) co_await g->PlayAnimation(animRoot, token, charaIndex);
    if (!body) co_return;
    body->SetEnabled(true);
    ChangeState(CatState::Wait);
    if (auto* g = gift.Get()) engine::Destroy(g->Owner());
    cts.reset();
}

/* ------------------------------------------------------------ the inversion */

bool InteriorCatInversionController::Inverted() const
{
    // Angles run from 0 to 360, so a tiny turn to the left reads as about 359.99; both ends count
    // as not turned. At 180 the cat is inverted.
    float yaw = Owner()->WorldRotation().EulerAngles().y;
    return std::fabs(yaw) > 0.01f && std::fabs(yaw - 360.0f) > 0.01f;
}

// Library 0 is for the plain view and 1 for the turned one; with fewer than two the library stays
// as it is. Recording the applied state lets Update act only on a change.
void InteriorCatInversionController::Apply()
{
    if (auto* library = spriteLibrary.Get(); library && spriteLibraryAssets.size() >= 2)
        library->SetSpriteLibraryAsset(spriteLibraryAssets[isInversion ? 1 : 0]);
    if (auto* swapper = spriteSwapper.Get()) isInversion ? swapper->Swap() : swapper->Revert();
    prevInversion = isInversion;
}

void InteriorCatInversionController::Awake()
{
    isInversion = Inverted();
    // Applied without comparing, so that the sprites match the rotation from the start; Update
    // would not act until the first turn.
    Apply();
}

void InteriorCatInversionController::Update()
{
    isInversion = Inverted();
    if (isInversion != prevInversion) Apply();
}
