#include "engine/scene/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"

#include <cmath>
#include <numbers>

namespace engine {

bool Camera::StackContains(const Camera* camera) const
{
    for (auto& ref : stack_)
        if (ref.Get() == camera) return true;
    return false;
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> out;
    auto* engine = Engine::Current();
    if (!engine) return out;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* c : scene->FindComponents<Camera>())
            if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    Vec3 position;
    Quat rotation;
    if (auto* owner = Owner()) {
        position = owner->WorldPosition();
        rotation = owner->WorldRotation();
    }
    Vec3 v = rotation.Inverse() * (world - position);
    Vec2 screen = ui::Screen::Size();
    float aspect = screen.x / screen.y;
    float halfHeight = orthographic ? orthographicSize : 0;
    if (!orthographic) {
        float depthForDivision = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
        halfHeight = depthForDivision * std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    }
    if (halfHeight == 0) halfHeight = 1e-6f;
    float ndcX = v.x / (halfHeight * aspect);
    float ndcY = v.y / halfHeight;
    return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, v.z};
}

Camera* Camera::Main()
{
    for (auto* c : AllCameras())
        if (c->Owner()->Tag() == "MainCamera") return c;
    return nullptr;
}

}  // namespace engine
