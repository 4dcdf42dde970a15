#pragma once
// NativePickerView: the list picker as this platform shows it. While a
// NativePicker dialog is showing, a full-screen view above the dialog stacks
// shows its message, the entry it stands on between its neighbours and one
// "OK" button. The player scrolls by dragging the list or by tapping a
// neighbour; nothing but "OK" closes it (a tap beside the list does nothing).
//
//   NativePickerView::Create(commonScene);   // once, in the persistent scene

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Scene;
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class NativePickerView : public engine::Component {
public:
    static constexpr int kSortingOrder = 900;  // above the ordinary stack, below the top layer
    static constexpr int kRows = 5;            // entries shown; the middle one is the value
    static constexpr float kRowHeight = 110;

    // The view with its canvas in `scene`.
    static NativePickerView* Create(engine::Scene& scene);

    /* PARTS */
    engine::Ref<engine::SceneObject> view;  // shown while a picker is open
    engine::Ref<engine::ui::Text> messageText;
    std::array<engine::Ref<engine::ui::Button>, kRows> rows;
    engine::Ref<engine::ui::Button> okButton;

    // A drag along the list by `dy` canvas units (up: later entries).
    void Drag(float dy);

protected:
    void Update() override;

private:
    void Refresh();

    float dragged_ = 0;
};

// The list's drag area.
class NativePickerDragArea : public engine::Component, public engine::ui::IBeginDragHandler, public engine::ui::IDragHandler {
public:
    engine::Ref<NativePickerView> view;

    void OnBeginDrag(const engine::ui::PointerEventData&) override {}
    void OnDrag(const engine::ui::PointerEventData& data) override;
};
