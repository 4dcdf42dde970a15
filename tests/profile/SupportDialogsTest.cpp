/*
 * Drives the support dialogs through the real UI layer with simulated taps, then checks the
 * inquiry mail link and the URL opener. Each dialog test follows one path: build a window, push
 * it, wait until input is possible, tap, wait for the result, and pop it before the next push. The
 * mail tests load settings, compose a message and read back the link recorded by the URL opener.
 * The mail address, application version and list of opened links are static, so they outlive a
 * test and have to be reset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <type_traits>

#include "DialogFixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"
#include "profile/SupportDialogs.h"
#include "support/TempDir.h"

using namespace tn_test;

namespace {

class SupportDialogsTest : public DialogTest {
protected:
    // Runs after every test of the fixture, also after one that stopped at a failed ASSERT, so a
    // version or mail address set by one test does not reach the next.
    ~SupportDialogsTest() override
    {
        engine::UrlOpener::Reset();
        InquiryEmail::SetMailAddress("");
        engine::Application::Reset();
    }

    // A window with `count` buttons in a column, wired by `wire`.
    template <typename W>
    W* Make(int count, const std::function<void(W&, std::vector<engine::ui::Button*>&)>& wire)
    {
        // The scope stays open until Make returns, so the components added below and the
        // references set by wire all fall inside it.
        engine::BuildScope build(Eng());
        auto* rect = engine::ui::CreateUiObject(*TestScene().CreateObject("Windows"), "Window");
        // The anchors leave a tenth of the parent free on each side. The tests that tap the
        // background need a spot the window does not cover.
        rect->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        rect->Owner()->AddComponent<engine::ui::Image>();
        auto* window = rect->Owner()->AddComponent<W>();
        auto* animation = rect->Owner()->AddComponent<CommonWindowAnimation>();
        window->windowAnimation = engine::Ref<CommonWindowAnimation>(animation);
        std::vector<engine::ui::Button*> buttons;
        // Centres are 160 apart and each button is 120 high, which leaves a gap of 40, so a tap on
        // one centre cannot hit a neighbour. Button 0 sits at y = 600 and button 6 at 600 - 960 =
        // -360.
        for (int i = 0; i < count; ++i) {
            auto* b = engine::ui::CreateButton(*rect->Owner(), "Button" + std::to_string(i));
            auto* r = b->GetComponent<engine::ui::RectTransform>();
            r->SetAnchoredPosition({0, 600.0f - 160.0f * static_cast<float>(i)});
            r->SetSizeDelta({400, 120});
            buttons.push_back(b);
        }
        // Called once all the buttons exist, so wire can index up to count - 1. The vector is
        // local to Make, so a test that taps later has to copy it inside wire.
        wire(*window, buttons);
        return window;
    }
    // Reads the rectangle at the moment of the call, so it gives the place of the button as laid
    // out then. The button has to be alive still.
    engine::Vec2 At(engine::ui::Button* b) { return b->GetComponent<engine::ui::RectTransform>()->WorldRect().Center(); }
};

}  // namespace

TEST_F(SupportDialogsTest, SupportMenuReportsEachButtonAndItsIndex)
{
    std::vector<engine::ui::Button*> buttons;
    auto* window = Make<SupportWindow>(7, [&](SupportWindow& w, std::vector<engine::ui::Button*>& b) {
        buttons = b;
        w.deleteCacheButton = engine::Ref<engine::ui::Button>(b[0]);
        w.takeOverButton = engine::Ref<engine::ui::Button>(b[1]);
        w.contactUsButton = engine::Ref<engine::ui::Button>(b[2]);
        w.termsOfServiceButton = engine::Ref<engine::ui::Button>(b[3]);
        w.privacyPolicyButton = engine::Ref<engine::ui::Button>(b[4]);
        w.licenseButton = engine::Ref<engine::ui::Button>(b[5]);
        w.cancelButton = engine::Ref<engine::ui::Button>(b[6]);
        // Needed by the last part of this test, where a tap beside the window has to report
        // Cancel.
        w.SetCancelOnTouchBackground(true);
    });
    using R = SupportWindow::DialogResult;
    const R expected[] = {R::DeleteCache, R::TakeOver, R::ContactUs, R::TermsOfService, R::PrivacyPolicy, R::License, R::Cancel};
    // The number i does three jobs: it picks the button, the expected result and the expected
    // Index. The wiring above and the expected array therefore have to keep the same order.
    for (int i = 0; i < 7; ++i) {
        auto result = Layer().PushWithWaitResult<R>(window);
        // Pushing takes some frames. The tap waits until the layer holds the window and Blocked()
        // has turned false, since an earlier tap might not reach the button.
        ASSERT_TRUE(RunUntil([&] { return Layer().Contains(window) && !Blocked(); }));
        Tap(At(buttons[i]));
        ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
        EXPECT_EQ(result.Result(), expected[i]);
        EXPECT_EQ(window->Index(), i);
        // One window object serves all rounds, so it has to be off the layer before it is pushed
        // again.
        auto pop = Layer().Pop(*window);
        ASSERT_TRUE(RunUntil([&] { return pop.IsDone(); }));
    }
    // Looks through the whole list of sounds, so it proves only that the sound was played at some
    // point, not by which tap.
    EXPECT_NE(std::find(SoundNames().begin(), SoundNames().end(), "button:no"), SoundNames().end());
    // The last round left Index at 6. ResetState has to bring it back to -1, the value that means
    // no button was pressed.
    window->ResetState();
    EXPECT_EQ(window->Index(), -1);
    auto result = Layer().PushWithWaitResult<R>(window);
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(window) && !Blocked(); }));
    Tap(kOutside);
    ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
    EXPECT_EQ(result.Result(), R::Cancel);
}

TEST_F(SupportDialogsTest, TermsOfServiceModes)
{
    using R = TermsOfServiceWindow::DialogResult;
    std::vector<engine::ui::Button*> b;
    // Every call overwrites b with the buttons of the newest window, so b[0] further down belongs
    // to the second window, not the first.
    auto make = [&] {
        return Make<TermsOfServiceWindow>(3, [&](TermsOfServiceWindow& w, std::vector<engine::ui::Button*>& buttons) {
            b = buttons;
            w.agreeButton = engine::Ref<engine::ui::Button>(buttons[0]);
            w.disagreeButton = engine::Ref<engine::ui::Button>(buttons[1]);
            w.closeButton = engine::Ref<engine::ui::Button>(buttons[2]);
        });
    };
    auto* first = make();
    first->SetMode(TermsOfServiceWindow::WindowMode::FirstTime);
    // Make created the object as "Window", so this name comes from the window's own code.
    EXPECT_EQ(first->Owner()->Name(), "TermsOfServiceWindow");
    EXPECT_FALSE(first->CloseButton()->Owner()->IsActiveSelf());
    auto agreed = Layer().PushWithWaitResult<R>(first);
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(first) && !Blocked(); }));
    Tap(kOutside);  // the background does nothing the first time
    // A result would arrive some frames after the tap. Without this wait the check below could
    // pass just because it ran too early.
    Frames(5);
    EXPECT_FALSE(agreed.IsDone());
    Tap(At(b[0]));
    ASSERT_TRUE(RunUntil([&] { return agreed.IsDone(); }));
    EXPECT_EQ(agreed.Result(), R::Agree);
    EXPECT_EQ(first->Index(), 0);
    auto pop = Layer().Pop(*first);
    ASSERT_TRUE(RunUntil([&] { return pop.IsDone(); }));

    auto* normal = make();
    normal->SetMode(TermsOfServiceWindow::WindowMode::Normal);
    // The normal mode hides the agree button, while the first-time mode above hides the close
    // button.
    EXPECT_FALSE(b[0]->Owner()->IsActiveSelf());
    auto closed = Layer().PushWithWaitResult<R>(normal);
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(normal) && !Blocked(); }));
    Tap(kOutside);
    ASSERT_TRUE(RunUntil([&] { return closed.IsDone(); }));
    EXPECT_EQ(closed.Result(), R::Cancel);
}

// Every button of the three windows: the number it writes into Index, the
// result it reports and the button sound it plays, tapped where it is drawn.
TEST_F(SupportDialogsTest, EveryButtonReportsItsNumberItsResultAndItsSound)
{
    // Index and result are separate numberings: the agree button of the terms window writes index
    // 0 but reports result 3. The result is kept as an int so that one table type serves the
    // different DialogResult enums.
    struct Press {
        int button;  // of the window's buttons in the order Make lays them out
        int index;
        int result;
        const char* sound;
    };
    // Generic over the window type, from which it takes the DialogResult to wait for. The buttons
    // are passed by value, so refilling b for a later window does not disturb a run.
    auto run = [&](auto* window, std::vector<engine::ui::Button*> buttons, std::vector<Press> presses) {
        using R = typename std::remove_pointer_t<decltype(window)>::DialogResult;
        for (const auto& p : presses) {
            // All rows share the checks below, so the trace is what tells which window and button
            // a failure belongs to.
            SCOPED_TRACE(window->Owner()->Name() + " button " + std::to_string(p.button));
            auto result = Layer().PushWithWaitResult<R>(window);
            // A failed ASSERT leaves only this lambda, not the test: the remaining rows and the
            // Destroy below are skipped, and the next window is still built.
            ASSERT_TRUE(RunUntil([&] { return Layer().Contains(window) && !Blocked(); }));
            Tap(At(buttons[static_cast<size_t>(p.button)]));
            ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
            EXPECT_EQ(static_cast<int>(result.Result()), p.result);
            EXPECT_EQ(window->Index(), p.index);
            // Guards the back() below, which is undefined on an empty list.
            ASSERT_FALSE(SoundNames().empty());
            EXPECT_EQ(SoundNames().back(), p.sound);
            auto pop = Layer().Pop(*window);
            ASSERT_TRUE(RunUntil([&] { return pop.IsDone(); }));
        }
        // The window and its button pointers must not be used after this.
        engine::Destroy(window->Owner());  // out of the way of the next window's buttons
        Frames(1);
    };
    std::vector<engine::ui::Button*> b;
    auto* support = Make<SupportWindow>(7, [&](SupportWindow& w, std::vector<engine::ui::Button*>& made) {
        b = made;
        w.deleteCacheButton = engine::Ref<engine::ui::Button>(made[0]);
        w.takeOverButton = engine::Ref<engine::ui::Button>(made[1]);
        w.contactUsButton = engine::Ref<engine::ui::Button>(made[2]);
        w.termsOfServiceButton = engine::Ref<engine::ui::Button>(made[3]);
        w.privacyPolicyButton = engine::Ref<engine::ui::Button>(made[4]);
        w.licenseButton = engine::Ref<engine::ui::Button>(made[5]);
        w.cancelButton = engine::Ref<engine::ui::Button>(made[6]);
    });
    // Here the result is the index plus one: 0 gives 1, 5 gives 6 and 6 gives 7. Cancel is the row
    // with the "no" sound.
    run(support, b, {{0, 0, 1, "button:push"}, {5, 5, 6, "button:push"}, {6, 6, 7, "button:no"}});

    // Agree, disagree, close: numbers 0, 1, 2; the close button shows in the normal mode only.
    auto terms = [&](TermsOfServiceWindow::WindowMode mode) {
        auto* w = Make<TermsOfServiceWindow>(3, [&](TermsOfServiceWindow& t, std::vector<engine::ui::Button*>& made) {
            b = made;
            t.agreeButton = engine::Ref<engine::ui::Button>(made[0]);
            t.disagreeButton = engine::Ref<engine::ui::Button>(made[1]);
            t.closeButton = engine::Ref<engine::ui::Button>(made[2]);
        });
        // The mode decides which buttons are active, so it is set before the window is pushed and
        // tapped.
        w->SetMode(mode);
        return w;
    };
    auto* firstTime = terms(TermsOfServiceWindow::WindowMode::FirstTime);
    // The results run against the indices in this window: agree 0 gives 3, disagree 1 gives 2, and
    // close 2, tapped in the normal mode below, gives 1.
    run(firstTime, b, {{0, 0, 3, "button:yes"}, {1, 1, 2, "button:no"}});
    auto* normal = terms(TermsOfServiceWindow::WindowMode::Normal);
    run(normal, b, {{2, 2, 1, "button:no"}});

    auto* privacy = Make<PrivacyPolicyConfirmationWindow>(3, [&](PrivacyPolicyConfirmationWindow& w, std::vector<engine::ui::Button*>& made) {
        b = made;
        w.privacyPolicyButton = engine::Ref<engine::ui::Button>(made[0]);
        w.agreeButton = engine::Ref<engine::ui::Button>(made[1]);
        w.disagreeButton = engine::Ref<engine::ui::Button>(made[2]);
    });
    run(privacy, b, {{0, 0, 1, "button:push"}, {1, 1, 2, "button:yes"}, {2, 2, 3, "button:no"}});
}

TEST_F(SupportDialogsTest, ContactMailGoesToTheShippedAddressWithTheFactsOfThisDevice)
{
    ASSERT_TRUE(InquiryEmail::LoadSettings(TN_BINARY_DIR "/content/settings/support.json"));
    EXPECT_EQ(InquiryEmail::MAIL_ADDRESS(), "support@tonarra.example.test");
    // Has to come before MailBody and OpenMailer, which write the version into the text.
    engine::Application::SetVersion("2.3.4");
    const std::string expectedBody = "■お問い合わせ内容：\n\n\n\n\n\n"
                                     "---（件名と以下の内容は変更せずにお送りください）---\n"
                                     "Version  : 2.3.4\n"
                                     "PlayerID : a b&c?d\ne\n"
                                     "Device   : " + engine::Application::DeviceModel() + "\n"
                                     "OS       : " + engine::Application::OperatingSystem() + "\n"
                                     "Language : " + engine::Application::SystemLanguage() + "\n";
    // The player ID holds a space, an ampersand, a question mark and a line break, characters that
    // would upset a link. The body keeps them as they are; escaping happens only when the link is
    // made.
    EXPECT_EQ(InquiryEmail::MailBody("a b&c?d\ne"), expectedBody);

    InquiryEmail::OpenMailer("a b&c?d\ne");
    // Stops the test if the list is empty, as the next line reads its first entry.
    ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
    const auto& link = engine::UrlOpener::Opened()[0];
    const std::string head = "mailto:support@tonarra.example.test?subject=";
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    ASSERT_EQ(link.rfind(head, 0), 0u) << link;
    auto query = link.substr(head.size());
    auto subject = query.substr(0, query.find("&body="));
    // The separator is 6 characters long. Its first occurrence is the real one, because an
    // ampersand inside the subject or body appears as %26.
    auto encodedBody = query.substr(query.find("&body=") + 6);
    // Every byte outside the unreserved set is escaped, so the link keeps its shape.
    EXPECT_EQ(subject, InquiryEmail::Escape("【Tonarra OFFICIAL FANCLUB】お問い合わせ"));
    EXPECT_EQ(encodedBody, InquiryEmail::Escape(expectedBody));
    // The check above runs Escape on both sides and would miss an error in Escape itself, so this
    // one compares with a literal.
    EXPECT_NE(encodedBody.find("a%20b%26c%3Fd%0Ae"), std::string::npos);
    EXPECT_EQ(InquiryEmail::Escape("~-._Az09"), "~-._Az09");
    // Escaping works on UTF-8 bytes, not characters: this one letter takes three bytes and so
    // three escapes.
    EXPECT_EQ(InquiryEmail::Escape("お"), "%E3%81%8A");
}

TEST_F(SupportDialogsTest, WithoutAnAddressNoMailIsOpened)
{
    tn_test::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // LoadSettings reads it.
    std::ofstream(dir.Path() / "support.json") << R"({"contactMailAddress": ""})";
    EXPECT_FALSE(InquiryEmail::LoadSettings(dir.Path() / "support.json"));
    EXPECT_FALSE(InquiryEmail::LoadSettings(dir.Path() / "missing.json"));
    // With no address set, OpenMailer leaves the opener alone and logs an error instead of
    // building a link without a recipient.
    InquiryEmail::OpenMailer("1234");
    EXPECT_TRUE(engine::UrlOpener::Opened().empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "問い合わせ先"));
}

TEST(UrlOpener, OpensOnlyWebAndMailAddresses)
{
    engine::LogCapture log;
    // The last row has an accepted scheme but ends in a line break and is refused, so the scheme
    // alone does not decide.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://a.test/privacy", true}, {"mailto:x@a.test", true}, {"http://a.test/", true},
                 {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"", false}, {"https://a.test/\r\n", false}};
    for (auto c : cases) EXPECT_EQ(engine::UrlOpener::Open(c.url), c.opens) << c.url;
    // Only accepted links are recorded, 3 of the 7. The count relies on the list being empty at
    // the start.
    EXPECT_EQ(engine::UrlOpener::Opened().size(), 3u);
    // This test has no fixture whose destructor would clear the list.
    engine::UrlOpener::Reset();
}
