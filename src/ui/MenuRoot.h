#pragma once
// MenuRoot: the menu layer of the persistent scene: the frame the screens
// share (header, footer, the menu the menu button opens) and the two dialog
// stacks every screen pushes its dialogs on: the ordinary stack and the
// error stack (drawn above it) for the server client's error windows.
//
// A screen decides whether the frame shows (Common::WaitForSceneReady
// switches the layer on or off); while scene groups change, the frame takes
// no touches and the menu closes.
//
// Drawing order of what MenuRoot::Create builds (canvas sorting orders): the
// menu layer 20 (the open menu 50 within it), the ordinary stack 100, the
// error stack 3000. A screen's canvases sort below the menu layer (0 to 19),
// so the header and footer stay in front of its content whatever the screen
// draws; its windows open on the stacks above. The top screen layer with the
// touch block and the fade (TopScreenLayer::kSortingOrder) sorts between the
// two stacks: a screen's touch block covers the screen and its dialogs, while
// an error window stays in front of it, seen and answered whatever blocks a
// screen holds, also on a covered screen. The root is a canvas scaled to the
// reference resolution 1080 × 1920 (expanding), so the frame is laid out in
// those units.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
struct AnimatorController;
class Scene;
namespace ui {
class Button;
class Canvas;
class GraphicRaycaster;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace Utilities {
class SceneGroupLoader;
}
class ModalLayer;
class MenuHeader;
class MenuFooter;

// The header's pop of the fan-rank points (FrpAdditionPop): "Reset" (no
// size), "Enter" to "Loop", "Exit" back.
std::shared_ptr<const engine::AnimatorController> MenuPopAnimation();

class MenuRoot : public engine::Component {
public:
    static constexpr int kMenuLayerSortingOrder = 20;
    static constexpr int kMenuSortingOrder = 50;
    static constexpr int kModalLayerSortingOrder = 100;
    static constexpr int kErrorModalLayerSortingOrder = 3000;  // above the top layer and the debug panels

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Button> menuButton;
    engine::Ref<engine::ui::Canvas> menuLayerCanvas;
    engine::Ref<::ModalLayer> modalLayer;
    engine::Ref<::ModalLayer> errorModalLayer;
    engine::Ref<engine::ui::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::ui::Canvas> menuRootCanvas;
    engine::Ref<engine::ui::RectTransform> headerTransform;
    engine::Ref<engine::ui::RectTransform> footerTransform;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<::MenuHeader> menuHeader;
    engine::Ref<::MenuFooter> menuFooter;
    // The objects of the particle systems shown only while the menu is open.
    std::vector<engine::Ref<engine::SceneObject>> particles;

    engine::ui::RectTransform* HeaderTransform() const { return headerTransform.Get(); }
    engine::ui::RectTransform* FooterTransform() const { return footerTransform.Get(); }
    ::MenuHeader* MenuHeader() const { return menuHeader.Get(); }
    ::MenuFooter* MenuFooter() const { return menuFooter.Get(); }
    ::ModalLayer* ModalLayer() const { return modalLayer.Get(); }
    ::ModalLayer* ErrorModalLayer() const { return errorModalLayer.Get(); }

    /* THE MENU */
    bool MenuEnabled() const { return menuEnabled_; }
    // Opens or closes the menu: its canvas, the background image and the
    // particle objects together.
    void SetMenuEnable(bool enabled);
    void ToggleMenu() { SetMenuEnable(!menuEnabled_); }

    /* THE LAYER */
    // Shows or hides the menu layer's canvas (the frame), not the dialog stacks.
    void EnableMenuLayer();
    void DisableMenuLayer();
    bool IsMenuLayerEnabled() const { return layerEnabled_; }

    // The menu root with its frame and both stacks at the top of `scene`;
    // the error stack's system window template is `systemWindowTemplateKey`.
    static MenuRoot* Create(engine::Scene& scene, const std::string& systemWindowTemplateKey);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLoading();
    void OnCompleted();

    bool menuEnabled_ = false;
    bool layerEnabled_ = false;
    int menuButtonId_ = 0;
    int loadingId_ = 0;
    int completedId_ = 0;
    engine::Ref<Utilities::SceneGroupLoader> subscribedLoader_;
};
