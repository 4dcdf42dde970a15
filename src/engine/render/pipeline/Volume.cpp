/*
 * Rebuilds one shared set of effect settings from nothing: the gathered volumes are sorted, then
 * their overridden values are copied onto fresh default components. Each rebuild destroys the
 * previous components, so a pointer got from the stack must not be kept across Update.
 */
#include "engine/render/pipeline/Volume.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine::render {

VolumeStack& VolumeManager::Stack()
{
    static VolumeStack stack;
    return stack;
}

void VolumeManager::Update()
{
    auto& stack = Stack();
    stack.components_.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<Volume*> volumes;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* v : scene->FindComponents<Volume>())
            if (v->IsActiveAndEnabled() && v->isGlobal) volumes.push_back(v);
    // Stable, so among equal priorities the volume found later is applied later and wins.
    std::stable_sort(volumes.begin(), volumes.end(), [](auto* a, auto* b) { return a->priority < b->priority; });
    for (auto* volume : volumes)
        for (const auto& component : volume->profile) {
            const VolumeComponent& source = *component;
            auto& slot = stack.components_[typeid(source)];
            if (!slot) slot = component->MakeDefault();
            auto from = component->Parameters();
            auto to = slot->Parameters();
            // Parameters pair by position, so a type must list them in the same order every time.
            for (size_t i = 0; i < from.size() && i < to.size(); ++i)
                if (from[i]->overrideState) {
                    to[i]->CopyValue(*from[i]);
                    to[i]->overrideState = true;
                }
        }
}

}  // namespace engine::render
