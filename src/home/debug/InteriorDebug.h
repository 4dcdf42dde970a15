#pragma once
// The room's debug panels (debug builds only): InteriorRoomDebug raises the
// room grade and the cost limit of the player data by its buttons (nothing is
// rebuilt; a new area appears when the room builder initialises next), and
// InteriorCatDebug holds a cat panel's controls without behaviour.
//
//   auto* panel = BuildInteriorDebugPanel(*menu, *canvas->Owner());   // hidden until its button is pressed

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

class InteriorRoomDebug : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> roomNumText, costText;
    engine::Ref<engine::ui::Button> roomAddButton, costAddOne, costAddFive, costAddTen;
    // "{0}" stands for the value; empty: the text's own content the first time.
    std::string roomNumTextFormat, costTextFormat;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void AddRoomGrade();
    void AddCost(int amount);
    void UpdateRoomText();
    void UpdateCostText();
};

class InteriorCatDebug : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Toggle>> enableToggles;
    std::vector<engine::Ref<engine::ui::InputField>> xInputFields, zInputFields;
    engine::Ref<engine::ui::Text> sampleText;
};

// A button under `buttonParent` (at its lower left) that shows or hides the
// two panels, which lie under `panelParent` (at its upper left) and start
// hidden. Gives the panels' object.
engine::SceneObject* BuildInteriorDebugPanel(engine::SceneObject& buttonParent, engine::SceneObject& panelParent);
