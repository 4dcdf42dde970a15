#pragma once
// The live letter count (of 10) under a name field: green from 1 to 10.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class InputField;
}  // namespace engine::ui

class ChackLetterCount : public engine::Component {
public:
    static constexpr int MaxLetterCount = 10;
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Text> text;
    std::string Letter;

    static void SetLetterCount(const std::string& letter, engine::ui::Text& label);

protected:
    void Start() override;
    void Update() override;
};
