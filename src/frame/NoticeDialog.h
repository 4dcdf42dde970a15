#pragma once
// The notice dialog: the game's notice page in the platform's web view, over
// a rectangle of the window. The view shows only while the window is open:
// after the opening animation and until the closing one starts.
//
// The address comes from the server's login response; it is loaded only when
// it is an absolute http or https address. Any other (empty, "javascript:",
// "file:", "intent:", …) opens the window without loading anything, and is
// logged.

#include <string>

#include "engine/platform/WebView.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"

class NoticeDialogButton : public DialogButton<int> {
public:
    enum class DialogResult {
        Close = 0,
    };
};

class NoticeDialog : public InteriorWindowBase<NoticeDialogButton> {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::WebView> webView;
    engine::Ref<engine::ui::RectTransform> webViewRectTransform;  // unset: the web view's own rectangle
    static constexpr const char* defaultURL = "https://notice.example.test/";

    // Shows `url` in the window, which pushes itself and closes after a click.
    void Open(std::string url);
    const std::string& OpenURL() const { return openURL_; }

    engine::Task<void> OpenAsync() override;
    engine::Task<void> CloseAsync() override;
    // Places the web view over the window's rectangle (pixel margins).
    void SetWebViewMargins();
    // Left, top, right, bottom margins of a rectangle whose top-left and
    // bottom-right corners are those screen points, on a screen of that size;
    // each rounded to the nearest integer, halves to even.
    static engine::WebView::Margins MarginsOf(engine::Vec2 topLeft, engine::Vec2 bottomRight, engine::Vec2 screen);

protected:
    void Awake() override;

private:
    std::string openURL_;
};
