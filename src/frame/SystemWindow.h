#pragma once
// SystemWindow: the shared message window with a title, a body text and one
// or two buttons; the server client shows it for every failed request, on
// the error stack. It opens with the error sound, at 900 × 1000.
//
// Its buttons come from a button template, instantiated twice when the
// window is created. ConfigureButtons gives them one of the four button sets;
// ShowAsync is the whole road of an error window: instantiate, fill,
// push-wait-close on a stack, release.
//
//   auto choice = co_await SystemWindow::ShowAsync(*errorLayer, SystemWindow::WindowButtons::CancelRetry,
//                                                  "エラー", "通信に失敗しました。");

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "frame/ButtonWindow.h"
#include "frame/SystemWindowDialogResult.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

class ModalLayer;
class SystemWindowButton;


class SystemWindow : public ButtonWindow<SystemWindowDialogResult> {
public:
    using DialogResult = SystemWindowDialogResult;

    SystemWindow() { openMode = CommonWindowAnimation::WindowMode::Error; }

    // The button sets (the server client's window buttons, by value).
    enum class WindowButtons {
        Ok = 0,           // "OK"
        Reboot = 1,       // "タイトルへ"
        CancelRetry = 2,  // "キャンセル", "リトライ"
        RebootRetry = 3,  // "タイトルへ", "リトライ"
    };

    static constexpr engine::Vec2 kWindowSize{900, 1000};
    static constexpr const char* kTemplateKey = "SystemWindow";
    static constexpr const char* kButtonTemplateKey = "SystemWindowButton";

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> contentText;
    engine::Ref<engine::ui::RectTransform> buttonRoot;
    engine::assets::TemplateReference systemButtonTemplate;
    DialogResult Button1Result = DialogResult::None;  // set by the code that shows the window
    DialogResult Button2Result = DialogResult::None;

    /* PROPERTIES */
    std::string Title() const;
    void SetTitle(std::string title);
    std::string ContentText() const;
    void SetContentText(std::string text);
    SystemWindowButton* Button1() const { return button1.Get(); }
    SystemWindowButton* Button2() const { return button2.Get(); }

    void SetWindowSize(engine::Vec2 size);
    // Results, looks, captions and visibility of the two buttons for a set;
    // a value outside the four is logged ("未実装") and shows the Ok set, so
    // the window can always be closed.
    void ConfigureButtons(WindowButtons buttons);

    /* DIALOG */
    // At kWindowSize, with the error sound.
    engine::Task<void> OpenAsync() override;

    // The error window's road on `layer`: a window from the layer's system
    // window template, titled and filled, not cancelled by the background,
    // named after the title, shown with PushWithWaitClose (200 ms each wait)
    // and released. None (logged) when the template gives no window.
    static engine::Task<DialogResult> ShowAsync(ModalLayer& layer, WindowButtons buttons, std::string title,
                                                std::string content);

    // Registers the window's and its button's templates (kTemplateKey,
    // kButtonTemplateKey) with their look and a window animation.
    static void RegisterTemplates(engine::assets::ObjectTemplates& templates);

protected:
    // Makes the two buttons from the button template, then wires them.
    void Awake() override;
    // Index 0 the first button, 1 the second; no sound of their own.
    std::vector<WindowButton> Buttons() override;

private:
    engine::Ref<SystemWindowButton> button1;
    engine::Ref<SystemWindowButton> button2;
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

class SystemWindowButton : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::ui::Color32 cancelButtonTextColor{94, 29, 54, 255};
    // Indexed by SystemWindow::DialogResult: None, Ok, Retry, Cancel.
    std::vector<std::shared_ptr<const engine::ui::Sprite>> sprites;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> text;

    engine::ui::Text* Text() const { return text.Get(); }
    engine::ui::Button* Button() const { return button.Get(); }

    // The sprite of that result, and the caption's colour: the cancel colour
    // for Cancel, white for Ok and Retry, unchanged for None. A type with no
    // sprite keeps the sprite it has (logged).
    void SetType(SystemWindow::DialogResult type);

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::Button> button;
};
