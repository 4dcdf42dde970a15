/*
 * Registers the debug menu's button template and the builder of its scene. The builder runs when
 * the scene is made, and DebugMenu later instantiates the template by its key under the "Buttons"
 * object, where the layout group stacks the copies.
 */
#include "frame/debug/DebugScenes.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/debug/DebugMenu.h"
#include "frame/debug/DebugPanels.h"
#include "frame/debug/DebugWidgets.h"
#include "story/debug/AdvTestDebugController.h"

namespace Frame {

void RegisterDebugScenes(engine::SceneManager& scenes)
{
    auto& templates = engine::assets::ObjectTemplates::Shared();
    // The template store is shared, so a repeated call leaves an existing entry alone.
    if (!templates.Contains(kDebugMenuButtonTemplate))
        templates.Register(kDebugMenuButtonTemplate, [](engine::SceneObject& root) {
            DebugWidgets::kit.Place(root.AddComponent<engine::ui::RectTransform>(), {.size = {700, 120}});
            // The caption stays empty here because DebugMenu::CreateButton writes it on each copy.
            DebugWidgets::Button(root, "DebugButton", "", {700, 120});
        });
    scenes.Register(kDebugMenuScenePath, [](engine::Scene& scene) {
        auto* canvas = engine::ui::CreateRootCanvas(scene, "DebugMenuCanvas", 0);
        auto* root = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Buttons");
        root->Owner()->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(30);
        auto* menu = scene.CreateObject("DebugMenu")->AddComponent<DebugMenu>();
        // Key and root must be set before the menu's Start runs, since that creates the buttons
        // from them.
        menu->buttonTemplate = kDebugMenuButtonTemplate;
        menu->buttonRoot = engine::Ref<engine::SceneObject>(root->Owner());
        scene.CreateObject("FpsDisplay")->AddComponent<FpsDisplay>();
        BuildAdvTestDebugPanel(scene);
    });
}

}  // namespace Frame
