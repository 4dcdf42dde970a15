#pragma once
// GiftItemController: the root of a gift object in the room. The gift's
// animation takes the receiving cat's animation root onto its action pivot,
// plays the cat's own gift state ("Play" + the cat's index) and gives the
// root back when the animator is back in "Reset".
//
//   co_await gift->PlayAnimation(cat->animRoot, token, charaIndex);
//
// Cancelled, it gives the root back at once and completes without error.
// Each state wait is bounded (kStateWaitSeconds, logged) so a broken gift
// animation cannot hold the cat for ever.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "ui/TraceTargetTransform.h"

namespace engine {
class Animator;
}

class GiftItemController : public engine::Component {
public:
    static constexpr double kStateWaitSeconds = 10;

    /* SET BY THE ASSET */
    engine::Ref<engine::Animator> animator;  // int "CharaIndex", trigger "Play", states "Play0".."Play4", "Reset"
    engine::Ref<engine::SceneObject> actionPivot;
    std::vector<engine::Ref<TraceTargetTransform>> traceTargetTransforms;

    engine::Task<void> PlayAnimation(engine::Ref<engine::SceneObject> animRoot, engine::CancellationToken cancellation,
                                     int charaIndex);
    // Animation events: a follower follows a named transform, or stops.
    void SetTraceTargetData(const TraceTargetAnimationEventData& eventData);
    void RemoveTraceTarget(int index);
};
