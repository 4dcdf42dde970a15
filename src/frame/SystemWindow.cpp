/*
 * Builds the shared message window and runs it from template to answer. RegisterTemplates stores
 * the builders of the window and its button; ShowAsync instantiates the window, fills it, chooses
 * its buttons and waits on the modal layer for the result. Awake makes two buttons from the button
 * template, and ConfigureButtons later gives them their results, looks and captions, so it must
 * run after Awake and before the window is shown. A part that is not there is skipped, so a window
 * without a text or a button still works with the rest.
 */
#include "frame/SystemWindow.h"

#include <iterator>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/ModalLayer.h"
#include "frame/WindowLayout.h"

using engine::Ref;
using engine::ui::RectTransform;

/* SYSTEM WINDOW */

void SystemWindow::Awake()
{
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    ResetState();
    auto* root = buttonRoot.Get();
    // After this return button1 and button2 stay empty. ConfigureButtons then has nothing to
    // change, and Buttons() gives null controls.
    if (!root || !systemButtonTemplate.IsSet()) {
        engine::Log::Error("system window '{}': no button root or button template", Owner()->Name());
        return;
    }
    auto* first = systemButtonTemplate.Instantiate(*root->Owner());
    auto* second = systemButtonTemplate.Instantiate(*root->Owner());
    if (first) button1 = Ref<SystemWindowButton>(first->GetComponent<SystemWindowButton>());
    if (second) button2 = Ref<SystemWindowButton>(second->GetComponent<SystemWindowButton>());
    // Comes last because Buttons() has no controls to give until button1 and button2 are set.
    WireButtons();
}

std::vector<SystemWindow::WindowButton> SystemWindow::Buttons()
{
    // A missing button gives a null control but keeps its entry, so the second button stays at
    // index 1 even when the first could not be made.
    auto control = [](SystemWindowButton* b) { return b ? b->Button() : nullptr; };
    return {{control(button1.Get()), Button1Result, std::nullopt}, {control(button2.Get()), Button2Result, std::nullopt}};
}

std::string SystemWindow::Title() const { return titleText ? titleText->GetText() : std::string(); }
void SystemWindow::SetTitle(std::string title)
{
    if (auto* t = titleText.Get()) t->SetText(std::move(title));
}
std::string SystemWindow::ContentText() const { return contentText ? contentText->GetText() : std::string(); }
void SystemWindow::SetContentText(std::string text)
{
    if (auto* t = contentText.Get()) {
        t->SetSupportRichText(false);  // a server's message is shown as it came, tags and all
        t->SetText(std::move(text));
    }
}

void SystemWindow::SetWindowSize(engine::Vec2 size)
{
    if (auto* r = rectTransform.Get()) r->SetSizeDelta(size);
}

void SystemWindow::ConfigureButtons(WindowButtons buttons)
{
    struct Shown {
        bool shown;
        DialogResult result;
        const char* caption;
    };
    struct Set {
        Shown first, second;
    };
    // The enum value is the row number, so the rows must keep the order of WindowButtons.
    // CancelRetry is 2 and takes the third row: "キャンセル" with Cancel on the first button, "リトライ"
    // with Retry on the second. A new set needs a new row at the position of its value.
    static const Set kSets[] = {
        {{true, DialogResult::Ok, "OK"}, {false, DialogResult::None, ""}},
        {{true, DialogResult::Ok, "タイトルへ"}, {false, DialogResult::None, ""}},
        {{true, DialogResult::Cancel, "キャンセル"}, {true, DialogResult::Retry, "リトライ"}},
        {{true, DialogResult::Cancel, "タイトルへ"}, {true, DialogResult::Retry, "リトライ"}},
    };
    auto index = static_cast<int>(buttons);
    // The bounds come from the table itself: with four rows, -1 and 4 both end up as index 0, the
    // Ok row.
    if (index < 0 || index >= static_cast<int>(std::size(kSets))) {
        // With no button the error window could never be closed: show the OK set.
        engine::Log::Error("未実装");
        index = static_cast<int>(WindowButtons::Ok);
    }
    const Set& set = kSets[index];
    auto apply = [](SystemWindowButton* button, DialogResult& result, const Shown& shown) {
        if (!button) return;
        // A hidden button returns before its result, sprite and caption are written, so those keep
        // the values they had.
        if (!shown.shown) {
            button->Owner()->SetActive(false);
            return;
        }
        result = shown.result;
        // The result goes to the window's field and to the button's look from the same row, which
        // keeps what a button shows and what it answers in step.
        button->SetType(shown.result);
        if (auto* t = button->Text()) t->SetText(shown.caption);
        button->Owner()->SetActive(true);
    };
    apply(button1.Get(), Button1Result, set.first);
    apply(button2.Get(), Button2Result, set.second);
}

engine::Task<void> SystemWindow::OpenAsync()
{
    // Set at the start of each opening, so a size given with SetWindowSize before that is replaced
    // by 900 × 1000.
    SetWindowSize(kWindowSize);
    return ButtonWindow::OpenAsync();
}

