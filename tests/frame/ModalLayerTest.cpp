#include <gtest/gtest.h>

#include "DialogFixture.h"

using namespace tn_test;
using engine::LogLevel;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTolerance = 2.5 * kFrame;  // the state waits see a change one frame late at most

class ModalLayerTest : public DialogTest {
protected:
    // Steps until the task is done, noting whether the touch block was held at every frame before.
    template <typename T>
    double RunHeld(engine::Task<T>& task, bool& heldThroughout)
    {
        heldThroughout = true;
        return TimeWhen([&] {
            if (!task.IsDone() && !Blocked()) heldThroughout = false;
            return task.IsDone();
        });
    }
};

}  // namespace

TEST_F(ModalLayerTest, PushAndPopWaitTheirIntervalsAroundTheAnimationUnderTheTouchBlock)
{
    auto* window = MakeWindow({.enterSeconds = 0.5, .exitSeconds = 0.25});
    double start = Now();
    auto push = Layer().Push(window);
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(LayerShown(Layer()));

    // 200 ms, then the layer comes on and the window opens with its sound.
    EXPECT_NEAR(TimeWhen([&] { return LayerShown(Layer()); }) - start, 0.2, kTolerance);
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"open"}));
    EXPECT_TRUE(Layer().Contains(window));
    bool held = false;
    EXPECT_NEAR(RunHeld(push, held) - start, 0.2 + 0.5 + 0.2, kTolerance);
    EXPECT_TRUE(held);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(ContentOrder(Layer()), (std::vector<std::string>{"Background", "Window"}));

    // Scaled time: nothing moves while the time scale is 0.
    Eng().GetTime().SetTimeScale(0);
    auto pop = Layer().Pop();
    Frames(60);
    EXPECT_EQ(sounds_.size(), 1u);
    EXPECT_TRUE(Blocked());
    Eng().GetTime().SetTimeScale(1);

    start = Now();
    EXPECT_NEAR(TimeWhen([&] { return sounds_.size() == 2; }) - start, 0.2, kTolerance);
    EXPECT_EQ(sounds_.back().sound, "close");
    EXPECT_TRUE(LayerShown(Layer()));  // on while the window closes
    EXPECT_NEAR(TimeWhen([&] { return !LayerShown(Layer()); }) - start, 0.2 + 0.25, kTolerance);
    EXPECT_NEAR(RunHeld(pop, held) - start, 0.2 + 0.25 + 0.2, kTolerance);
    EXPECT_TRUE(held);
    EXPECT_FALSE(Layer().Contains(window));
    EXPECT_EQ(window->Owner()->Parent(), nullptr);  // detached, left to its creator
    EXPECT_EQ(ContentOrder(Layer()), (std::vector<std::string>{"Background"}));

    // A pop on an empty stack waits before, switches off and ends without the second wait.
    start = Now();
    auto empty = Layer().Pop();
    EXPECT_NEAR(TimeWhen([&] { return empty.IsDone(); }) - start, 0.2, kTolerance);
}

TEST_F(ModalLayerTest, TheBackgroundLiesUnderTheTopDialogAndMovesDownWhenItIsPopped)
{
    auto* lower = MakeWindow({.name = "Lower", .cancelOnTouchBackground = true});
    auto* upper = MakeWindow({.name = "Upper", .anchorMin = {0.2f, 0.4f}, .anchorMax = {0.8f, 0.6f}});
    auto pushes = tn_test::Go([&]() -> engine::Task<void> {
        co_await Layer().Push(lower);
        co_await Layer().Push(upper);
    });
    ASSERT_TRUE(RunUntil([&] { return pushes.IsDone(); }));
    EXPECT_EQ(ContentOrder(Layer()), (std::vector<std::string>{"Lower", "Background", "Upper"}));
    EXPECT_FALSE(Layer().BackgroundButton()->Interactable());  // the upper window does not allow it

    // The lower window's OK button lies outside the upper window: under the background.
    engine::Vec2 lowerOk = OkPoint(*lower);
    Tap(lowerOk);
    Tap(kOutside);
    EXPECT_EQ(lower->Result(), TestResult::None);
    EXPECT_EQ(lower->cancels + upper->cancels, 0);

    lower->Decide(TestResult::Ok);  // decided while covered: reset when uncovered
    int resets = lower->resets;
    auto pop = Layer().Pop();
    ASSERT_TRUE(RunUntil([&] { return pop.IsDone(); }));
    EXPECT_EQ(ContentOrder(Layer()), (std::vector<std::string>{"Background", "Lower"}));
    EXPECT_EQ(lower->resets, resets + 1);
    EXPECT_EQ(lower->Result(), TestResult::None);
    EXPECT_TRUE(Layer().BackgroundButton()->Interactable());

    // Now a tap outside the window cancels it, once per tap; a tap on its panel does not.
    Tap({540, 1300});
    EXPECT_EQ(lower->cancels, 0);
    Tap(kOutside);
    Tap(kOutside);
    EXPECT_EQ(lower->cancels, 2);
    Tap(lowerOk);
    EXPECT_EQ(lower->Result(), TestResult::Ok);
}

