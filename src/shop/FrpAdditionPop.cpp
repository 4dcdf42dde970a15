#include "shop/FrpAdditionPop.h"

#include <fmt/format.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"

engine::Event<>& FrpAdditionPop::OnBeginAnimation()
{
    if (!onBeginAnimation) onBeginAnimation = std::make_unique<engine::Event<>>();
    return *onBeginAnimation;
}

engine::Event<>& FrpAdditionPop::OnEndAnimation()
{
    if (!onEndAnimation) onEndAnimation = std::make_unique<engine::Event<>>();
    return *onEndAnimation;
}

void FrpAdditionPop::AddFanrankPoint(int fanrankPoint) { Spawn(Run(fanrankPoint, ++lastCall_)); }

engine::Task<void> FrpAdditionPop::Run(int fanrankPoint, int call)
{
    if (!showing_) {
        showing_ = true;
        if (onBeginAnimation) onBeginAnimation->Invoke();
    }
    if (cts) {
        // Let the running pop go and wait until it has let go of the animator.
        cts->Cancel();
        // A named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
        auto released = engine::WaitUntil([this] { return !cts.has_value(); });
        co_await released;
    }
    // Calls made in the same frame: only the newest one shows.
    if (call != lastCall_) co_return;

    if (auto* a = animator.Get()) {
        a->ResetTrigger("Enter");
        a->ResetTrigger("Exit");
        a->Play("Reset", 0, 0);
    }
    cts.emplace();
    auto token = cts->Token();
    if (auto* text = pointText.Get()) text->SetText(fmt::format("+{0}", fanrankPoint));
    if (auto* a = animator.Get()) a->SetTrigger("Enter");

    bool finished = false;
    try {
        co_await engine::WaitForState(animator, "Loop", engine::kStateWaitSeconds, "FrpAdditionPop", 0, token);
        co_await engine::Delay(static_cast<double>(loopTime) * 1000.0, engine::DelayType::Scaled, token);
        if (auto* a = animator.Get()) a->SetTrigger("Exit");
        co_await engine::WaitForState(animator, "Reset", engine::kStateWaitSeconds, "FrpAdditionPop", 0, token);
        finished = true;
    } catch (const engine::OperationCanceled&) {
        // Replaced by a newer pop: no end event.
    }
    cts.reset();
    if (finished) {
        showing_ = false;
        if (onEndAnimation) onEndAnimation->Invoke();
    }
}

void FrpAdditionPop::OnDestroy()
{
    if (onBeginAnimation) onBeginAnimation->Clear();
    if (onEndAnimation) onEndAnimation->Clear();
}
