/*
 * Draws the story's extras on top of the scenario engine: a speech bubble whose tail follows the
 * speaker, a colour effect spread over a cat's sprites, and a full-screen colour fade. The bubble
 * picks its speaker when the text changes and recomputes the tail at each update. For the fade,
 * the renderer feature owns one pass and enqueues it, and the pass reads its settings from the
 * volume stack when it executes. Create has to run before AddRenderPasses, which uses the pass
 * without a test.
 */
#include "story/AdvPresentation.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/vn/AdvColorFadeShader.h"

namespace {

// The first active object below root (depth first) named `name` that is a
// character object of the engine.
engine::SceneObject* FindCharacter(engine::SceneObject* root, const std::string& name)
{
    // An inactive or dying child is skipped with everything below it, and a child is tested before
    // its own children. If two characters share a name, the one met first wins; root itself is not
    // tested.
    for (const auto& child : root->Children()) {
        if (!child->IsActiveSelf() || child->IsDestroying()) continue;
        if (child->Name() == name && child->GetComponent<engine::vn::AdvGraphicObject>()) return child.get();
        if (auto* found = FindCharacter(child.get(), name)) return found;
    }
    return nullptr;
}

}  // namespace

/* THE SPEECH BUBBLE */

void AdvCustomMessageWindow::Awake()
{
    if (!currentCanvas)
        for (auto* p = Owner()->Parent(); p; p = p->Parent())
            if (auto* canvas = p->GetComponent<engine::ui::Canvas>()) {
                // The nearest canvas above the window wins; its camera later turns the speaker's
                // world position into a screen point.
                currentCanvas = engine::Ref<engine::ui::Canvas>(canvas);
                currentCanvasRectTransform = engine::Ref<engine::ui::RectTransform>(p->GetComponent<engine::ui::RectTransform>());
                break;
            }
    rectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    AdvUiMessageWindow::Awake();
}

void AdvCustomMessageWindow::OnTextChanged(const engine::vn::AdvMessageWindow& window)
{
    // Cleared first, so a line without a label, or with a speaker who is not on stage, does not
    // keep pointing at the previous one.
    targetTransform.Reset();
    if (!window.characterLabel.empty())
        if (auto* root = characterRoot.Get(); root && root->IsActiveInHierarchy())
            targetTransform = engine::Ref<engine::SceneObject>(FindCharacter(root, window.characterLabel));
    UpdateTailPoint();
    if (auto* plate = namePlate.Get()) plate->SetActive(!window.nameText.empty());
    AdvUiMessageWindow::OnTextChanged(window);
}

void AdvCustomMessageWindow::UpdateCurrent()
{
    // Repeated at each update because the speaker may move while the text stays the same.
    UpdateTailPoint();
    AdvUiMessageWindow::UpdateCurrent();
}

void AdvCustomMessageWindow::UpdateTailPoint()
{
    auto* target = targetTransform.Get();
    auto* tail = tailImage.Get();
    auto* rect = rectTransform.Get();
    if (target && tail && rect) {
        auto* canvas = currentCanvas.Get();
        engine::Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
        if (!camera) camera = engine::Camera::Main();
        if (camera) {
            // The speaker goes from world to screen to the window's own space, where y is 0 at the
            // top edge and -height at the bottom, given a pivot on the top edge. With a height of
            // 400, a speaker at y -650 puts the tail at -400 unrotated, and one at 120 puts it at
            // 0 turned by 180 degrees. In between, y is kept and the tail keeps its last rotation.
            engine::Vec3 screen = camera->WorldToScreenPoint(target->WorldPosition());
            engine::Vec2 local = rect->InverseTransformPoint({screen.x, screen.y});
            float height = rect->SizeDelta().y;
            auto& rotation = tail->Owner()->GetTransform().localRotation;
            if (local.y < -height) {
                local.y = -height;
                rotation = engine::Quat::Euler({0, 0, 0});
            } else if (local.y > 0) {
                local.y = 0;
                rotation = engine::Quat::Euler({0, 0, 180});
            }
            // std::clamp needs its lower bound first, so the limits are sorted in case minX is
            // greater than maxX.
            local.x = std::clamp(local.x, std::min(minX, maxX), std::max(minX, maxX));
            if (auto* tailRect = tail->GetRectTransform()) tailRect->SetAnchoredPosition(local + offset);
        }
    }
    if (tail) tail->SetEnabled(target != nullptr);
}