TEST_F(ModalLayerTest, WaitResultLeavesTheDialogStackedWaitCloseTakesItAway)
{
    auto* kept = MakeWindow({.name = "Kept"});
    auto result = Layer().PushWithWaitResult(kept);
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(kept) && !Blocked(); }));
    Frames(30);
    EXPECT_FALSE(result.IsDone());
    Tap(OkPoint(*kept));
    ASSERT_TRUE(result.IsDone());
    EXPECT_EQ(result.Result(), TestResult::Ok);
    EXPECT_TRUE(Layer().Contains(kept));
    EXPECT_TRUE(LayerShown(Layer()));
    auto pop = Layer().Pop();
    ASSERT_TRUE(RunUntil([&] { return pop.IsDone(); }));

    auto* closed = MakeWindow({.name = "Closed"});
    auto closing = Layer().PushWithWaitClose(closed);
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(closed) && !Blocked(); }));
    Tap(OkPoint(*closed));
    EXPECT_FALSE(closing.IsDone());
    EXPECT_TRUE(Blocked());  // the pop holds it again
    bool held = false;
    RunHeld(closing, held);
    EXPECT_TRUE(held);
    EXPECT_EQ(closing.Result(), TestResult::Ok);  // read after the pop, which does not reset it
    EXPECT_FALSE(Layer().Contains(closed));
    EXPECT_FALSE(LayerShown(Layer()));
    EXPECT_EQ(SoundNames(), (std::vector<std::string>{"open", "close", "open", "close"}));
}

TEST_F(ModalLayerTest, ABackgroundTapCancelsOnlyWhereTheDialogAllowsIt)
{
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        auto* window = MakeWindow({.cancelOnTouchBackground = allowed});
        auto result = Layer().PushWithWaitClose(window);
        ASSERT_TRUE(RunUntil([&] { return Layer().Contains(window) && !Blocked(); }));
        Tap(kOutside);
        EXPECT_EQ(window->cancels, allowed ? 1 : 0);
        if (!allowed) {
            Frames(30);
            EXPECT_FALSE(result.IsDone());
            Tap(OkPoint(*window));
        }
        ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
        EXPECT_EQ(result.Result(), allowed ? TestResult::Cancel : TestResult::Ok);
    }
}

TEST_F(ModalLayerTest, CloseAllRunsTheClosingsTogetherAndEndsAfterTheSlowest)
{
    std::vector<TestWindow*> windows;
    for (double exit : {0.1, 0.6, 0.3})
        windows.push_back(MakeWindow({.name = "Exit " + std::to_string(exit), .exitSeconds = exit}));
    auto pushes = tn_test::Go([&]() -> engine::Task<void> {
        for (auto* w : windows) co_await Layer().Push(w);
    });
    ASSERT_TRUE(RunUntil([&] { return pushes.IsDone(); }));
    sounds_.clear();

    double start = Now();
    auto all = Layer().CloseAllAsync();
    double closing = TimeWhen([&] { return !sounds_.empty(); });
    EXPECT_NEAR(closing - start, 0.2, kTolerance);
    ASSERT_EQ(SoundNames(), (std::vector<std::string>{"close", "close", "close"}));
    for (auto& s : sounds_) EXPECT_EQ(s.time, closing);  // all three in the same frame
    double done = TimeWhen([&] { return all.IsDone(); });
    EXPECT_NEAR(done - start, 0.2 + 0.6 + 0.2, kTolerance);
    EXPECT_TRUE(Layer().Dialogs().empty());
    EXPECT_FALSE(LayerShown(Layer()));
    for (auto* w : windows) EXPECT_EQ(w->Owner()->Parent(), nullptr);

    // On an empty stack it only waits and switches the layer off.
    start = Now();
    auto again = Layer().CloseAllAsync();
    EXPECT_NEAR(TimeWhen([&] { return again.IsDone(); }) - start, 0.4, kTolerance);
}

