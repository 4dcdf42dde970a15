/*
 * Collects a story kind and id from three widgets and starts the story scene with them. Awake
 * subscribes the handlers, which write into sceneArgument as the user edits; Run hands that
 * argument to the shared hub and then loads the scene. The builder at the end creates the widgets
 * and ties them to the controller.
 */
#include "story/debug/AdvTestDebugController.h"

#include <charconv>

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/Common.h"
#include "frame/debug/DebugWidgets.h"

void AdvTestDebugController::Awake()
{
    // The ids returned by Add are kept because OnDestroy needs them to remove exactly these
    // handlers, which capture this and must not outlive it.
    if (auto* input = storyIdInputField.Get())
        inputId_ = input->OnValueChanged().Add([this](const std::string& text) { OnIdChanged(text); });
    if (auto* dropdown = storyTypeDropdown.Get())
        dropdownId_ = dropdown->OnValueChanged().Add([this](int index) { OnTypeChanged(index); });
    if (auto* run = runButton.Get()) runId_ = run->OnClick().Add([this] { Run(); });
}

void AdvTestDebugController::OnDestroy()
{
    if (auto* input = storyIdInputField.Get()) input->OnValueChanged().Remove(inputId_);
    if (auto* dropdown = storyTypeDropdown.Get()) dropdown->OnValueChanged().Remove(dropdownId_);
    if (auto* run = runButton.Get()) run->OnClick().Remove(runId_);
}

void AdvTestDebugController::OnIdChanged(const std::string& text)
{
    int value = 0;
    // The whole text must be a number: "12" and "-3" pass, while "12a" stops at the letter, " 5"
    // fails on the space and "99999999999" is out of range.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
        sceneArgument.id = value;
        return;
    }
    // An emptied field is left alone and the last id stays. Clearing without notification keeps
    // this handler from being called again by its own change.
    if (!text.empty())
        if (auto* input = storyIdInputField.Get()) input->SetTextWithoutNotify("");
}

// The index is cast directly, so the dropdown's entries must stand in the order of the StoryType
// values.
void AdvTestDebugController::OnTypeChanged(int index) { sceneArgument.storyType = static_cast<TN::Data::StoryType>(index); }

void AdvTestDebugController::Run()
{
    // The argument is stored before the load so that it is in place when the new scene starts.
    if (auto* hub = Common::Instance()) hub->SetSceneArgument(sceneArgument);
    Common::LoadScene("Adv", true, true);
}

void BuildAdvTestDebugPanel(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "AdvTestDebugCanvas", 1);
    auto* root = DebugWidgets::kit.Area(*canvas->Owner(), "AdvTestDebug", {.anchor = {0.5f, 0}, .offset = {0, 60}, .size = {700, 520}})
                     ->Owner();
    root->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(20);
    auto* controller = root->AddComponent<AdvTestDebugController>();
    DebugWidgets::Label(*root, "Caption", "ストーリー (種類, ID)", {700, 60});
    auto* dropdown = DebugWidgets::Choice(*root, "StoryType", {"Main", "Present_Item", "Present_Grade", "Event"});
    auto* input = DebugWidgets::Field(*root, "StoryId", {700, 90});
    auto* run = DebugWidgets::Button(*root, "Run", "ストーリー再生", {700, 110});
    controller->storyIdInputField = engine::Ref<engine::ui::InputField>(input);
    controller->storyTypeDropdown = engine::Ref<engine::ui::Dropdown>(dropdown);
    controller->runButton = engine::Ref<engine::ui::Button>(run);
}
