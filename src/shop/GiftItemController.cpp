/*
 * Plays a gift's animation on an object lent by the caller: PlayAnimation hangs it under
 * actionPivot, runs the animator for the given charaIndex and then puts the object back. The trace
 * target methods pass an index and a path name on to SetTraceTargetOf, which works on
 * traceTargetTransforms.
 */
#include "shop/GiftItemController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"

namespace {

// Waits until the animator's state of layer 0 is `state`: false when
// cancelled, when the animator went away or when the bound passed (logged).
engine::Task<bool> WaitState(engine::Ref<engine::Animator> animator, std::string state, engine::CancellationToken token,
                             double seconds)
{
    // Cancellation becomes a plain false here, so PlayAnimation always goes on to the steps that
    // put the object back.
    try {
        co_return co_await engine::WaitForState(animator, std::move(state), seconds, "プレゼント", 0, std::move(token));
    } catch (const engine::OperationCanceled&) {
        co_return false;
    }
}

}  // namespace

engine::Task<void> GiftItemController::PlayAnimation(engine::Ref<engine::SceneObject> animRoot,
                                                     engine::CancellationToken cancellation, int charaIndex)
{
    engine::Ref<GiftItemController> self(this);
    engine::Ref<engine::SceneObject> previousParent(animRoot ? animRoot->Parent() : nullptr);
    if (auto* root = animRoot.Get(); root && actionPivot) {
        root->SetParent(actionPivot.Get());
        root->GetTransform().localPosition = {};
        root->GetTransform().localRotation = engine::Quat::Identity();
    }
    // A local copy, so that the code after the waits does not read a member of a component that
    // may have gone.
    engine::Ref<engine::Animator> gift = animator;
    if (auto* a = gift.Get()) {
        a->Rebind();
        a->SetEnabled(true);
        a->SetInteger("CharaIndex", charaIndex);
        a->SetTrigger("Play");
    }
    // For charaIndex 2 this waits for "Play2" and then for "Reset". If the first wait fails, the
    // second is skipped.
    if (co_await WaitState(gift, "Play" + std::to_string(charaIndex), cancellation, kStateWaitSeconds))
        co_await WaitState(gift, "Reset", cancellation, kStateWaitSeconds);
    if (auto* root = animRoot.Get()) {
        // If the former parent went away during the animation, the object stays where it hangs.
        if (auto* parent = previousParent.Get()) root->SetParent(parent);
        if (auto* a = gift.Get()) {
            a->Rebind();
            a->SetEnabled(false);
        }
        root->GetTransform().localPosition = {};
        root->GetTransform().localRotation = engine::Quat::Identity();
    }
}

void GiftItemController::SetTraceTargetData(const TraceTargetAnimationEventData& eventData)
{
    SetTraceTargetOf(traceTargetTransforms, eventData.Index, eventData.PathName);
}

void GiftItemController::RemoveTraceTarget(int index) { SetTraceTargetOf(traceTargetTransforms, index, ""); }