TEST_F(ModalLayerTest, AnyShownDialogCountsOpenTouchBlocksToo)
{
    EXPECT_FALSE(Layer().IsAnyShowDialog());
    {
        auto block = DialogServices::OpenTouchBlock();
        EXPECT_TRUE(Layer().IsAnyShowDialog());
        block.Dispose();
        block.Dispose();  // closes once
        EXPECT_FALSE(Layer().IsAnyShowDialog());
    }
    auto* window = MakeWindow({.animated = false});
    auto push = Layer().Push(window, 0, 0);
    ASSERT_TRUE(push.IsDone());
    EXPECT_TRUE(Layer().IsAnyShowDialog());
    {
        // The block over everything swallows the tap meant for the window.
        auto block = DialogServices::OpenTouchBlock();
        Tap(OkPoint(*window));
        EXPECT_EQ(window->Result(), TestResult::None);
    }
    Tap(OkPoint(*window));
    EXPECT_EQ(window->Result(), TestResult::Ok);
    Layer().CloseAll();
    EXPECT_FALSE(Layer().IsAnyShowDialog());
    EXPECT_FALSE(LayerShown(Layer()));
}

TEST_F(ModalLayerTest, APopRemovesItsOwnDialogEvenWhenAnotherWasPushedAbove)
{
    auto* first = MakeWindow({.name = "First"});
    auto* second = MakeWindow({.name = "Second", .anchorMin = {0.2f, 0.4f}, .anchorMax = {0.8f, 0.6f}});
    auto result = Layer().PushWithWaitClose(first);
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(first) && !Blocked(); }));
    Tap(OkPoint(*first));
    // While the first window's pop waits, another screen pushes its own dialog at once.
    auto push = Layer().Push(second, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
    EXPECT_EQ(result.Result(), TestResult::Ok);
    EXPECT_FALSE(Layer().Contains(first));
    EXPECT_EQ(first->Owner()->Parent(), nullptr);
    ASSERT_EQ(Layer().Dialogs(), (std::vector<DialogBase*>{second}));
    EXPECT_EQ(ContentOrder(Layer()), (std::vector<std::string>{"Background", "Second"}));
    EXPECT_TRUE(LayerShown(Layer()));
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "not the top"));
    ASSERT_TRUE(RunUntil([&] { return push.IsDone(); }));
    Tap(OkPoint(*second));
    EXPECT_EQ(second->Result(), TestResult::Ok);  // still open and working
}

TEST_F(ModalLayerTest, ADestroyedDialogNeverStaysOnTheStack)
{
    auto* lower = MakeWindow({.name = "Lower", .cancelOnTouchBackground = true});
    auto* upper = MakeWindow({.name = "Upper"});
    auto pushes = tn_test::Go([&]() -> engine::Task<void> {
        co_await Layer().Push(lower);
        co_await Layer().Push(upper);
    });
    ASSERT_TRUE(RunUntil([&] { return pushes.IsDone(); }));

    // Its creator destroys the upper window while it is stacked.
    engine::Destroy(upper->Owner());
    Frames(1);
    EXPECT_EQ(Layer().Dialogs(), (std::vector<DialogBase*>{lower}));
    EXPECT_EQ(ContentOrder(Layer()), (std::vector<std::string>{"Background", "Lower"}));
    EXPECT_TRUE(Layer().BackgroundButton()->Interactable());
    Tap(kOutside);
    EXPECT_EQ(lower->cancels, 1);

    // A window destroyed while waited on ends the wait instead of leaving it hanging.
    lower->ResetState();
    auto wait = lower->WaitResult();
    engine::Destroy(lower->Owner());
    Frames(2);
    ASSERT_TRUE(wait.IsDone());
    EXPECT_THROW(wait.Result(), engine::OperationCanceled);
    EXPECT_TRUE(Layer().Dialogs().empty());
    EXPECT_FALSE(LayerShown(Layer()));
}

TEST_F(ModalLayerTest, AWindowWhoseAnimationNeverComesOpensAndClosesAfterTheBound)
{
    auto* window = MakeWindow();
    // An animator without the window states: the triggers lead nowhere.
    auto broken = std::make_shared<engine::AnimatorController>();
    broken->AddTrigger("Enter");
    broken->AddTrigger("Exit");
    broken->AddLayer("Base Layer").AddState("Idle", 1.0, true);
    window->windowAnimation->windowAnimator->SetController(broken);

    double start = Now();
    auto result = Layer().PushWithWaitClose(window);
    double opened = TimeWhen([&] { return Layer().Contains(window) && !Blocked(); }, 60 * 10);
    ASSERT_GT(opened, 0) << "the push still holds the touch block";
    EXPECT_NEAR(opened - start, 0.2 + engine::kStateWaitSeconds + 0.2, kTolerance);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "window 'Window' opening"));
    Tap(OkPoint(*window));
    ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }, 60 * 10));
    EXPECT_EQ(result.Result(), TestResult::Ok);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "window 'Window' closing"));
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(LayerShown(Layer()));
}
