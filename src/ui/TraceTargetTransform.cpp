#include "ui/TraceTargetTransform.h"

#include "engine/core/SceneObject.h"

using engine::Ref;

void TraceTargetTransform::SetTargetTransformName(const std::string& name)
{
    TargetTransformName = name;
    UpdateTarget();
}

void TraceTargetTransform::UpdateTarget()
{
    if (TargetTransformName.empty()) {
        targetTransform = {};
        Owner()->GetTransform().localPosition = {};
        return;
    }
    auto* root = findRootTransform.Get();
    targetTransform = Ref<engine::SceneObject>(root ? root->Find(TargetTransformName) : nullptr);
}

void TraceTargetTransform::UpdateTrace()
{
    auto* target = targetTransform.Get();
    if (!target) return;
    engine::Vec3 p = Owner()->WorldPosition();
    engine::Vec3 t = target->WorldPosition();
    if (tracePosX) p.x = t.x + offsetPos.x;
    if (tracePosY) p.y = t.y + offsetPos.y;
    if (tracePosZ) p.z = t.z + offsetPos.z;
    Owner()->SetWorldPosition(p);
}
