#pragma once
// Camera: depth, render type and the overlay stack of a base camera, plus the
// projection values the screens adjust and the projection onto the screen. The main camera is the first enabled
// camera whose object carries the tag "MainCamera".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

namespace render {
class ScriptableRendererFeature;
}

enum class CameraRenderType {
    Base,     // renders first and owns a stack
    Overlay,  // renders over a base camera, from its stack
};

class Camera : public Component {
public:
    float depth = 0;
    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;
    // Image effects: with post-processing on, the renderer runs the features'
    // passes over the camera's picture (render/pipeline/RenderPipeline.h).
    bool renderPostProcessing = false;
    std::vector<std::shared_ptr<render::ScriptableRendererFeature>> rendererFeatures;
    // The layers whose objects this camera draws (bit n: layer n); all by default.
    uint32_t cullingMask = ~0u;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

    CameraRenderType RenderType() const { return renderType_; }
    void SetRenderType(CameraRenderType type) { renderType_ = type; }

    // Where a world point lands on the screen: x, y in pixels (lower-left
    // origin, the whole screen as the viewport) and z the distance in front
    // of the camera along its forward axis (its local +z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The inverse: a screen point (pixels) and a distance z in front of the
    // camera back to the world.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 Forward() const;
    // The ray from the camera through a screen point (pixels): from the
    // camera's position for a perspective camera, from the point on the
    // camera's plane along its forward axis for an orthographic one. The
    // direction is normalised; WorldToScreenPoint of any point on it gives
    // the screen point back.
    Ray ScreenPointToRay(Vec2 screenPoint) const;

    // The overlay cameras drawn over this base camera, in drawing order.
    std::vector<Ref<Camera>>& CameraStack() { return stack_; }
    bool StackContains(const Camera* camera) const;

    static Camera* Main();
    static std::vector<Camera*> AllCameras();

private:
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Ref<Camera>> stack_;
};

}  // namespace engine
