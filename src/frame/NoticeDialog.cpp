/*
 * Keeps a web view in step with a dialog window's animations. Open stores the address before the
 * base class opens the window, since OpenAsync reads it later; OpenAsync lets the base animation
 * finish, then places the view, shows it and loads the address.
 */
#include "frame/NoticeDialog.h"

#include <cctype>
#include <cmath>

#include "engine/net/Url.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

void NoticeDialog::Awake()
{
    InteriorWindowBase::Awake();
    if (auto* view = webView.Get()) view->Init(false, "");
}

void NoticeDialog::Open(std::string url)
{
    openURL_ = std::move(url);
    InteriorWindowBase::Open();
}

engine::Task<void> NoticeDialog::OpenAsync()
{
    // The dialog may be destroyed during the animation; this reference tells so before any member
    // is touched again.
    engine::Ref<NoticeDialog> self(this);
    co_await InteriorWindowBase::OpenAsync();
    if (!self) co_return;
    SetWebViewMargins();
    auto* view = webView.Get();
    if (!view) co_return;
    view->Show();
    if (engine::net::IsHttpUrl(openURL_)) view->Load(openURL_);
    else engine::Log::Warning("お知らせのアドレスを開きません（http または https ではありません）");
}

engine::Task<void> NoticeDialog::CloseAsync()
{
    if (auto* view = webView.Get()) view->Hide();
    co_await InteriorWindowBase::CloseAsync();
}

engine::WebView::Margins NoticeDialog::MarginsOf(engine::Vec2 topLeft, engine::Vec2 bottomRight, engine::Vec2 screen)
{
    auto round = [](float v) { return static_cast<int>(std::nearbyint(v)); };  // halves to even
    // Points count upward from the bottom edge, so the top margin is taken from the screen's
    // height: corners (40, 900) and (700, 200) on an 800 by 1000 screen give left 40, top 100,
    // right 100, bottom 200.
    return {round(topLeft.x), round(screen.y - topLeft.y), round(screen.x - bottomRight.x), round(bottomRight.y), false};
}

void NoticeDialog::SetWebViewMargins()
{
    auto* view = webView.Get();
    if (!view) return;
    if (!webViewRectTransform) webViewRectTransform = engine::Ref<engine::ui::RectTransform>(view->GetComponent<engine::ui::RectTransform>());
    auto* rect = webViewRectTransform.Get();
    if (!rect) return;
    // The menu layer draws in screen space: its world corners are screen points.
    auto corners = rect->GetWorldCorners();
    engine::Vec2 topLeft{corners[1].x, corners[1].y};
    engine::Vec2 bottomRight{corners[3].x, corners[3].y};
    auto m = MarginsOf(topLeft, bottomRight, engine::ui::Screen::Size());
    view->SetMargins(m.left, m.top, m.right, m.bottom, false);
}
