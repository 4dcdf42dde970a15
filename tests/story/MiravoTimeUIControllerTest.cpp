// The event-story countdown: its text, when it may start the event story,
// and where each answer of the decision request leads.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/CommonOKDialog.h"
#include "frame/ModalLayer.h"
#include "server/Network.h"
#include "server/Server.h"
#include "story/AdvSceneController.h"
#include "story/MiravoTimeUIController.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenPlayer.h"
#include "ui/MenuRoot.h"

using TN::Network::SceneResultCode;
using Decision = TN::Network::StoryEventDecisionResponseBody;

namespace {

// Waits a frame before it returns, so the countdown has to go through a suspended request instead
// of getting its answer within the same call. The response is taken by value and so lives in the
// coroutine across that wait.
engine::Task<std::optional<Decision>> Answer(std::optional<Decision> response)
{
    co_await engine::NextFrame();
    co_return response;
}

// Fills just the result code and the story id; other fields keep their defaults. An id of 0 stands
// for an answer that names no story.
std::optional<Decision> Reply(SceneResultCode code, int newStoryId)
{
    Decision d;
    d.sceneCode = code;
    d.param.newStoryId = newStoryId;
    return d;
}

// An empty scene argument set before a decision case runs. If it can still be read afterwards, the
// countdown neither replaced nor cleared it.
struct Marker : SceneArgumentRecord<Marker> {};

class MiravoTimeTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        Boot(false);
        MakeCountdown();
    }
    void MakeCountdown()
    {
        // The same instant goes into now_ and into the server clock, paired with the current
        // realtime. DeliverIn counts from now_, so a delivery of N seconds is N seconds away at
        // set-up and shrinks as frames run.
        now_ = *engine::DateTime::FromParts(2026, 12, 27, 10, 0, 0);
        TN::Network::Server::SetLastResponse(now_, Eng().GetTime().RealtimeSinceStartup());
        auto* object = NewObject("MiravoTime");
        text_ = object->AddComponent<engine::ui::Text>();
        countdown_ = object->AddComponent<MiravoTimeUIController>();
        countdown_->miravoTimeText = engine::Ref<engine::ui::Text>(text_);
        // The lambda reads reply_ when it is called, not when it is set, so a test can change the
        // answer after set-up. calls_ counts how often the countdown asked.
        countdown_->decisionRequest = [this] {
            ++calls_;
            return Answer(reply_);
        };
        Frames(1);
    }
    // The request as the server client makes it when a reply is lost: its
    // error window, then, on "リトライ", the reply.
    engine::Task<std::optional<Decision>> FailOnceThenAnswer()
    {
        // An answer other than Retry ends as Failed with story 0. A test that reaches the story
        // with id 7 therefore proves that the tap arrived at the retry button.
        auto choice = co_await Network::OpenErrorWindow(Network::WindowButtons::CancelRetry, Network::ErrorTitle,
                                                        Network::Error_0000);
        if (choice != SystemWindowDialogResult::Retry) co_return Reply(SceneResultCode::Failed, 0);
        co_return reply_;
    }
    // The cases that stay home, or the one leading to the title given by its index.
    void RunDecisionCases(bool toTitle, int titleCase = 0);
    // Delivery `seconds` after the server time of the set-up.
    void DeliverIn(double seconds) { countdown_->SetTimeToDelivery(now_.AddSeconds(seconds).ToString()); }

    engine::DateTime now_;
    engine::ui::Text* text_ = nullptr;
    MiravoTimeUIController* countdown_ = nullptr;
    std::optional<Decision> reply_ = Reply(SceneResultCode::Success, 7);
    int calls_ = 0;
};

}  // namespace

TEST(MiravoTimeText, RemainTimeString)
{
    // Fractions are cut off, not rounded, and the range is held between 00:00:00 and 99:59:59. For
    // example 36 * 3600 + 5 * 60 + 7 = 129907 seconds reads 36:05:07, while 100 hours and 1000
    // hours both stop at the upper bound.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {100 * 3600.0, "99:59:59"},
        {1000 * 3600.0, "99:59:59"},
        {99 * 3600.0 + 59 * 60 + 59.5, "99:59:59"},
        {36 * 3600.0 + 5 * 60 + 7, "36:05:07"},
        {0.5, "00:00:00"},
        {1.0, "00:00:01"},
        {0, "00:00:00"},
        {-42, "00:00:00"},
    };
    for (auto& c : cases) EXPECT_EQ(MiravoTimeUIController::GetRemainTimeString(c.seconds), c.text) << c.seconds;
}

TEST_F(MiravoTimeTest, HiddenUntilADeliveryTimeIsSetAndCountsDown)
{
    EXPECT_FALSE(countdown_->Owner()->IsActiveSelf());
    countdown_->SetTimeToDelivery("");
    EXPECT_FALSE(countdown_->Owner()->IsActiveSelf());
    countdown_->SetTimeToDelivery("not a time");
    EXPECT_FALSE(countdown_->Owner()->IsActiveSelf());
    EXPECT_FALSE(countdown_->StartTime().has_value());

    // 7265.5 seconds are 2 hours, 1 minute and 5.5 seconds. The check below leaves out the last
    // digit because the time spent on frames may change it.
    DeliverIn(2 * 3600 + 65.5);
    EXPECT_TRUE(countdown_->Owner()->IsActiveSelf());
    Frames(1);
    EXPECT_EQ(text_->GetText().substr(0, 7), "02:01:0");
}

