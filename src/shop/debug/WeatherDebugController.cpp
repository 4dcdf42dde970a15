/*
 * Lets a tester overwrite the player's weather list from a row of input fields. Start hooks every
 * field and the toggle to Apply, which, with the toggle on, replaces the whole list in the user
 * data with what Codes reads. Update handles moving between the fields with Tab, and OnDestroy
 * takes the listeners off again.
 */
#include "shop/debug/WeatherDebugController.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "savedata/UserData.h"

std::vector<int> WeatherDebugController::Codes() const
{
    std::vector<int> codes;
    for (const auto& ref : weatherCodeInputFields) {
        // A code is pushed for every field, even a missing one, so that a position in the list
        // stays equal to its slot.
        int code = 800;
        if (auto* field = ref.Get()) {
            const std::string& text = field->GetText();
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text has to be a number: "500" gives 500, while "50x" stops early and
            // keeps 800.
            if (error == std::errc() && end == text.data() + text.size()) code = value;
        }
        codes.push_back(code);
    }
    return codes;
}

void WeatherDebugController::Apply()
{
    auto* toggle = enabledToggle.Get();
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    // With the toggle off nothing is written, so the list stored last stays as it is.
    if (toggle && toggle->IsOn() && data) data->StateInfo.WeatherCodes = Codes();
}

void WeatherDebugController::Start()
{
    engine::Ref<WeatherDebugController> self(this);
    for (auto& ref : weatherCodeInputFields)
        if (auto* field = ref.Get())
            fieldListeners_.emplace_back(ref, field->OnValueChanged().Add([self](const std::string&) {
                if (auto* panel = self.Get()) panel->Apply();
            }));
    if (auto* toggle = enabledToggle.Get())
        toggleListener_ = toggle->OnValueChanged().Add([self](bool) {
            if (auto* panel = self.Get()) panel->Apply();
        });
}

void WeatherDebugController::Update()
{
    auto* engine = engine::Engine::Current();
    auto* events = engine::ui::EventSystem::Current();
    if (!engine || !events || weatherCodeInputFields.empty()) return;
    auto& input = engine->GetInput();
    if (!input.WasKeyPressedThisFrame(engine::input::Key::Tab)) return;
    auto* selected = events->SelectedObject();
    const int n = static_cast<int>(weatherCodeInputFields.size());
    for (int i = 0; i < n; ++i) {
        auto* field = weatherCodeInputFields[static_cast<size_t>(i)].Get();
        // With no field selected nothing matches, and Tab has no effect here.
        if (!field || !selected || field->Owner() != selected) continue;
        // Going back is done by adding n - 1, which keeps the sum positive for the remainder: with
        // four fields, 0 goes to (0 + 3) % 4 = 3. Using -1 would give a negative index at the
        // first field.
        int step = input.IsKeyPressed(engine::input::Key::LeftShift) ? n - 1 : 1;
        if (auto* next = weatherCodeInputFields[static_cast<size_t>((i + step) % n)].Get())
            events->SetSelectedObject(next->Owner());
        return;
    }
}

void WeatherDebugController::OnDestroy()
{
    // A field may be destroyed before this panel, so each reference is checked first.
    for (auto& [ref, id] : fieldListeners_)
        if (auto* field = ref.Get()) field->OnValueChanged().Remove(id);
    fieldListeners_.clear();
    if (auto* toggle = enabledToggle.Get()) toggle->OnValueChanged().Remove(toggleListener_);
}
