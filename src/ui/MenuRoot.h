#pragma once
// MenuRoot: the menu layer of the persistent scene, with the two dialog
// stacks every screen pushes its dialogs on: the ordinary stack and the error
// stack (drawn above it) for the server client's error windows.
//
// So far this holds the layer's canvas and the two stacks; the header,
// footer and menu come with the full menu frame.
//
// Drawing order of what MenuRoot::Create builds (canvas sorting orders): the
// menu layer 0, the ordinary stack 100, the error stack 200. The top screen
// layer with the touch block must sort above 200.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Scene;
namespace ui {
class Canvas;
}
}  // namespace engine

class ModalLayer;

class MenuRoot : public engine::Component {
public:
    static constexpr int kMenuLayerSortingOrder = 0;
    static constexpr int kModalLayerSortingOrder = 100;
    static constexpr int kErrorModalLayerSortingOrder = 200;

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Canvas> menuLayerCanvas;
    engine::Ref<::ModalLayer> modalLayer;
    engine::Ref<::ModalLayer> errorModalLayer;

    ::ModalLayer* ModalLayer() const { return modalLayer.Get(); }
    ::ModalLayer* ErrorModalLayer() const { return errorModalLayer.Get(); }

    // Shows or hides the menu layer's canvas (the frame), not the dialog stacks.
    void EnableMenuLayer();
    void DisableMenuLayer();
    bool IsMenuLayerEnabled() const { return enabled_; }

    // The menu root with its canvas and both stacks at the top of `scene`;
    // the error stack's system window template is `systemWindowTemplateKey`.
    static MenuRoot* Create(engine::Scene& scene, const std::string& systemWindowTemplateKey);

private:
    bool enabled_ = false;
};
