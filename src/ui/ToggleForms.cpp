/*
 * Start shows the first form, hides the second and prepares the animator hash used by later panel
 * animations. Separately, the swapper records sprites in Setup, after which Swap and Revert switch
 * between the two sets.
 */
#include "ui/ToggleForms.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"

void PanelFormToggle::Start()
{
    if (auto* t = toggle.Get()) t->OnValueChanged().Add([this](bool on) { FormChange(on); });
    if (auto* f = form1.Get()) f->SetActive(true);
    if (auto* f = form2.Get()) f->SetActive(false);
    hashSelected = engine::Animator::StringToHash("Selected");
}

void PanelFormToggle::FormChange(bool) {}

void PanelFormToggle::PlayChangedPanelAnimation(bool isOn)
{
    auto* a = panelChangedAnimator.Get();
    // Needs Start to have filled the hash. Skipping equal values avoids redundant writes.
    if (a && a->GetBool("Selected") != isOn) a->SetBool(hashSelected, isOn);
}

void SpriteSwapper::Setup()
{
    // Call before Swap: afterwards the replacements would be recorded as base sprites.
    auto renderers = Owner()->GetComponentsInChildren<engine::render::SpriteRenderer>(false);
    contexts.resize(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        contexts[i].Renderer = engine::Ref<engine::render::SpriteRenderer>(renderers[i]);
        contexts[i].baseSprite = renderers[i]->sprite;
    }
}

void SpriteSwapper::Swap()
{
    for (auto& c : contexts)
        if (auto* r = c.Renderer.Get()) r->sprite = c.newSprite;
}

void SpriteSwapper::Revert()
{
    for (auto& c : contexts)
        if (auto* r = c.Renderer.Get()) r->sprite = c.baseSprite;
}