/* CATS */

void AdvCatController::OnEffectColorsChange(const engine::vn::AdvColorEffect& effect)
{
    // The colour is replaced, not multiplied into the present one, so repeated effects do not add
    // up; parts that no longer exist are skipped.
    for (auto& s : sprites)
        if (auto* sprite = s.Get()) sprite->color = effect.multiply;
}

/* THE COLOUR FADE */

template <typename TVolume>
AdvImageEffectPassBase<TVolume>::AdvImageEffectPassBase(const std::string& shaderName)
    : shader(engine::render::Shader::Find(shaderName))
{
    if (shader) {
        material = std::make_shared<engine::render::Material>(shader);
    } else {
        engine::Log::Error("{}: no shader \"{}\"; the effect is off", Tag, shaderName);
    }
}

template <typename TVolume>
void AdvImageEffectPassBase<TVolume>::Execute(engine::render::ScriptableRenderContext& context,
                                              engine::render::RenderingData& renderingData)
{
    if (!renderingData.cameraData.postProcessEnabled) return;
    // Fetched anew at each execution, since UpdateParam reads its values through this pointer.
    volume = engine::render::VolumeManager::Stack().GetComponent<TVolume>();
    // Without a material (no shader) or a volume of the type there is nothing to draw with.
    if (!material || !volume) return;
    UpdateParam();
    auto buffer = engine::render::CommandBufferPool::Get(Tag);
    const int temp = engine::render::Shader::PropertyToID("_TempTexture");
    buffer->GetTemporaryRT(temp, renderingData.cameraData.scaledPixelWidth, renderingData.cameraData.scaledPixelHeight,
                           0, engine::render::FilterMode::Point, engine::render::RenderTextureFormat::Default);
    // The picture is copied out first and drawn back through the material, because a shader cannot
    // reliably read the target it is writing to.
    buffer->Blit(currentTarget, engine::render::CommandBuffer::Temporary(temp));
    buffer->Blit(engine::render::CommandBuffer::Temporary(temp), currentTarget, material);
    // The commands are handed over before the buffer returns to the pool, as the release moves it
    // away.
    context.ExecuteCommandBuffer(*buffer);
    engine::render::CommandBufferPool::Release(std::move(buffer));
}

// The template's bodies are in this file and the header declares this instance extern, so a pass
// for another volume type needs its own line here or it will not link.
template class AdvImageEffectPassBase<AdvColorFadeVolume>;

AdvColorFadePass::AdvColorFadePass() : AdvImageEffectPassBase(engine::vn::kColorFadeShaderName) {}

void AdvColorFadePass::UpdateParam()
{
    // Execute has already checked volume and material, so both are used here without a test.
    renderPassEvent = volume->renderPassEvent.value;
    material->SetFloat("_Strength", volume->Strength.value);
    material->color = volume->FadeColor.value;
}

void AdvImageEffectRendererFeature::Create()
{
    // A repeated Create keeps the existing pass and its material.
    if (!colorFadePass) colorFadePass = std::make_unique<AdvColorFadePass>();
}

void AdvImageEffectRendererFeature::AddRenderPasses(engine::render::ScriptableRenderer& renderer,
                                                    engine::render::RenderingData&)
{
    colorFadePass->SetRenderTarget(renderer.CameraColorTarget());
    // The renderer gets a plain pointer; the feature keeps ownership and must outlive the pass's
    // use.
    renderer.EnqueuePass(colorFadePass.get());
}
