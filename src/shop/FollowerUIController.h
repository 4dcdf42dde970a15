#pragma once
// FollowerUIController: the follower count of the home screen. It shows the
// short form of the count, plays the gain or loss since the last visit, and
// on a tap pops up the exact count for loopTime seconds.
//
// The tap pop-up is restartable: a tap while it shows cancels the running
// pop, waits until it has let go of the animator, and starts over from
// "Reset" ("Enter" until "Loop", loopTime seconds, "Exit" until "Reset").
// Each animator state is waited for at most engine::kStateWaitSeconds; passing the
// bound is logged and the pop goes on, so a pop always ends.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
namespace ui {
class PointerEventTrigger;
class Text;
}  // namespace ui
}  // namespace engine

class FollowerUIController : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> followerNum;
    engine::Ref<engine::Animator> fluctAnimator;
    engine::Ref<engine::ui::Text> fluctValueText;
    engine::Ref<engine::Animator> exactNumPopAnimator;
    engine::Ref<engine::ui::Text> exactNumText;
    float loopTime = 5;  // seconds the exact count stays up

    // The count, and the gain (diff > 0) or loss (diff < 0) to play; 0 plays nothing.
    void SetFollower(int follower, int diff);
    // The plain number up to 99999, then "123.4k", then "1.2M" (digits cut, not rounded).
    static std::string FollowersToString(int followers);

    // Starts or restarts the exact-count pop-up (what a tap does).
    void ShowExactNum();
    bool IsPopRunning() const { return cts.has_value(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> PopRun(int call);

    engine::Ref<engine::ui::PointerEventTrigger> eventTrigger;
    std::optional<engine::CancellationSource> cts;
    int lastCall_ = 0;
};
