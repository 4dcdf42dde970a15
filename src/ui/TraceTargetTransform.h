#pragma once
// Follows an object found by name under a search root, per axis, with an
// offset; animation events name the follower and its new target.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// Animation-event data: which follower, and the name or path of its new target.
struct TraceTargetAnimationEventData {
    int Index = 0;
    std::string PathName;
};

// Follows an object found by name under a search root, per axis, with an offset.
class TraceTargetTransform : public engine::Component {
public:
    std::string TargetTransformName;
    engine::Ref<engine::SceneObject> findRootTransform;
    bool tracePosX = true;
    bool tracePosY = true;
    bool tracePosZ = true;
    engine::Vec3 offsetPos;

    engine::SceneObject* FindRootTransform() const { return findRootTransform.Get(); }
    engine::SceneObject* TargetTransform() const { return targetTransform.Get(); }
    void SetTargetTransformName(const std::string& name);
    void UpdateTarget();
    void UpdateTrace();

protected:
    void Update() override { UpdateTrace(); }

private:
    engine::Ref<engine::SceneObject> targetTransform;
};

// What an animation event does to a list of followers: follower `index`
// follows the transform named `name` (the empty name: nothing). An index
// outside the list is logged and changes nothing.
void SetTraceTargetOf(const std::vector<engine::Ref<TraceTargetTransform>>& followers, int index,
                      const std::string& name);
