#pragma once
// The story's presentation pieces:
//   AdvCustomMessageWindow  the speech bubble: its tail points at the speaker
//   AdvCatController        a cat made of several sprites takes the
//                           character's colour effect on all of them
//   the colour fade         a full-screen tint set through a volume:
//                           AdvColorFadeVolume (settings), AdvImageEffectPassBase
//                           (a full-screen pass), AdvColorFadePass and
//                           AdvImageEffectRendererFeature (adds it per camera)

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/render/pipeline/Volume.h"
#include "engine/vn/AdvGraphic.h"
#include "engine/vn/AdvPage.h"

namespace engine::render {
class SpriteRenderer;
}
namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui

/* THE SPEECH BUBBLE */

class AdvCustomMessageWindow : public engine::vn::AdvUiMessageWindow {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::SceneObject> characterRoot;  // the engine's character objects lie below
    engine::Ref<engine::ui::Image> tailImage;
    engine::Ref<engine::SceneObject> namePlate;  // behind the name; shown only with a name (narration has none)
    engine::Vec2 offset{0, 0};  // added to the tail's computed position
    float minX = 0;
    float maxX = 0;

    engine::SceneObject* TargetTransform() const { return targetTransform.Get(); }

    // Places the tail toward the speaker, inside [minX, maxX] and the
    // window's height; shows it exactly when there is a speaker.
    void UpdateTailPoint();
    void OnTextChanged(const engine::vn::AdvMessageWindow& window) override;
    void UpdateCurrent() override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::SceneObject> targetTransform;
    engine::Ref<engine::ui::Canvas> currentCanvas;
    engine::Ref<engine::ui::RectTransform> currentCanvasRectTransform;
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

/* CATS */

class AdvCatController : public engine::Component, public engine::vn::IAdvGraphicObjectCustom {
public:
    std::vector<engine::Ref<engine::render::SpriteRenderer>> sprites;  // every part of the cat

    void ChangeResourceOnDrawSub(const engine::vn::AdvGraphicInfo&) override {}
    void OnEffectColorsChange(const engine::vn::AdvColorEffect& effect) override;
    void SetCommandArg(const engine::vn::AdvCommand&) override {}
};

/* THE COLOUR FADE */

class AdvColorFadeVolume : public engine::render::VolumeComponentOf<AdvColorFadeVolume> {
public:
    engine::render::FloatParameter Strength{1};
    engine::render::ColorParameter FadeColor{engine::Color::White()};
    engine::render::IntParameter renderPassEvent{0};

    bool IsActive() const override { return Strength.value > 0; }
    bool IsTileCompatible() const override { return false; }
    std::vector<engine::render::VolumeParameterBase*> Parameters() override
    {
        return {&Strength, &FadeColor, &renderPassEvent};
    }
};

// A full-screen pass over the camera's picture through a shader, with the
// settings of the volume type taken from the volume stack.
template <typename TVolume>
class AdvImageEffectPassBase : public engine::render::ScriptableRenderPass {
public:
    static constexpr const char* Tag = "AdvColorFadePass";

    explicit AdvImageEffectPassBase(const std::string& shaderName);

    void SetRenderTarget(engine::render::RenderTargetIdentifier target) { currentTarget = target; }
    void Execute(engine::render::ScriptableRenderContext& context, engine::render::RenderingData& renderingData) override;
    virtual void UpdateParam() = 0;

    const engine::render::Shader* GetShader() const { return shader; }
    const std::shared_ptr<engine::render::Material>& GetMaterial() const { return material; }

protected:
    engine::render::RenderTargetIdentifier currentTarget;
    TVolume* volume = nullptr;
    std::shared_ptr<engine::render::Material> material;
    const engine::render::Shader* shader = nullptr;
};

class AdvColorFadePass : public AdvImageEffectPassBase<AdvColorFadeVolume> {
public:
    AdvColorFadePass();
    void UpdateParam() override;
};

class AdvImageEffectRendererFeature : public engine::render::ScriptableRendererFeature {
public:
    std::unique_ptr<AdvColorFadePass> colorFadePass;

    void Create() override;
    void AddRenderPasses(engine::render::ScriptableRenderer& renderer,
                         engine::render::RenderingData& renderingData) override;
};

extern template class AdvImageEffectPassBase<AdvColorFadeVolume>;
