/*
 * Shows the follower count and runs the exact-count pop-up as a coroutine that a newer tap
 * replaces. ShowExactNum numbers each run through lastCall_, and cts holds a value only while a
 * run owns the animator, so two runs never drive it together. OnDestroy cancels the run still
 * going.
 */
#include "shop/FollowerUIController.h"

#include "frame/Common.h"

#include <fmt/format.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventTrigger.h"

std::string FollowerUIController::FollowersToString(int followers) { return Common::FollowersToString(followers); }

void FollowerUIController::SetFollower(int follower, int diff)
{
    if (auto* t = followerNum.Get()) t->SetText(FollowersToString(follower));
    if (auto* t = exactNumText.Get()) t->SetText(std::to_string(follower));
    if (diff == 0) return;
    // The sign comes from the number itself: -3 shows "-3" with "Decrease", 12 shows "12" without
    // a plus and with "Increase".
    if (auto* t = fluctValueText.Get()) t->SetText(std::to_string(diff));
    if (auto* a = fluctAnimator.Get()) a->SetTrigger(diff >= 1 ? "Increase" : "Decrease");
}

void FollowerUIController::Awake()
{
    auto* trigger = GetComponent<engine::ui::PointerEventTrigger>();
    if (!trigger) return;
    eventTrigger = engine::Ref<engine::ui::PointerEventTrigger>(trigger);
    engine::Ref<FollowerUIController> self(this);
    trigger->AddTapEntry().Add([self] {
        if (auto* c = self.Get()) c->ShowExactNum();
    });
}

void FollowerUIController::OnDestroy()
{
    if (auto* trigger = eventTrigger.Get()) trigger->ClearEntries();
    if (cts) cts->Cancel();
}

void FollowerUIController::ShowExactNum() { Spawn(PopRun(++lastCall_)); }

engine::Task<void> FollowerUIController::PopRun(int call)
{
    if (cts) {
        // Cancelling only asks the old run to stop; it lets go once it reaches the reset of cts at
        // its end, which is what this run waits for.
        cts->Cancel();
        // A named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
        auto released = engine::WaitUntil([this] { return !cts.has_value(); });
        co_await released;
    }
    // Taps of the same frame: only the newest one runs.
    if (call != lastCall_) co_return;

    if (auto* a = exactNumPopAnimator.Get()) {
        // A replaced run may leave a trigger set but not yet used, which would otherwise fire in
        // the middle of this one.
        a->ResetTrigger("Enter");
        a->ResetTrigger("Exit");
        a->Play("Reset", 0, 0);
    }
    cts.emplace();
    auto token = cts->Token();
    if (auto* a = exactNumPopAnimator.Get()) a->SetTrigger("Enter");
    try {
        co_await engine::WaitForState(exactNumPopAnimator, "Loop", engine::kStateWaitSeconds, "FollowerUIController", 0,
                                      token);
        // The delay is in milliseconds: a loopTime of 5 gives 5000.
        co_await engine::Delay(static_cast<double>(loopTime) * 1000.0, engine::DelayType::Scaled, token);
        if (auto* a = exactNumPopAnimator.Get()) a->SetTrigger("Exit");
        co_await engine::WaitForState(exactNumPopAnimator, "Reset", engine::kStateWaitSeconds, "FollowerUIController", 0,
                                      token);
    } catch (const engine::OperationCanceled&) {
        // Replaced by a newer tap, or the object goes.
    }
    cts.reset();
}
