// The follower count with its gain and its exact-count pop-up, and the
// fan-rank-up window.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/ModalLayer.h"
#include "home/HomeAnimations.h"
#include "savedata/UserData.h"
#include "shop/FanrankUpDialog.h"
#include "shop/FollowerUIController.h"
#include "engine/ui/PointerEventTrigger.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"

namespace {

// The exact count's pop as the home screen ships it, or one whose opening
// never reaches "Loop" (an animation that does not end as its code expects).
std::shared_ptr<const engine::AnimatorController> PopController(bool reachesLoop = true)
{
    if (reachesLoop) return Interior::FollowerPopAnimation();
    // The shipped controller is const, so the transition is cut from a copy.
    auto broken = std::make_shared<engine::AnimatorController>(*Interior::FollowerPopAnimation());
    auto& transitions = broken->layers.front().transitions;
    // Only the step from "Enter" to "Loop" goes. The pop still starts, then waits for a state that
    // does not come.
    std::erase_if(transitions, [](const engine::AnimatorTransition& t) { return t.from == "Enter" && t.to == "Loop"; });
    return broken;
}

// Builds the controller from bare engine objects, with the shipped animations but without booting
// the game.
class FollowerTest : public tn_test::EngineTest {
protected:
    FollowerUIController* MakeFollower(bool reachesLoop = true)
    {
        auto* object = NewObject("Follower");
        // Sits on the same object as the controller, whose tap entry it holds, and is kept so that
        // tests can tap it and count its entries.
        trigger_ = object->AddComponent<engine::ui::PointerEventTrigger>();
        auto text = [&](const char* name) {
            return engine::Ref<engine::ui::Text>(object->CreateChild(name)->AddComponent<engine::ui::Text>());
        };
        auto animator = [&](const char* name, std::shared_ptr<const engine::AnimatorController> controller) {
            auto* a = object->CreateChild(name)->AddComponent<engine::Animator>();
            a->SetController(std::move(controller));
            return engine::Ref<engine::Animator>(a);
        };
        auto* c = object->AddComponent<FollowerUIController>();
        c->followerNum = text("FollowerNum");
        c->fluctValueText = text("FluctValue");
        c->exactNumText = text("ExactNum");
        c->fluctAnimator = animator("Fluct", Interior::FollowerFluctAnimation());
        c->exactNumPopAnimator = animator("ExactPop", PopController(reachesLoop));
        // The references are all set before this first frame, so the controller starts with them
        // in place.
        Frames(1);
        return c;
    }
    // Calls the click handler directly, so no screen position or hit test is involved.
    void Tap() { trigger_->OnPointerClick(engine::ui::PointerEventData{}); }
    std::string PopState(FollowerUIController* c)
    {
        return c->exactNumPopAnimator->GetCurrentAnimatorStateInfo().name;
    }
    double Now() { return Eng().GetTime().UnscaledTimeSinceStart(); }

    engine::ui::PointerEventTrigger* trigger_ = nullptr;
};

}  // namespace

TEST(FollowerText, ShortForm)
{
    // From 100000 on, one decimal is kept and the rest is cut, not rounded: 123456 is 123.456k and
    // shows "123.4k", and 999999 stays "999.9k" where rounding would give "1000.0k". The pairs
    // 99999 / 100000 and 999999 / 1000000 sit on either side of a change of form.
    struct Case {
        int followers;
        const char* text;
    } cases[] = {
        {0, "0"},           {12345, "12345"},     {99999, "99999"},      {100000, "100.0k"},
        {123456, "123.4k"}, {999999, "999.9k"},   {1000000, "1.0M"},     {1299999, "1.2M"},
        {98765432, "98.7M"},
    };
    for (auto& c : cases) EXPECT_EQ(FollowerUIController::FollowersToString(c.followers), c.text) << c.followers;
}

TEST_F(FollowerTest, SetFollowerShowsTheCountAndPlaysTheGainOrLoss)
{
    // A gain is written without a plus sign, while a loss keeps its minus.
    struct Case {
        int follower, diff;
        const char* shortText;
        const char* exact;
        const char* gainText;  // nullptr: untouched
        const char* state;     // of the gain animator afterwards
    } cases[] = {
        {12345, 0, "12345", "12345", nullptr, "Idle"},
        {123456, 0, "123.4k", "123456", nullptr, "Idle"},
        {100, 5, "100", "100", "5", "Increase"},
        {100, -3, "100", "100", "-3", "Decrease"},
    };
    for (auto& c : cases) {
        // Packs both inputs into one number: 100 with -3 traces as 9997.
        SCOPED_TRACE(c.follower * 100 + c.diff);
        auto* f = MakeFollower();
        // A marker text, so a difference of zero can be seen to leave the label alone.
        f->fluctValueText->SetText("before");
        f->SetFollower(c.follower, c.diff);
        EXPECT_EQ(f->followerNum->GetText(), c.shortText);
        EXPECT_EQ(f->exactNumText->GetText(), c.exact);
        EXPECT_EQ(f->fluctValueText->GetText(), c.gainText ? c.gainText : "before");
        // The animator changes state as frames run, so its state is read only after two of them.
        Frames(2);
        EXPECT_EQ(f->fluctAnimator->GetCurrentAnimatorStateInfo().name, c.state);
    }
}

