/*
 * Builds the parts from which the dialogs' templates are put together. Panel prepares the root,
 * gets the framed picture from FramedPanel and puts the animator and its driver on that frame, not
 * on the root. Label serves the title and the entry captions, while Button goes straight to the
 * kit. The functions keep no state: what they create hangs in the object tree, and callers get
 * handles to it.
 */
#include "frame/WindowLayout.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"

namespace WindowLayout {

using engine::Ref;
using engine::SceneObject;

SceneObject& FramedPanel(SceneObject& root, engine::Vec2 size)
{
    auto* frame = kit.Picture(root, "Window", "Common/WindowFrame", {.size = size}, engine::Color::White(), true);
    frame->SetType(engine::ui::Image::Type::Sliced);
    return *frame->Owner();
}

SceneObject& Panel(SceneObject& root, engine::Vec2 size, Ref<CommonWindowAnimation>& animation)
{
    root.AddComponent<engine::ui::RectTransform>()->Stretch();
    auto& panel = FramedPanel(root, size);
    auto* animator = panel.AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.25, 0.2));
    auto* windowAnimation = panel.AddComponent<CommonWindowAnimation>();
    windowAnimation->windowAnimator = Ref<engine::Animator>(animator);
    // Handed out by parameter because the window component does not exist yet: Window adds it
    // after this call and then stores the handle in its windowAnimation.
    animation = Ref<CommonWindowAnimation>(windowAnimation);
    return panel;
}

Ref<engine::ui::Text> Label(SceneObject& window, std::string name, std::string text, int fontSize,
                            const LookKit::Layout& layout)
{
    return Ref<engine::ui::Text>(kit.Label(window, std::move(name), std::move(text), fontSize, layout));
}

Ref<engine::ui::Text> Heading(SceneObject& window, engine::Vec2 windowSize, std::string text)
{
    // The title's centre lies 80 below the upper edge. On a panel 640 high that is y = 240, so the
    // box of 90 spans 195 to 285, under the edge at 320.
    return Label(window, "Title", std::move(text), 48,
                 {.offset = {0, windowSize.y / 2 - 80}, .size = {windowSize.x - 80, 90}});
}

Ref<engine::ui::Button> Button(SceneObject& window, std::string name, std::string caption,
                               const LookKit::Layout& layout)
{
    return Ref<engine::ui::Button>(kit.Press(window, std::move(name), "Common/Button", std::move(caption), layout));
}

Ref<engine::ui::InputField> Entry(SceneObject& window, const char* name, const char* caption, float y, bool secret)
{
    // The caption spans y + 50 to y + 110 and the line y - 50 to y + 50, so the two touch without
    // overlapping.
    Label(window, std::string(name) + "Caption", caption, 36, {.offset = {0, y + 80}, .size = {640, 60}});
    auto& line = *kit.Area(window, name, {.offset = {0, y}, .size = {640, 100}})->Owner();
    auto* field = line.AddComponent<engine::ui::InputField>();
    auto* ground = line.AddComponent<engine::ui::Image>();
    ground->SetColor({0.95f, 0.95f, 0.97f, 1});
    field->SetTargetGraphic(ground);
    field->SetTextComponent(kit.Label(line, "Text", "", 40, LookKit::kFill));
    if (secret) field->SetContentType(engine::ui::InputField::ContentType::Password);
    return Ref<engine::ui::InputField>(field);
}

}  // namespace WindowLayout