TEST_F(MiravoTimeTest, StartsTheStoryOnlyOnceDueAndTheHomeScreenIsIdle)
{
    AddScene("Story");
    AddGroup("Adv", {"Story"});
    auto* menu = Hub().MenuLayerRoot();
    ASSERT_NE(menu, nullptr);
    // After one second the delivery is half a second overdue, so the missing permission to leave
    // the home screen is what keeps the request back.
    DeliverIn(0.5);
    Eng().RunFor(1.0);
    EXPECT_EQ(text_->GetText(), "00:00:00");
    EXPECT_EQ(calls_, 0) << "the home start sequence is not over";

    // No frame runs between this call and the opening of the menu. With one in between, the due
    // countdown would meet an idle screen and send its request.
    countdown_->SetEnableTransition(true);
    menu->SetMenuEnable(true);
    Frames(10);
    EXPECT_EQ(calls_, 0) << "the menu is open";
    menu->SetMenuEnable(false);

    // A window on the menu layer's modal layer holds it back too.
    auto* holder = NewObject("Windows");
    auto* windowObject = holder->CreateChild("Window");
    auto* window = windowObject->AddComponent<CommonOKDialog>();
    window->Open();
    ASSERT_TRUE(RunUntil([&] { return menu->ModalLayer()->IsAnyShowDialog() && window->Owner()->IsActiveSelf(); }));
    Frames(10);
    EXPECT_EQ(calls_, 0) << "a dialog is shown";
    // The decision's first reply is lost: the server client's error window
    // comes up while the countdown holds its touch block, and takes the
    // player's tap on "リトライ" all the same.
    countdown_->decisionRequest = [this] {
        // The request is swapped while the dialog still blocks the countdown. Closing the dialog
        // first could let the old, immediate answer be used.
        ++calls_;
        return FailOnceThenAnswer();
    };
    window->Cancel();
    ASSERT_TRUE(RunUntil([&] { return calls_ > 0; }));
    // The countdown switches itself off when it asks, which keeps a due delivery from sending
    // another request on the following frames.
    EXPECT_FALSE(countdown_->IsEnabled());
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.WaitUntilTappable("リトライ")) << player.Describe();
    EXPECT_EQ(Hub().TouchBlockCount(), 1) << "the decision runs under a touch block";
    ASSERT_TRUE(player.Tap("リトライ")) << player.Describe();

    ASSERT_TRUE(RunUntil([&] { return Hub().TouchBlockCount() == 0; }));
    auto* arg = Hub().SceneArgumentAs<AdvSceneController::SceneArgument>();
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->storyType, TN::Data::StoryType::Event);
    EXPECT_EQ(arg->id, 7);
    // It hands the player to the story scene (whose load takes the countdown away).
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Adv"; }));
    EXPECT_EQ(calls_, 1);
}

// titleCase counts the title rows alone, because the index goes up only when a row has passed the
// first comparison. With (true, 1), "no response" takes index 0 and is skipped, "back to the
// title" takes index 1 and runs, and the two home rows drop out on their flag.
void MiravoTimeTest::RunDecisionCases(bool toTitle, int titleCase)
{
    int titleIndex = 0;
    struct Case {
        const char* what;
        std::optional<Decision> reply;
        bool toTitle;
    } all[] = {
        {"no response", std::nullopt, true},
        {"back to the title", Reply(SceneResultCode::ReturnToTitle, 7), true},
        {"failed", Reply(SceneResultCode::Failed, 7), false},
        {"no story named", Reply(SceneResultCode::Success, 0), false},
    };
    for (auto& c : all) {
        if (c.toTitle != toTitle || (toTitle && titleIndex++ != titleCase)) continue;
        SCOPED_TRACE(c.what);
        Hub().SetSceneArgument(Marker{});
        reply_ = c.reply;
        calls_ = 0;
        // The case before left the countdown disabled, so it is switched on again before the next
        // delivery, which lies one second in the past and is due at once.
        countdown_->SetEnabled(true);
        countdown_->SetEnableTransition(true);
        DeliverIn(-1);
        // The touch block count is also 0 before the request starts, so the call count has to be
        // part of the condition.
        ASSERT_TRUE(RunUntil([&] { return calls_ > 0 && Hub().TouchBlockCount() == 0; }));
        EXPECT_FALSE(countdown_->IsEnabled());
        EXPECT_EQ(text_->GetText(), "00:00:00");
        if (c.toTitle) {
            EXPECT_EQ(Hub().SceneArgument(), nullptr) << "ReturnToTitle clears the argument";
            // The title load may still be running or already be over at this point, and either
            // state counts as being sent to the title.
            EXPECT_TRUE(Loader().LoadingName() == "Logo" || Loader().CurrentGroupName() == "Logo");
            return;  // the title load takes the countdown's scene away
        } else {
            Frames(5);
            EXPECT_EQ(calls_, 1) << "no retry in the same visit";
            EXPECT_NE(Hub().SceneArgumentAs<Marker>(), nullptr) << "the player stays on the home screen";
        }
    }
}

TEST_F(MiravoTimeTest, FailedOrNoStoryKeepsThePlayerOnTheHomeScreen) { RunDecisionCases(false); }

TEST_F(MiravoTimeTest, NoResponseGoesBackToTheTitle) { RunDecisionCases(true, 0); }

TEST_F(MiravoTimeTest, ReturnToTitleAnswerGoesBackToTheTitle) { RunDecisionCases(true, 1); }
