/*
 * Exercises the scroll, button and interior windows, the OK dialog, the dialog button and the
 * dialog services without the hub. Some tests push a window onto the fixture's modal layer, step
 * frames until it is there with no touch block open, tap, and compare results, events and sounds;
 * others call the component directly. The wait before a tap is essential, since an open touch
 * block swallows input. Interior windows also travel between their screen and the layer, so the
 * tests check where they end up.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/ui/ScrollRect.h"
#include "frame/ButtonWindow.h"
#include "frame/CommonOKDialog.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"
#include "frame/ScrollWindow.h"

using namespace tn_test;

namespace {

class TestButton : public DialogButton<int> {};
class TestInteriorWindow : public InteriorWindowBase<TestButton> {};

enum class TestWindowResult { None = 0, Yes = 1, No = 2, Later = 3, Cancel = 4 };

class TestButtonWindow : public ButtonWindow<TestWindowResult> {
public:
    TestButtonWindow() { openWaitMs = kStillWaitMs; }

    engine::Ref<engine::ui::Button> yes, no, later;
    TestWindowResult YesResult = TestWindowResult::Yes;

protected:
    // The position in this list is what Index() reports after a press: yes 0, no 1, later 2. The
    // third entry carries no sound, so its press records none.
    std::vector<WindowButton> Buttons() override
    {
        return {{yes.Get(), YesResult, Sound::Yes}, {no.Get(), TestWindowResult::No, Sound::No},
                {later.Get(), TestWindowResult::Later, std::nullopt}};
    }
};

class DialogWindowsTest : public DialogTest {
protected:
    DialogWindowsTest() : screen_(engine::ui::CreateRootCanvas(TestScene(), "Screen", 0)) {}

    // A screen's own window with three buttons side by side, lying inactive in the screen's layout.
    TestInteriorWindow* MakeInteriorWindow(bool animated, bool cancelOnBackground)
    {
        // The window's buttons, animator and scroll rect are all assigned before this scope ends,
        // and the object is switched off last, so the window starts complete but inactive.
        engine::BuildScope build(Eng());
        auto* layout = engine::ui::CreateStretchedUiObject(*screen_->Owner(), "Layout");
        auto* rect = engine::ui::CreateUiObject(*layout->Owner(), "Window");
        rect->SetAnchors({0.1f, 0.3f}, {0.9f, 0.7f});
        rect->Owner()->AddComponent<engine::ui::Image>();
        auto* window = rect->Owner()->AddComponent<TestInteriorWindow>();
        window->SetCancelOnTouchBackground(cancelOnBackground);
        // x runs -250, 0, 250 with a width of 200, leaving 50 units between neighbours, so a tap
        // on one centre cannot land on another button.
        for (int i = 0; i < 3; ++i) {
            auto* control = engine::ui::CreateButton(*rect->Owner(), "Button" + std::to_string(i + 1));
            auto* r = control->GetComponent<engine::ui::RectTransform>();
            r->SetAnchoredPosition({-250.0f + 250.0f * static_cast<float>(i), -200});
            r->SetSizeDelta({200, 100});
            auto* button = control->Owner()->AddComponent<TestButton>();  // takes the object's own control
            // Results are 1 to 3, which leaves 0 free for "no button" in the event strings.
            button->result = i + 1;
            window->buttons.emplace_back(button);
        }
        if (animated) window->windowAnimator = engine::Ref<engine::Animator>(AddInteriorWindowAnimator(*rect->Owner()));
        auto* scroll = engine::ui::CreateUiObject(*rect->Owner(), "Scroll");
        scroll->SetSizeDelta({400, 200});
        auto* scrollRect = scroll->Owner()->AddComponent<engine::ui::ScrollRect>();
        auto* content = engine::ui::CreateUiObject(*scroll->Owner(), "Content");
        content->SetSizeDelta({400, 800});
        scrollRect->SetContent(content);
        window->scrollRect = engine::Ref<engine::ui::ScrollRect>(scrollRect);
        rect->Owner()->SetActive(false);
        return window;
    }

    // Gives the centre in world space as it is now. Call it once the window is open: opening moves
    // the window out of its screen's layout into the layer, so a point taken earlier may be stale.
    engine::Vec2 ButtonPoint(TestInteriorWindow& w, int index)
    {
        return w.Buttons()[index]->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    }
    // Both halves are needed: the layer contains the window while it is still opening, and the
    // touch block is lifted only after the push's final wait. A tap before that is swallowed.
    bool Open(TestInteriorWindow& w) { return Layer().Contains(&w) && !Blocked(); }

    engine::ui::Canvas* screen_;
};

}  // namespace

TEST_F(DialogWindowsTest, ResultWaitsAndButtonBasics)
{
    auto* window = MakeWindow({.animated = false});
    window->Decide(TestResult::Ok);
    auto ready = window->WaitResult();
    EXPECT_TRUE(ready.IsDone());  // a result already set ends the wait at its first test
    EXPECT_EQ(ready.Result(), TestResult::Ok);

    window->ResetState();
    auto waiting = window->WaitResult();
    window->Decide(TestResult::None);  // a handler that sets None does not end it
    Frames(3);
    EXPECT_FALSE(waiting.IsDone());
    window->Decide(TestResult::Cancel);
    Frames(1);
    ASSERT_TRUE(waiting.IsDone());
    EXPECT_EQ(waiting.Result(), TestResult::Cancel);

    // A dialog button without a control takes its object's; its destruction leaves the control unwired.
    auto* control = engine::ui::CreateButton(*NewObject("Holder"), "Yes");
    auto* button = control->Owner()->AddComponent<DialogButton<CommonYesNoDialogResult>>();
    button->result = CommonYesNoDialogResult::No;
    EXPECT_EQ(button->ButtonUI(), control);
    // A listener that the dialog button did not add. The count of 0 below shows that destroying
    // the button clears the control completely, unlike ButtonWindow, which removes only its own
    // listener.
    control->OnClick().Add([] {});
    engine::Destroy(button);
    Frames(1);
    EXPECT_EQ(control->OnClick().Count(), 0u);
}

TEST_F(DialogWindowsTest, WindowAnimationWithoutAnimatorPlaysItsSoundAndEndsAtOnce)
{
    auto* animation = NewObject("Window")->AddComponent<CommonWindowAnimation>();
    auto open = animation->Open(CommonWindowAnimation::WindowMode::Error);
    EXPECT_TRUE(open.IsDone());
    auto close = animation->Close();
    EXPECT_TRUE(close.IsDone());
    auto normal = animation->Open();
    EXPECT_TRUE(normal.IsDone());
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"error", "close", "open"}));
    EXPECT_EQ(maxBlocks_, 1);  // held within each call
    EXPECT_FALSE(Blocked());
}

TEST_F(DialogWindowsTest, ScrollWindowEndsByItsCloseButtonOrTheBackgroundWhereAllowed)
{
    // Both passes end with the same result, Cancel, because the close button is given that value
    // too. The index and the sounds tell them apart: the button gives 0 and "button:no", the
    // background -1 and no button sound.
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "close button" : "background");
        sounds_.clear();
        auto* object = engine::ui::CreateUiObject(*TestScene().CreateObject("Windows"), "Licences");
        ScrollWindow* window = nullptr;
        {
            engine::BuildScope build(Eng());
            object->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
            object->Owner()->AddComponent<engine::ui::Image>();
            auto* close = engine::ui::CreateButton(*object->Owner(), "Close");
            window = object->Owner()->AddComponent<ScrollWindow>();
            window->windowAnimation =
                engine::Ref<CommonWindowAnimation>(object->Owner()->AddComponent<CommonWindowAnimation>());
            window->closeButton = engine::Ref<engine::ui::Button>(close);
            window->CloseButtonResult = ScrollWindow::DialogResult::Cancel;
            window->SetCancelOnTouchBackground(true);
        }
        auto result = Layer().PushWithWaitClose(window);
        ASSERT_TRUE(RunUntil([&] { return Layer().Contains(window) && !Blocked(); }));
        Tap(byButton ? engine::Vec2{540, 960} : kOutside);
        EXPECT_EQ(window->Index(), byButton ? 0 : -1);
        ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
        EXPECT_EQ(result.Result(), ScrollWindow::DialogResult::Cancel);
        EXPECT_EQ(SoundNames(), byButton ? (std::vector<std::string>{"open", "button:no", "close"})
                                         : (std::vector<std::string>{"open", "close"}));
        // The pop only detaches the window and leaves it to its creator, so each pass destroys its
        // own.
        engine::Destroy(object->Owner());
    }
}

TEST_F(DialogWindowsTest, ButtonWindowTakesIndexResultAndSoundOfThePressedButton)
{
    auto* holder = NewObject("Buttons");  // outlives the window
    auto* yes = engine::ui::CreateButton(*holder, "Yes");
    auto* no = engine::ui::CreateButton(*holder, "No");
    auto* later = engine::ui::CreateButton(*holder, "Later");
    TestButtonWindow* window = nullptr;
    {
        engine::BuildScope build(Eng());
        window = NewObject("Window")->AddComponent<TestButtonWindow>();
        window->yes = engine::Ref<engine::ui::Button>(yes);
        window->no = engine::Ref<engine::ui::Button>(no);
        window->later = engine::Ref<engine::ui::Button>(later);
    }
    struct Case {
        engine::ui::Button* button;
        int index;
        TestWindowResult result;
        std::vector<std::string> sounds;
    };
    window->YesResult = TestWindowResult::Later;  // read at the press, not when wired
    // Yes and Later both give the result Later here, so only index and sound distinguish them: 0
    // with "button:yes" against 2 with silence. The clicks are invoked on the controls directly;
    // the window is never pushed onto a layer.
    for (const Case& c : {Case{yes, 0, TestWindowResult::Later, {"button:yes"}},
                          Case{no, 1, TestWindowResult::No, {"button:no"}}, Case{later, 2, TestWindowResult::Later, {}}}) {
        sounds_.clear();
        window->ResetState();
        c.button->OnClick().Invoke();
        EXPECT_EQ(window->Index(), c.index);
        EXPECT_EQ(window->Result(), c.result);
        EXPECT_EQ(SoundNames(), c.sounds);
    }
    // Cancelling sets the result but leaves the index of the last press, here 2 from Later, so an
    // index means something only together with a button's result.
    window->Cancel();
    EXPECT_EQ(window->Result(), TestWindowResult::Cancel);
    EXPECT_EQ(window->Index(), 2);

    auto open = window->OpenAsync();  // resets, then waits its 100 ms (no animation)
    EXPECT_EQ(window->Result(), TestWindowResult::None);
    EXPECT_EQ(window->Index(), -1);
    // At 60 frames a second five frames are about 83 ms, still short of the 100; the sixth reaches
    // it.
    Frames(5);
    EXPECT_FALSE(open.IsDone());
    Frames(1);
    EXPECT_TRUE(open.IsDone());

    no->OnClick().Add([] {});
    engine::Destroy(window->Owner());
    Frames(1);
    EXPECT_EQ(no->OnClick().Count(), 1u);  // only its own listener is gone
}

TEST_F(DialogWindowsTest, InteriorWindowReportsThePressedButtonAndPutsItselfBack)
{
    auto* window = MakeInteriorWindow(true, false);
    auto* layout = window->Owner()->Parent();
    std::vector<std::string> events;
    window->OnResultChanged.Add([&](TestButton* b) { events.push_back("result " + std::to_string(b->Result())); });
    window->OnWindowClosed.Add([&](TestButton* b) { events.push_back("closed " + std::to_string(b ? b->Result() : 0)); });
    window->scrollRect->SetVerticalNormalizedPosition(0);

    double start = Now();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return Open(*window); }));
    // Read from the animator, so the expected time follows the animation: 0.2 s before, the Enter
    // state, 0.2 s after, within two and a half frames.
    const double opening = AnimatorStateSeconds(*window->windowAnimator, engine::Animator::StringToHash("Base Layer.Enter"));
    EXPECT_NEAR(Now() - start, 0.2 + opening + 0.2, 2.5 / 60);
    EXPECT_TRUE(window->Owner()->IsActiveSelf());
    EXPECT_FALSE(window->IsClosed());
    EXPECT_FLOAT_EQ(window->scrollRect->VerticalNormalizedPosition(), 1);  // at the top when enabled

    Tap(ButtonPoint(*window, 1));
    ASSERT_TRUE(RunUntil([&] { return window->IsClosed(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"result 2", "closed 2"}));
    // The pop leaves a dialog without a parent; an interior window goes back to its layout,
    // inactive, ready to be opened again.
    EXPECT_EQ(window->Owner()->Parent(), layout);
    EXPECT_FALSE(window->Owner()->IsActiveSelf());
    EXPECT_FALSE(Layer().Contains(window));
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"open", "close"}));  // the buttons have no sounds
    EXPECT_FALSE(LayerShown(Layer()));

    // Opened again, cancelled from the background where allowed: only the closing, with no button.
    events.clear();
    window->SetCancelOnTouchBackground(true);
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return Open(*window); }));
    Tap(kOutside);
    ASSERT_TRUE(RunUntil([&] { return window->IsClosed(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"closed 0"}));
}

TEST_F(DialogWindowsTest, InteriorWindowWithoutAutoSequenceStaysUntilClosed)
{
    auto* window = MakeInteriorWindow(false, false);
    // With this off a press is only reported: the window stays on the layer until Close() is
    // called.
    window->IsAutoSequence = false;
    std::vector<std::string> events;
    window->OnResultChanged.Add([&](TestButton* b) { events.push_back("result " + std::to_string(b->Result())); });
    window->OnWindowClosed.Add([&](TestButton* b) { events.push_back("closed " + std::to_string(b ? b->Result() : 0)); });

    double start = Now();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return Open(*window); }));
    EXPECT_NEAR(Now() - start, 0.4, 2.5 / 60);  // no animator: shown at once
    Tap(ButtonPoint(*window, 2));
    // One second, well past the 0.4 s a pop without animation takes, so a window closing on its
    // own would show up here.
    Frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"result 3"}));
    EXPECT_TRUE(Layer().Contains(window));
    // The button pressed earlier is still remembered and is handed to the closed event, hence
    // "closed 3".
    window->Close();
    ASSERT_TRUE(RunUntil([&] { return window->IsClosed(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"result 3", "closed 3"}));
}

TEST_F(DialogWindowsTest, InteriorWindowsTakenAwayByCloseAllGoBackWhenTheirOpenerSaysSo)
{
    auto* plain = MakeInteriorWindow(false, false);
    plain->IsAutoSequence = false;
    std::vector<std::string> events;
    plain->OnWindowClosed.Add([&](TestButton* b) { events.push_back(b ? "button" : "none"); });
    plain->Open();
    ASSERT_TRUE(RunUntil([&] { return Open(*plain); }));

    // A plain OK dialog of the same screen above it.
    CommonOKDialog* ok = nullptr;
    {
        engine::BuildScope build(Eng());
        auto* rect = engine::ui::CreateUiObject(*screen_->Owner(), "Notice");
        rect->SetAnchors({0.2f, 0.4f}, {0.8f, 0.6f});
        rect->Owner()->AddComponent<engine::ui::Image>();
        ok = rect->Owner()->AddComponent<CommonOKDialog>();
        auto* control = engine::ui::CreateButton(*rect->Owner(), "OK");
        ok->buttons.emplace_back(control->Owner()->AddComponent<CommonOKDialogButton>());
        rect->Owner()->SetActive(false);
    }
    ok->Open();
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(ok) && !Blocked(); }));

    // Takes both windows off the layer but does not return them to their screen: the interior
    // window stays inactive and without a parent until Closed() is called on it.
    auto all = Layer().CloseAllAsync();
    ASSERT_TRUE(RunUntil([&] { return all.IsDone(); }));
    EXPECT_FALSE(plain->Owner()->IsActiveSelf());
    EXPECT_EQ(plain->Owner()->Parent(), nullptr);  // taken away, not put back
    // Closed() puts each window back under the parent it was opened from: Layout for the one, the
    // screen's canvas object for the other. It has to be called for each window separately.
    plain->Closed();
    ok->Closed();
    EXPECT_EQ(plain->Owner()->Parent()->Name(), "Layout");
    EXPECT_EQ(ok->Owner()->Parent(), screen_->Owner());
    EXPECT_TRUE(plain->IsClosed());
    EXPECT_EQ(events, (std::vector<std::string>{"none"}));

    // A window destroyed with its screen while it waits for a press takes its runs with it.
    plain->Open();
    ASSERT_TRUE(RunUntil([&] { return Open(*plain); }));
    // Destroyed while stacked and without a pop: the layer drops it, switches its canvas off and
    // leaves no touch block open, which would swallow later taps.
    engine::Destroy(plain->Owner());
    Frames(2);
    EXPECT_TRUE(Layer().Dialogs().empty());
    EXPECT_FALSE(LayerShown(Layer()));
    EXPECT_FALSE(Blocked());
}

TEST_F(DialogWindowsTest, DialogServicesWorkAloneUntilTheHubConnectsThem)
{
    // Drops the hooks the fixture installed. Without them there is no menu root, yet the services
    // still keep track of open touch-block scopes themselves.
    DialogServices::Reset();
    EXPECT_EQ(DialogServices::MenuLayerRoot(), nullptr);
    EXPECT_FALSE(DialogServices::IsEnableTouchBlock());
    {
        // Two scopes are open here. The move leaves both open, disposing the moved-from one
        // changes nothing, and the two Dispose() calls on the new owner together close one. The
        // outer scope therefore holds the block until the braces end. One close too many would
        // turn the last check inside the braces false.
        auto outer = DialogServices::OpenTouchBlock();
        auto inner = DialogServices::OpenTouchBlock();
        auto moved = std::move(inner);
        inner.Dispose();  // moved from: closes nothing
        EXPECT_TRUE(DialogServices::IsEnableTouchBlock());
        moved.Dispose();
        moved.Dispose();
        EXPECT_TRUE(DialogServices::IsEnableTouchBlock());
    }
    EXPECT_FALSE(DialogServices::IsEnableTouchBlock());

    // Installing some hooks keeps the others.
    int plays = 0;
    // Only the sound hook is set; the empty ones do not overwrite what is in place, so opening a
    // touch block still works.
    DialogServices::Hooks hooks;
    hooks.playWindowSound = [&](DialogServices::WindowSound) { ++plays; };
    DialogServices::Install(std::move(hooks));
    auto block = DialogServices::OpenTouchBlock();
    EXPECT_TRUE(DialogServices::IsEnableTouchBlock());
    DialogServices::PlayWindowSound(DialogServices::WindowSound::Open);
    EXPECT_EQ(plays, 1);
}
