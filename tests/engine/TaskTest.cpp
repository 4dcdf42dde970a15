/*
 * Steps engine frames by hand to check how coroutine tasks start, wait, fail, are cancelled and
 * are destroyed. A task runs inside the call that creates it up to its first real wait, and its
 * frame and time waits then move on as the test steps frames, 60 to the second. Bodies mostly
 * report through locals captured by reference, so those locals have to outlive the task. The last
 * two tests build an engine of their own, because they are about what happens to a task when the
 * engine goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScope.h"
#include "engine/tasks/WhenAll.h"
#include "support/EngineFixture.h"

using namespace engine;
using tn_test::Go;

namespace {

class TaskTest : public tn_test::EngineTest {};

// Sits as a local in a coroutine body and sets the flag when that body's locals are destroyed,
// whether by finishing or by being dropped while suspended. The bool must outlive the coroutine.
// Build it in place, since a copy would set the flag as well when it died.
struct ScopeFlag {
    bool* closed;
    ~ScopeFlag() { *closed = true; }
};

Task<int> AnswerAfterFrames(int frames)
{
    co_await DelayFrame(frames);
    co_return 42;
}

Task<void> Throwing()
{
    // Waits first, so that the exception is raised on a later resume and not inside the call that
    // creates the task.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

}  // namespace

TEST_F(TaskTest, RunsToItsFirstSuspensionWhenCalled)
{
    std::vector<std::string> trace;
    // The closure is kept in a named local because the coroutine reads its captures through it
    // after every resume; a temporary closure would be gone by then.
    auto body = [&]() -> Task<void> {
        trace.push_back("started");
        co_await NextFrame();
        trace.push_back("resumed");
    };
    auto task = body();
    EXPECT_EQ(trace, std::vector<std::string>{"started"});
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "resumed"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(TaskTest, AwaitingAnotherTaskReturnsItsValue)
{
    int result = 0;
    auto outer = [&]() -> Task<void> { result = co_await AnswerAfterFrames(3); };
    auto task = outer();
    Frames(2);
    EXPECT_EQ(result, 0);
    // The third frame finishes the inner task and carries its value on to the outer one, with no
    // extra frame for the hand-over.
    Frames(1);
    EXPECT_EQ(result, 42);
}

TEST_F(TaskTest, ExceptionTravelsThroughCoAwait)
{
    std::string caught;
    auto outer = [&]() -> Task<void> {
        try {
            co_await Throwing();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    auto task = outer();
    Frames(1);
    EXPECT_EQ(caught, "boom");
}

// WhenReady only signals completion. The exception stays stored in the task and comes out when
// Result() is called.
TEST_F(TaskTest, WhenReadyDoesNotThrowAndExposesTheFailure)
{
    auto failing = Throwing();
    bool ready = false;
    auto waiter = tn_test::Go([&]() -> Task<void> {
        co_await failing.WhenReady();
        ready = true;
    });
    Frames(1);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

// The error is thrown at the co_await itself, where the body can catch it, so no frame has to be
// stepped.
TEST_F(TaskTest, AwaitingAnEmptyTaskIsAClearError)
{
    Task<int> empty;
    bool threw = false;
    auto t = tn_test::Go([&]() -> Task<void> {
        try {
            co_await empty;
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    EXPECT_TRUE(threw);
}

TEST_F(TaskTest, ForgottenTaskLogsWhatEscapes)
{
    Throwing().Forget();
    Frames(1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "boom"));
}

// Reset() destroys the suspended coroutine, which runs the destructors of its locals and takes its
// wait out of the scheduler. The 10 second delay is about 600 frames, so it can't have ended by
// itself.
TEST_F(TaskTest, DestroyingATaskReleasesItsScopesAndItsWait)
{
    bool closed = false;
    auto body = [&]() -> Task<void> {
        ScopeFlag flag{&closed};
        co_await Delay(10'000);
    };
    auto task = body();
    Frames(1);
    EXPECT_FALSE(closed);
    task.Reset();
    EXPECT_TRUE(closed);
    EXPECT_EQ(Eng().GetScheduler().PendingCount(), 0u);
    Frames(2);  // the released wait must not resume anything
}

TEST_F(TaskTest, ATaskResumedInAFrameMayDestroyOtherWaitsOfThatFrame)
{
    // b waits further on in the same walk; c registers and is destroyed during it.
    int resumedAfterDestroy = 0;
    // Declared ahead of the first body, which captures both by reference. That body starts first
    // and is expected to resume first, while the other task's wait is still due in the same frame.
    Task<void> b, c;
    auto a = Go([&]() -> Task<void> {
        co_await NextFrame();
        b.Reset();
        c = Go([&]() -> Task<void> {
            co_await NextFrame();
            ++resumedAfterDestroy;
        });
        c.Reset();
        co_await NextFrame();
    });
    b = Go([&]() -> Task<void> {
        co_await NextFrame();
        ++resumedAfterDestroy;
    });
    Frames(1);
    EXPECT_EQ(Eng().GetScheduler().PendingCount(), 1u);  // a's second wait
    Frames(2);
    EXPECT_EQ(resumedAfterDestroy, 0);
    EXPECT_TRUE(a.IsDone());
    EXPECT_EQ(Eng().GetScheduler().PendingCount(), 0u);
}

// The inner task is a temporary of the co_await expression and so lives in the outer coroutine's
// frame; destroying that frame destroys the inner task with it.
TEST_F(TaskTest, DestroyingTheOuterTaskCancelsTheChainItAwaits)
{
    bool innerClosed = false;
    auto inner = [&]() -> Task<void> {
        ScopeFlag flag{&innerClosed};
        co_await Delay(10'000);
    };
    auto outer = tn_test::Go([&]() -> Task<void> { co_await inner(); });
    Frames(1);
    outer.Reset();
    EXPECT_TRUE(innerClosed);
}

// Cancelling resumes the body with an exception instead of destroying it. The body catches it here
// and runs to its end, so the task counts as done.
TEST_F(TaskTest, CancellationTokenEndsAWaitWithOperationCanceled)
{
    CancellationSource source;
    bool canceled = false, closed = false;
    auto t = tn_test::Go([&]() -> Task<void> {
        ScopeFlag flag{&closed};
        try {
            co_await Delay(10'000, source.Token());
        } catch (const OperationCanceled&) {
            canceled = true;
        }
    });
    Frames(3);
    source.Cancel();
    Frames(1);
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(t.IsDone());
}

TEST_F(TaskTest, DelayKindsUnderTimeScaleZero)
{
    Eng().GetTime().SetTimeScale(0);
    bool scaled = false, unscaled = false, realtime = false;
    auto a = tn_test::Go([&]() -> Task<void> { co_await Delay(100); scaled = true; });
    auto b = tn_test::Go([&]() -> Task<void> { co_await Delay(100, DelayType::Unscaled); unscaled = true; });
    auto c = tn_test::Go([&]() -> Task<void> { co_await Delay(100, DelayType::Realtime); realtime = true; });
    Frames(7);  // 116 ms of frames
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    EXPECT_TRUE(realtime);
    Eng().GetTime().SetTimeScale(1);
    // Scaled time starts counting only now: 5 frames are 83 ms, and the sixth reaches 100 ms.
    Frames(5);
    EXPECT_FALSE(scaled);
    Frames(1);
    EXPECT_TRUE(scaled);
}

// 11 frames are 183 ms and 12 are exactly 200 ms, so a time sum that fell slightly short would
// show up as a thirteenth frame.
TEST_F(TaskTest, DelayOf200MillisecondsAt60FramesTakes12Frames)
{
    bool done = false;
    auto t = tn_test::Go([&]() -> Task<void> { co_await Delay(200); done = true; });
    Frames(11);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, WaitUntilAndWaitWhile)
{
    int value = 0;
    bool until = false, whileDone = false;
    auto a = tn_test::Go([&]() -> Task<void> { co_await WaitUntil([&] { return value >= 2; }); until = true; });
    auto b = tn_test::Go([&]() -> Task<void> { co_await WaitWhile([&] { return value < 3; }); whileDone = true; });
    // 2 satisfies the first predicate (2 >= 2) but keeps the second one waiting (2 < 3).
    value = 2;
    Frames(1);
    EXPECT_TRUE(until);
    EXPECT_FALSE(whileDone);
    value = 3;
    Frames(1);
    EXPECT_TRUE(whileDone);
}

TEST_F(TaskTest, WaitUntilThatAlreadyHoldsDoesNotSuspend)
{
    bool done = false;
    auto t = tn_test::Go([&]() -> Task<void> { co_await WaitUntil([] { return true; }); done = true; });
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, BoundedWaitSaysWhetherItsPredicateHeldOrItsBoundPassed)
{
    Eng().GetTime().SetTimeScale(0);  // unscaled and real time go on, scaled time stands
    bool ready = false;
    // -1 means still waiting; afterwards the wait's bool is stored, 1 when the predicate ended it
    // and 0 when the time ran out.
    int held = -1, unscaled = -1, scaled = -1, zero = -1;
    auto a = Go([&]() -> Task<void> { held = co_await WaitUntil([&] { return ready; }, {1, DelayType::Unscaled, "held"}); });
    auto b = Go([&]() -> Task<void> { unscaled = co_await WaitUntil([] { return false; }, {0.5, DelayType::Unscaled, "the fade"}); });
    auto c = Go([&]() -> Task<void> { scaled = co_await WaitWhile([] { return true; }, {0.5, DelayType::Scaled, "scaled"}); });
    auto d = Go([&]() -> Task<void> { zero = co_await WaitUntil([] { return false; }, {0, DelayType::Realtime, "zero"}); });
    EXPECT_EQ(zero, 0);  // no time at all: tested once, without suspending
    ready = true;
    Frames(1);
    EXPECT_EQ(held, 1);
    // 29 frames so far, 483 ms of the 0.5 s bound. The next two take it past 30 frames, while the
    // scaled bound stands still at time scale 0.
    Frames(28);
    EXPECT_EQ(unscaled, -1);
    Frames(2);
    EXPECT_EQ(unscaled, 0);
    EXPECT_EQ(scaled, -1);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "the fade: gave up waiting after 0.5 s"));
    EXPECT_FALSE(log_.Contains(LogLevel::Warning, "held"));
    Eng().GetTime().SetTimeScale(1);
    Frames(31);
    EXPECT_EQ(scaled, 0);
}

// Cancellation is not reported as giving up: the wait throws, and no warning with its name is
// logged.
TEST_F(TaskTest, BoundedWaitEndsWithOperationCanceledWhenItsTokenIsCancelled)
{
    CancellationSource source;
    bool canceled = false;
    auto t = Go([&]() -> Task<void> {
        try {
            co_await WaitUntil([] { return false; }, {10, DelayType::Unscaled, "never"}, source.Token());
        } catch (const OperationCanceled&) {
            canceled = true;
        }
    });
    Frames(2);
    source.Cancel();
    Frames(1);
    EXPECT_TRUE(canceled);
    EXPECT_FALSE(log_.Contains(LogLevel::Warning, "never"));
}

TEST_F(TaskTest, EndOfFrameResumesInTheSameFrame)
{
    int64_t frameSeen = -1;
    auto t = tn_test::Go([&]() -> Task<void> {
        co_await NextFrame();
        // Read after the first wait, so that both counts are taken inside one stepped frame and
        // their difference is 0.
        auto frame = Eng().GetTime().FrameCount();
        co_await EndOfFrame();
        frameSeen = Eng().GetTime().FrameCount() - frame;
    });
    Frames(1);
    EXPECT_EQ(frameSeen, 0);
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailure)
{
    std::vector<Task<int>> tasks;
    tasks.push_back(AnswerAfterFrames(1));
    tasks.push_back(AnswerAfterFrames(3));
    auto all = WhenAll(std::move(tasks));
    Frames(2);
    EXPECT_FALSE(all.IsDone());
    Frames(1);
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.Result(), (std::vector<int>{42, 42}));

    // The first task fails in frame 1 and the second needs 2 frames; the failure is held back
    // until both have ended.
    auto failing = WhenAll(Throwing(), tn_test::Go([&]() -> Task<void> { co_await DelayFrame(2); }));
    Frames(1);
    EXPECT_FALSE(failing.IsDone());  // waits for the slower one
    Frames(1);
    EXPECT_TRUE(failing.IsFaulted());
}

TEST_F(TaskTest, WhenAnyReturnsTheFirstAndTheLoserKeepsRunning)
{
    bool loserFinished = false;
    auto loser = [&]() -> Task<void> {
        co_await DelayFrame(5);
        loserFinished = true;
    };
    std::vector<Task<void>> tasks;
    tasks.push_back(loser());
    tasks.push_back(tn_test::Go([]() -> Task<void> { co_await DelayFrame(2); }));
    auto any = WhenAny(std::move(tasks));
    Frames(2);
    ASSERT_TRUE(any.IsDone());
    // The result is the zero-based index of the task that finished first.
    EXPECT_EQ(any.Result(), 1u);
    // Dropping the finished combined task must not take the loser with it, which still needs 3 of
    // its 5 frames.
    any.Reset();
    Frames(3);
    EXPECT_TRUE(loserFinished);
}

// Both waiters resume inside TrySetResult, without a frame being stepped. A second result is
// refused and the first one stays.
TEST_F(TaskTest, CompletionSourceResumesEveryWaiter)
{
    CompletionSource<int> source;
    int a = 0, b = 0;
    auto t1 = tn_test::Go([&]() -> Task<void> { a = co_await source; });
    auto t2 = tn_test::Go([&]() -> Task<void> { b = co_await source.Wait(); });
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
}

TEST_F(TaskTest, TaskScopeCancelsItsTasksAndLogsFailures)
{
    bool closed = false;
    {
        TaskScope scope;
        scope.Spawn(tn_test::Go([&]() -> Task<void> {
            ScopeFlag flag{&closed};
            co_await Delay(10'000);
        }));
        scope.Spawn(Throwing());
        Frames(1);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "boom"));
        // The failed task has been logged and no longer counts; the delayed one is left for the
        // scope's destructor to end.
        EXPECT_EQ(scope.RunningCount(), 1u);
    }
    EXPECT_TRUE(closed);
}

TEST(TaskShutdown, AForgottenTaskStillWaitingIsDestroyedWithTheEngine)
{
    bool closed = false;
    {
        Engine engine;
        // The flag goes in as a parameter, which is copied into the coroutine, because this
        // temporary closure dies with the statement and a capture would dangle.
        [](bool* flag) -> Task<void> {
            ScopeFlag scope{flag};
            co_await WaitUntil([] { return false; });
        }(&closed).Forget();
        engine.StepFrames(2);
        EXPECT_FALSE(closed);
    }
    EXPECT_TRUE(closed);
}

TEST(TaskShutdown, ATaskThatOutlivesItsEngineCanStillBeDestroyed)
{
    // Declared outside the block so that the engine is destroyed first, with the task still
    // suspended.
    Task<void> task;
    {
        Engine engine;
        task = []() -> Task<void> { co_await Delay(10'000); }();
        engine.StepFrames(1);
    }
    task.Reset();  // its wait went with the engine's scheduler
}
