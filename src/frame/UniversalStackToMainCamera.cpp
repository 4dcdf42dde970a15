#include "frame/UniversalStackToMainCamera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

void UniversalStackToMainCamera::Awake() { cameraCache_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>()); }

void UniversalStackToMainCamera::Start()
{
    Register();
    SortMainCameraStack();
}

void UniversalStackToMainCamera::OnDestroy()
{
    auto* camera = cameraCache_.Get();
    auto* main = mainCamera_.Get();
    if (!camera || !main || camera == main) return;
    auto& stack = main->CameraStack();
    stack.erase(std::remove_if(stack.begin(), stack.end(), [&](auto& r) { return r.Get() == camera || !r; }),
                stack.end());
}

void UniversalStackToMainCamera::Register()
{
    auto* camera = cameraCache_.Get();
    if (!camera) return;
    auto* main = engine::Camera::Main();
    if (camera == main) return;
    camera->SetRenderType(engine::CameraRenderType::Overlay);
    if (!main) return;
    mainCamera_ = engine::Ref<engine::Camera>(main);
    if (!main->StackContains(camera)) main->CameraStack().emplace_back(camera);
}

void UniversalStackToMainCamera::SortStack(std::vector<engine::Ref<engine::Camera>>& stack)
{
    // The truncated depth difference of the original comparison is not an
    // ordering (0 ~ 0.6 ~ 1.2 but 0 < 1.2), which std::sort may not survive.
    // Plain depth order is valid and stable, and leaves cameras less than 1
    // apart in an order the design never fixed anyway.
    stack.erase(std::remove_if(stack.begin(), stack.end(), [](auto& r) { return !r; }), stack.end());
    std::stable_sort(stack.begin(), stack.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
}

void UniversalStackToMainCamera::SortMainCameraStack()
{
    if (auto* main = engine::Camera::Main()) SortStack(main->CameraStack());
}

void UniversalStackToMainCamera::RegisterAll()
{
    for (auto* camera : engine::Camera::AllCameras())
        if (auto* s = camera->GetComponent<UniversalStackToMainCamera>()) s->Register();
}
