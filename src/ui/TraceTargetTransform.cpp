/*
 * Looks up a follower's target by name once, then moves the owner to that target on each trace.
 */
#include "ui/TraceTargetTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

using engine::Ref;

void TraceTargetTransform::SetTargetTransformName(const std::string& name)
{
    TargetTransformName = name;
    UpdateTarget();
}

void TraceTargetTransform::UpdateTarget()
{
    // An empty name drops the target and puts the owner back at its parent's origin.
    if (TargetTransformName.empty()) {
        targetTransform = {};
        Owner()->GetTransform().localPosition = {};
        return;
    }
    auto* root = findRootTransform.Get();
    // A missing root or name leaves no target, so the follower stays where it is.
    targetTransform = Ref<engine::SceneObject>(root ? root->Find(TargetTransformName) : nullptr);
}

void TraceTargetTransform::UpdateTrace()
{
    auto* target = targetTransform.Get();
    if (!target) return;
    // Starting from the owner's own position preserves untraced axes. Target x 5 with offset 2
    // gives 7.
    engine::Vec3 p = Owner()->WorldPosition();
    engine::Vec3 t = target->WorldPosition();
    if (tracePosX) p.x = t.x + offsetPos.x;
    if (tracePosY) p.y = t.y + offsetPos.y;
    if (tracePosZ) p.z = t.z + offsetPos.z;
    Owner()->SetWorldPosition(p);
}

void SetTraceTargetOf(const std::vector<engine::Ref<TraceTargetTransform>>& followers, int index,
                      const std::string& name)
{
    if (index < 0 || index >= static_cast<int>(followers.size())) {
        engine::Log::Warning("追従 {} はありません ({} 個)", index, followers.size());
        return;
    }
    if (auto* follower = followers[static_cast<size_t>(index)].Get()) follower->SetTargetTransformName(name);
}
