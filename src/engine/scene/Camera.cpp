/*
 * Converts points between world and screen through the owner's position and rotation, and finds
 * enabled cameras across the loaded scenes. Both directions use the half height of the view at the
 * point's depth, widened by the aspect, to pass between camera space, the range -1 to 1 and
 * pixels. ScreenPointToRay builds on ScreenToWorldPoint, and Main searches the result of
 * AllCameras.
 */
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
        // Keeps the divisions below finite for a point level with the camera. A point clearly
        // behind it keeps its negative depth, which mirrors x and y.
        float depthForDivision = std::fabs(v.z) > 1e-6f ? v.z : 1e-6f;
        // Dividing by 360 halves the angle and turns it to radians: 60 degrees gives tan 30, about
        // 0.577, so at depth 10 the half height is about 5.77.
        halfHeight = depthForDivision * std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    }
    if (halfHeight == 0) halfHeight = 1e-6f;
    float ndcX = v.x / (halfHeight * aspect);
    float ndcY = v.y / halfHeight;
    // -1 maps to 0 and 1 to the full size: 0.5 on a screen 1920 wide gives 1440.
    return {(ndcX + 1) * 0.5f * screen.x, (ndcY + 1) * 0.5f * screen.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const
{
    Vec3 position;
    Quat rotation;
    if (auto* owner = Owner()) {
        position = owner->WorldPosition();
        rotation = owner->WorldRotation();
    }
    Vec2 screen = ui::Screen::Size();
    if (screen.x <= 0 || screen.y <= 0) return position;
    float aspect = screen.x / screen.y;
    float halfHeight = orthographic ? orthographicSize
                                    : screenPoint.z * std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    float ndcX = screenPoint.x / screen.x * 2 - 1;
    float ndcY = screenPoint.y / screen.y * 2 - 1;
    Vec3 local{ndcX * halfHeight * aspect, ndcY * halfHeight, screenPoint.z};
    return rotation * local + position;
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const
{
    if (orthographic) return {ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}), Forward()};
    Vec3 position = Owner() ? Owner()->WorldPosition() : Vec3{};
    // Any positive depth gives the same perspective direction, while 0 would give the camera's own
    // position and no direction.
    Vec3 through = ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1});
    Vec3 direction = (through - position).Normalized();
    return {position, direction.SqrMagnitude() > 0 ? direction : Forward()};
}

Vec3 Camera::Forward() const { return Owner() ? Owner()->WorldRotation() * Vec3{0, 0, 1} : Vec3{0, 0, 1}; }

Camera* Camera::Main()
{
    for (auto* c : AllCameras())
        if (c->Owner()->Tag() == "MainCamera") return c;
    return nullptr;
}

}  // namespace engine
