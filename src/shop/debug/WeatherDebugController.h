#pragma once
// The weather report's debug panel (debug builds only): a field per slot for
// a weather condition code and a toggle. While the toggle is on, the codes of
// the fields stand in for the login's weather list, so the next report shows
// them. Tab moves to the next field, left Shift + Tab to the previous one.

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class InputField;
class Toggle;
}  // namespace engine::ui

class WeatherDebugController : public engine::Component {
public:
    /* SET BY THE SCENE */
    std::vector<engine::Ref<engine::ui::InputField>> weatherCodeInputFields;
    engine::Ref<engine::ui::Toggle> enabledToggle;

    // The codes of the fields (an empty or unreadable field counts as 800, clear).
    std::vector<int> Codes() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // With the toggle on, the fields' codes become the player's weather list.
    void Apply();

    std::vector<std::pair<engine::Ref<engine::ui::InputField>, int>> fieldListeners_;
    int toggleListener_ = 0;
};