TEST_F(FollowerTest, TapPopsTheExactCountAndASecondTapStartsItOver)
{
    auto* f = MakeFollower();
    Tap();
    ASSERT_TRUE(RunUntil([&] { return PopState(f) == "Loop"; }));
    // Uses up 2 of the 5 seconds. Had the second tap not restarted the count, the pop would end
    // about 2 seconds too early for the check below.
    Eng().RunFor(2.0);
    double second = Now();
    Tap();
    Frames(2);
    EXPECT_EQ(PopState(f), "Enter") << "started over from Reset";
    ASSERT_TRUE(RunUntil([&] { return !f->IsPopRunning(); }, 1000));
    // 5 s up plus coming in and going out, counted from the second tap.
    auto* pop = f->exactNumPopAnimator.Get();
    // The lengths are read from the animator, so retiming the clips does not break the test. The
    // lookup takes the hash of the full path with its layer, unlike the short names PopState
    // returns.
    double inAndOut = AnimatorStateSeconds(*pop, engine::Animator::StringToHash("Base Layer.Enter")) +
                      AnimatorStateSeconds(*pop, engine::Animator::StringToHash("Base Layer.Exit"));
    EXPECT_NEAR(Now() - second, 5 + inAndOut, 0.1);
    EXPECT_EQ(PopState(f), "Reset");
}

TEST_F(FollowerTest, PopWhoseAnimatorNeverLoopsEndsWithinItsBound)
{
    auto* f = MakeFollower(false);
    Tap();
    // The limit only keeps the test from running on; the pop has to finish by itself before it is
    // spent.
    ASSERT_TRUE(RunUntil([&] { return !f->IsPopRunning(); }, 60 * 20));
    // The warning names the state that was missed, which shows that the pop ended by giving up on
    // "Loop" and not in the usual way.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "\"Loop\""));
}

TEST_F(FollowerTest, DestroyedControllerLeavesNoTapEntry)
{
    auto* f = MakeFollower();
    // One entry to begin with, so that the zero below proves a removal.
    EXPECT_EQ(trigger_->EntryCount(), 1u);
    Tap();
    // The pop is still running when its controller goes, which covers the unfinished animation as
    // well as the tap entry.
    Frames(10);
    // Only the component is destroyed. The object and its trigger live on and can still be tapped.
    engine::Destroy(f);
    Frames(1);
    EXPECT_EQ(trigger_->EntryCount(), 0u);
    Tap();  // nothing listens any more
    // Gives whatever is left of the interrupted pop time to come due without its controller.
    Frames(600);
}

namespace {

// Uses the game fixture because the dialog takes the rank from the user data held by the Hub.
class FanrankUpTest : public tn_test::GameTest {
protected:
    void SetUp() override { Boot(false); }
};

}  // namespace

TEST_F(FanrankUpTest, ShowsTheRankStoredWhenItOpens)
{
    auto* holder = NewObject("Home");
    auto* object = holder->CreateChild("FanrankUpDialog");
    // Starts hidden, because the wait below takes the object becoming active as the sign that the
    // window has opened.
    object->SetActive(false);
    auto* dialog = object->AddComponent<FanrankUpDialog>();
    dialog->fanrankNumText =
        engine::Ref<engine::ui::Text>(object->CreateChild("FanrankNum")->AddComponent<engine::ui::Text>());
    // An older rank, which would be shown if the dialog read it at the call to Open and not when
    // the window appears.
    Hub().UserData()->Info.fanrank = 3;
    dialog->Open();
    Hub().UserData()->Info.fanrank = 12;  // the home answer lands before the window opens
    ASSERT_TRUE(RunUntil([&] { return object->IsActiveSelf(); }));
    EXPECT_EQ(dialog->fanrankNumText->GetText(), "12");
    dialog->Cancel();
    // Closing also takes time, so the test waits for it and does not end with the dialog half
    // closed.
    ASSERT_TRUE(RunUntil([&] { return dialog->IsClosed(); }));
}
