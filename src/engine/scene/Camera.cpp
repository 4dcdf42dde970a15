#include "engine/scene/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"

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

Camera* Camera::Main()
{
    for (auto* c : AllCameras())
        if (c->Owner()->Tag() == "MainCamera") return c;
    return nullptr;
}

}  // namespace engine
