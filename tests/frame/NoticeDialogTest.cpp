/*
 * Builds a notice window by hand around a web view, an animator and one close button, then drives
 * it through Open, a tap or Close, and a second Open. Each test polls with RunUntil, because the
 * view appears only after the window's opening animation has run. The checks cover when the view
 * is visible, which address it loads and how its margins are worked out from its rectangle.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "frame/NoticeDialog.h"

using namespace tn_test;

namespace {

class NoticeDialogTest : public DialogTest {
protected:
    // Fills in the button list, the web view and the animator before switching the root object
    // off, so each test receives a hidden but fully wired window and its own Open call is what
    // first shows it.
    NoticeDialog* MakeNotice()
    {
        engine::BuildScope build(Eng());
        auto* screen = engine::ui::CreateRootCanvas(TestScene(), "Screen", 0);
        auto* rect = engine::ui::CreateUiObject(*screen->Owner(), "NoticeDialog");
        rect->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
        rect->Owner()->AddComponent<engine::ui::Image>();
        auto* dialog = rect->Owner()->AddComponent<NoticeDialog>();
        auto* close = engine::ui::CreateButton(*rect->Owner(), "Close");
        auto* closeRect = close->GetComponent<engine::ui::RectTransform>();
        closeRect->SetAnchoredPosition({0, -300});
        closeRect->SetSizeDelta({200, 100});
        dialog->buttons.emplace_back(close->Owner()->AddComponent<NoticeDialogButton>());
        auto* page = engine::ui::CreateUiObject(*rect->Owner(), "Page");
        page->SetAnchors({0, 0.5f}, {1, 1});
        dialog->webView = engine::Ref<engine::WebView>(page->Owner()->AddComponent<engine::WebView>());
        dialog->windowAnimator = engine::Ref<engine::Animator>(AddInteriorWindowAnimator(*rect->Owner()));
        rect->Owner()->SetActive(false);
        return dialog;
    }
    // Counts only the Enter and Exit states as movement; a window resting in another state reads
    // as not animating.
    bool Animating(NoticeDialog& d)
    {
        auto info = d.windowAnimator->GetCurrentAnimatorStateInfo();
        return info.IsName("Enter") || info.IsName("Exit");
    }
};

}  // namespace

TEST_F(NoticeDialogTest, WebViewShowsOnlyWhileTheWindowIsOpen)
{
    auto* dialog = MakeNotice();
    auto* view = dialog->webView.Get();
    Frames(1);
    dialog->Open("https://notice.example.test/news");
    bool visibleWhileAnimating = false;
    ASSERT_TRUE(RunUntil([&] {
        // The flag is sampled on each poll and never cleared, so a single frame with the view
        // visible during Enter, or during Exit in the second wait, fails the check at the end.
        if (Animating(*dialog) && view->IsVisible()) visibleWhileAnimating = true;
        return view->IsVisible();
    }));
    EXPECT_EQ(view->Url(), "https://notice.example.test/news");
    EXPECT_TRUE(view->IsInitialized());  // when the window first woke
    EXPECT_FALSE(view->IsTransparent());
    Frames(20);
    Tap(dialog->Buttons()[0]->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
    ASSERT_TRUE(RunUntil([&] {
        if (Animating(*dialog) && view->IsVisible()) visibleWhileAnimating = true;
        return dialog->IsClosed();
    }));
    EXPECT_FALSE(visibleWhileAnimating);
    EXPECT_FALSE(view->IsVisible());
}

TEST_F(NoticeDialogTest, AnAddressThatIsNotHttpOpensTheWindowWithoutLoading)
{
    auto* dialog = MakeNotice();
    Frames(1);
    dialog->Open("javascript:alert(1)");
    ASSERT_TRUE(RunUntil([&] { return dialog->webView->IsVisible(); }));
    EXPECT_TRUE(dialog->webView->LoadedUrls().empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "お知らせ"));
}

TEST_F(NoticeDialogTest, MarginsFollowTheWindowRectangleOnEveryOpening)
{
    const engine::Vec2 screen{1080, 1920};
    // The arguments are the top left and bottom right corners with y growing upwards. Here they
    // are (100, 1720) and (980, 150) on a 1080 by 1920 screen: left 100, top 1920 - 1720 = 200,
    // right 1080 - 980 = 100, bottom 150.
    auto m = NoticeDialog::MarginsOf({100, screen.y - 200}, {screen.x - 100, 150}, screen);
    EXPECT_EQ(m, (engine::WebView::Margins{100, 200, 100, 150, false}));
    auto halves = NoticeDialog::MarginsOf({100.5f, 1000}, {979.5f, 2.5f}, screen);
    EXPECT_EQ(halves.left, 100);   // 100.5 to the even neighbour
    EXPECT_EQ(halves.bottom, 2);   // 2.5 likewise

    auto* dialog = MakeNotice();
    Frames(1);
    dialog->Open("https://a.test/");
    ASSERT_TRUE(RunUntil([&] { return dialog->webView->IsVisible(); }));
    auto first = dialog->webView->GetMargins();
    auto page = dialog->webView->GetComponent<engine::ui::RectTransform>()->WorldRect();
    EXPECT_EQ(first.left, static_cast<int>(std::nearbyint(page.x)));
    EXPECT_EQ(first.bottom, static_cast<int>(std::nearbyint(page.y)));
    dialog->Close();
    ASSERT_TRUE(RunUntil([&] { return dialog->IsClosed(); }));
    // The left anchor moves from 0.1 to 0.2 while the window is closed. The page spans the
    // window's full width, so its left margin must grow, which it does only if the second opening
    // works the margins out again.
    dialog->Owner()->GetComponent<engine::ui::RectTransform>()->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    dialog->Open("https://a.test/");
    ASSERT_TRUE(RunUntil([&] { return dialog->webView->IsVisible(); }));
    EXPECT_GT(dialog->webView->GetMargins().left, first.left);
}
