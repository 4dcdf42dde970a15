#pragma once
// Puts its camera on the main camera's overlay stack, so that every loaded
// scene's cameras draw over the main camera, in depth order.

#include "engine/core/Component.h"
#include "engine/scene/Camera.h"

class UniversalStackToMainCamera : public engine::Component {
public:
    void Register();
    // Sorts the main camera's overlay stack by ascending depth (stable).
    static void SortMainCameraStack();
    static void SortStack(std::vector<engine::Ref<engine::Camera>>& stack);
    static void RegisterAll();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> cameraCache_;
    engine::Ref<engine::Camera> mainCamera_;
};