engine::Task<SystemWindow::DialogResult> SystemWindow::ShowAsync(ModalLayer& layer, WindowButtons buttons,
                                                                 std::string title, std::string content)
{
    auto* scene = layer.Owner() ? layer.Owner()->GetScene() : nullptr;
    auto* instance = scene ? layer.SystemWindowTemplate().Instantiate(*scene) : nullptr;
    auto* window = instance ? instance->GetComponent<SystemWindow>() : nullptr;
    // The destructor runs when the coroutine ends, on the error return as well as after the
    // answer, so neither path needs its own release. It is set up before the window check so that
    // an instance without a SystemWindow component is released too.
    struct Release {
        Ref<engine::SceneObject> instance;
        ~Release() { engine::assets::ObjectTemplates::ReleaseInstance(instance.Get()); }
    } release{Ref<engine::SceneObject>(instance)};
    if (!window) {
        engine::Log::Error("system window: the template '{}' gives no window", layer.SystemWindowTemplate().key);
        co_return DialogResult::None;
    }
    // The title is copied here because SetName needs it again below, where it is moved; the
    // content has only this one use and is moved at once.
    window->SetTitle(title);
    window->SetContentText(std::move(content));
    window->SetCancelOnTouchBackground(false);
    // Done before the push, so the buttons have their captions and visibility when the opening
    // animation begins.
    window->ConfigureButtons(buttons);
    instance->SetName(std::move(title));
    co_return co_await layer.PushWithWaitClose(window, 200, 200, 200, 200);
}

/* SYSTEM WINDOW BUTTON */

void SystemWindowButton::Awake() { button = Ref<engine::ui::Button>(GetComponent<engine::ui::Button>()); }

void SystemWindowButton::SetType(SystemWindow::DialogResult type)
{
    auto index = static_cast<size_t>(type);
    // The result's value is the index: Cancel is 3 and needs a fourth sprite, so a list of three
    // would serve None, Ok and Retry and log a warning for Cancel. The warning does not return,
    // and the caption still gets its colour.
    if (index < sprites.size()) {
        if (auto* i = image.Get()) i->SetSprite(sprites[index]);
    } else {
        engine::Log::Warning("system window button '{}': no sprite for type {}", Owner()->Name(), index);
    }
    auto* caption = text.Get();
    if (!caption) return;
    switch (type) {
    case SystemWindow::DialogResult::Cancel: caption->SetColor(cancelButtonTextColor.ToColor()); break;
    case SystemWindow::DialogResult::Ok:
    case SystemWindow::DialogResult::Retry: caption->SetColor(engine::Color::White()); break;
    case SystemWindow::DialogResult::None: break;
    }
}

/* TEMPLATES */

namespace {

// One per SystemWindow::DialogResult: None, Ok, Retry, Cancel.
std::vector<std::shared_ptr<const engine::ui::Sprite>> ButtonSprites()
{
    // The order must follow the enum values, since SetType indexes this list with them.
    return {engine::assets::ShippedSprite("Common/SystemButtonNone"), engine::assets::ShippedSprite("Common/SystemButtonOk"),
            engine::assets::ShippedSprite("Common/SystemButtonRetry"),
            engine::assets::ShippedSprite("Common/SystemButtonCancel")};
}

void BuildButton(engine::SceneObject& root)
{
    WindowLayout::kit.Place(root.AddComponent<RectTransform>(), {.size = {360, 120}});
    auto* image = root.AddComponent<engine::ui::Image>();
    // The Button sits on the same object as SystemWindowButton, because that component's Awake
    // looks for it there with GetComponent.
    auto* control = root.AddComponent<engine::ui::Button>();
    control->SetTargetGraphic(image);
    auto* button = root.AddComponent<SystemWindowButton>();
    button->sprites = ButtonSprites();
    button->image = Ref<engine::ui::Image>(image);
    // White until the button's type colours it.
    button->text =
        Ref<engine::ui::Text>(WindowLayout::kit.Label(root, "Text", "", 40, LookKit::kFill, engine::Color::White()));
}

void BuildWindow(engine::SceneObject& root)
{
    WindowLayout::kit.Place(root.AddComponent<RectTransform>(), {.size = SystemWindow::kWindowSize});
    auto* panel = root.AddComponent<engine::ui::Image>();  // taps on the panel stay on the window
    panel->SetSprite(engine::assets::ShippedSprite("Common/WindowFrame"));
    panel->SetType(engine::ui::Image::Type::Sliced);
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.25, 0.2));
    auto* animation = root.AddComponent<CommonWindowAnimation>();
    animation->windowAnimator = Ref<engine::Animator>(animator);
    auto* window = root.AddComponent<SystemWindow>();
    window->windowAnimation = Ref<CommonWindowAnimation>(animation);

    // Anchor and pivot share the middle of the top edge, so the offset of -60 leaves 60 units
    // above the title, which ends 160 below the edge. The button row does the same from the bottom
    // edge and takes up 60 to 180.
    window->titleText =
        WindowLayout::Label(root, "Title", "", 48,
                            {.anchor = {0.5f, 1}, .offset = {0, -60}, .size = {800, 100}, .pivot = engine::Vec2{0.5f, 1}});
    window->contentText = WindowLayout::Label(root, "Content", "", 40, {.size = {800, 560}});
    auto* buttons = WindowLayout::kit.Area(
        root, "Buttons", {.anchor = {0.5f, 0}, .offset = {0, 60}, .size = {800, 120}, .pivot = engine::Vec2{0.5f, 0}});
    // Two buttons of 360 and the gap of 40 need 760 of the row's 800 units.
    buttons->Owner()->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(40);
    window->buttonRoot = Ref<RectTransform>(buttons);
    // Awake needs both this key and buttonRoot to make the buttons. The key is the one
    // RegisterTemplates gives to BuildButton.
    window->systemButtonTemplate.key = SystemWindow::kButtonTemplateKey;
}

}  // namespace

void SystemWindow::RegisterTemplates(engine::assets::ObjectTemplates& templates)
{
    templates.Register(kButtonTemplateKey, BuildButton);
    templates.Register(kTemplateKey, BuildWindow);
}
