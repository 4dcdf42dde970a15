#include "frame/WindowLayout.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"

namespace WindowLayout {

using engine::SceneObject;

engine::Ref<engine::ui::Button> Button(SceneObject& parent, const char* name)
{
    return engine::Ref<engine::ui::Button>(engine::ui::CreateButton(parent, name));
}

engine::Ref<engine::ui::Text> Text(SceneObject& parent, const char* name, std::string text)
{
    return engine::Ref<engine::ui::Text>(engine::ui::CreateText(parent, name, std::move(text)));
}

engine::Ref<engine::ui::InputField> Field(SceneObject& parent, const char* name)
{
    auto* object = engine::ui::CreateUiObject(parent, name)->Owner();
    return engine::Ref<engine::ui::InputField>(object->AddComponent<engine::ui::InputField>());
}

SceneObject& Panel(SceneObject& root, engine::Vec2 size, engine::Ref<CommonWindowAnimation>& animation)
{
    root.AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* rect = engine::ui::CreateUiObject(root, "Window");
    rect->SetSizeDelta(size);
    auto& panel = *rect->Owner();
    auto* frame = panel.AddComponent<engine::ui::Image>();  // taps on the panel stay on the window
    frame->SetSprite(engine::assets::ShippedSprite("Common/WindowFrame"));
    frame->SetType(engine::ui::Image::Type::Sliced);
    auto* animator = panel.AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.25, 0.2));
    auto* windowAnimation = panel.AddComponent<CommonWindowAnimation>();
    windowAnimation->windowAnimator = engine::Ref<engine::Animator>(animator);
    animation = engine::Ref<CommonWindowAnimation>(windowAnimation);
    return panel;
}

engine::Ref<engine::ui::Text> Label(SceneObject& window, const char* name, std::string text, float y,
                                    engine::Vec2 size, int fontSize)
{
    auto label = Text(window, name, std::move(text));
    auto* rect = label->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition({0, y});
    rect->SetSizeDelta(size);
    label->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    label->SetFontSize(fontSize);
    label->SetColor(kInk);
    label->SetRaycastTarget(false);
    return label;
}

engine::Ref<engine::ui::Text> Heading(SceneObject& window, engine::Vec2 windowSize, std::string text)
{
    return Label(window, "Title", std::move(text), windowSize.y / 2 - 80, {windowSize.x - 80, 90}, 48);
}

engine::Ref<engine::ui::Button> Button(SceneObject& window, const char* name, const char* caption, engine::Vec2 at,
                                       engine::Vec2 size)
{
    auto button = Button(window, name);
    auto* rect = button->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition(at);
    rect->SetSizeDelta(size);
    button->GetComponent<engine::ui::Image>()->SetSprite(engine::assets::ShippedSprite("Common/Button"));
    auto* text = engine::ui::CreateText(*button->Owner(), "Text", caption);
    text->GetComponent<engine::ui::RectTransform>()->Stretch();
    text->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    text->SetFontSize(40);
    text->SetColor(kInk);
    text->SetRaycastTarget(false);
    return button;
}

engine::Ref<engine::ui::InputField> Entry(SceneObject& window, const char* name, const char* caption, float y,
                                          bool secret)
{
    Label(window, (std::string(name) + "Caption").c_str(), caption, y + 80, {640, 60}, 36);
    auto field = Field(window, name);
    auto* rect = field->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition({0, y});
    rect->SetSizeDelta({640, 100});
    auto* ground = field->Owner()->AddComponent<engine::ui::Image>();
    ground->SetColor({0.95f, 0.95f, 0.97f, 1});
    field->SetTargetGraphic(ground);
    auto* text = engine::ui::CreateText(*field->Owner(), "Text");
    text->GetComponent<engine::ui::RectTransform>()->Stretch();
    text->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    text->SetFontSize(40);
    text->SetColor(kInk);
    text->SetRaycastTarget(false);
    field->SetTextComponent(text);
    if (secret) field->SetContentType(engine::ui::InputField::ContentType::Password);
    return field;
}

}  // namespace WindowLayout
