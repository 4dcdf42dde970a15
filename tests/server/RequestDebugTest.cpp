/*
 * Exercises the request debug menu at two levels. The first tests assemble a small menu or a
 * single panel by hand and drive it with raw touches or direct calls, which lets them check the
 * hold timer and the request body exactly. The last test boots the game and goes through the menu
 * by tapping, so each button must also be drawn, active and uncovered. In both, queued input takes
 * effect only when frames run, so the checks come after Frames, RunFor or RunUntil.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/debug/DebugInputDate.h"
#include "server/debug/RequestDebug.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Screen.h"
#include "engine/scene/SceneManager.h"
#include "frame/debug/DebugMenu.h"
#include "frame/debug/DebugPanels.h"
#include "support/DeviceZone.h"
#include "support/EngineFixture.h"
#include "support/game/GameFixture.h"

namespace {

class RequestDebugTest : public tn_test::EngineTest {
protected:
    // Builds the least the manager needs: a trigger area, a selection with two buttons and a
    // content root with two panels. The four references are set before any frame runs, so the
    // manager's first update already finds them.
    RequestDebugManager* MakeMenu()
    {
        engine::BuildScope build(Eng());
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "RequestDebug", 2000);
        auto* trigger = engine::ui::CreateUiObject(*canvas->Owner(), "Trigger");
        // Anchors and pivot at zero put the area in the corner at the origin, 200 units wide and
        // high. The touch at (100, 100) falls inside it and the one at (800, 1500) outside.
        trigger->SetAnchors({0, 0}, {0, 0});
        trigger->SetPivot({0, 0});
        trigger->SetSizeDelta({200, 200});
        auto* menuRoot = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Menu")->Owner();
        auto* select = engine::ui::CreateUiObject(*menuRoot, "Select")->Owner();
        engine::ui::CreateButton(*select, "Panel0Button");
        engine::ui::CreateButton(*select, "Panel1Button");
        auto* content = engine::ui::CreateUiObject(*menuRoot, "Content")->Owner();
        // The panels stand in the same order as the buttons above; ActiveContent(1) is expected to
        // show the second one, Panel1.
        content->CreateChild("Panel0");
        content->CreateChild("Panel1");
        auto* manager = canvas->Owner()->AddComponent<RequestDebugManager>();
        manager->showInputRect = engine::Ref<engine::ui::RectTransform>(trigger);
        manager->debugMenuRoot = engine::Ref<engine::SceneObject>(menuRoot);
        manager->contentSelectRoot = engine::Ref<engine::SceneObject>(select);
        manager->contentRoot = engine::Ref<engine::SceneObject>(content);
        return manager;
    }
};

}  // namespace

TEST_F(RequestDebugTest, TwoFingersOneOnTheAreaHeldForASecondOpenTheMenu)
{
    auto* manager = MakeMenu();
    auto& input = Eng().GetInput();
    Frames(1);
    input.QueueTouchDown(0, {100, 100});  // one finger on the area
    // Longer than the second needed, to show that holding one finger does not open the menu
    // however long it lasts.
    Eng().RunFor(1.5);
    EXPECT_FALSE(manager->debugMenuRoot->IsActiveSelf());
    input.QueueTouchDown(1, {800, 1500});  // a second finger elsewhere
    Eng().RunFor(0.6);
    input.QueueTouchUp(1, {800, 1500});  // lifting restarts the second
    Frames(2);
    // The 0.6 seconds already held are lost: the timer is back at its full second and does not go
    // on from 0.4.
    EXPECT_FLOAT_EQ(manager->Timer(), 1.0f);
    input.QueueTouchDown(1, {800, 1500});
    // 0.9 seconds is still short of the new second, and the 0.2 below brings it to 1.1. Had the
    // earlier 0.6 counted, the menu would be open here already.
    Eng().RunFor(0.9);
    EXPECT_FALSE(manager->debugMenuRoot->IsActiveSelf());
    Eng().RunFor(0.2);
    EXPECT_TRUE(manager->debugMenuRoot->IsActiveSelf());

    // Selection and content take turns: showing a panel hides the selection, and DisableContent
    // brings it back.
    manager->ActiveContent(1);
    EXPECT_TRUE(manager->contentRoot->Find("Panel1")->IsActiveSelf());
    EXPECT_FALSE(manager->contentRoot->Find("Panel0")->IsActiveSelf());
    EXPECT_FALSE(manager->contentSelectRoot->IsActiveSelf());
    manager->DisableContent();
    EXPECT_TRUE(manager->contentSelectRoot->IsActiveSelf());
}

TEST_F(RequestDebugTest, PresentPanelFillsItsRequestAndSendsNothing)
{
    // Declared outside the block because the panel is used after the build scope has ended.
    PresentSendDebugController* panel = nullptr;
    {
        engine::BuildScope build(Eng());
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Panel", 0);
        auto* root = canvas->Owner();
        panel = root->AddComponent<PresentSendDebugController>();
        // Makes a named child of the root with an input field on it and returns the reference the
        // panel stores.
        auto field = [&](const char* name) {
            auto* f = engine::ui::CreateUiObject(*root, name)->Owner()->AddComponent<engine::ui::InputField>();
            return engine::Ref<engine::ui::InputField>(f);
        };
        panel->presentIdInput = field("PresentId");
        panel->numInput = field("Num");
        panel->messageIdInput = field("MessageId");
        auto* toggle = engine::ui::CreateUiObject(*root, "Toggle")->Owner()->AddComponent<engine::ui::Toggle>();
        panel->expireAtToggle = engine::Ref<engine::ui::Toggle>(toggle);
        auto* date = engine::ui::CreateUiObject(*root, "Date")->Owner()->AddComponent<DebugInputDate>();
        using T = DebugInputDatePart::DateType;
        // One part for each of year, month and day. Their defaults make up the date expected at
        // the end, 2027-03-09, with month and day padded to two digits.
        for (auto [type, value] : {std::pair{T::Year, 2027}, {T::Month, 3}, {T::Day, 9}}) {
            auto* part = date->Owner()->CreateChild("Part")->AddComponent<DebugInputDatePart>();
            part->InputDateType = type;
            part->defaultValue = value;
            part->inputField = engine::Ref<engine::ui::InputField>(
                engine::ui::CreateUiObject(*part->Owner(), "Field")->Owner()->AddComponent<engine::ui::InputField>());
            // The date input is given its parts through this list; creating them as children is
            // not all it takes.
            date->debugInputDateParts.emplace_back(part);
        }
        panel->expireAtInput = engine::Ref<DebugInputDate>(date);
    }
    Frames(1);
    // Nothing has been typed yet, so this is the starting number of the request.
    EXPECT_EQ(panel->RequestBody().num, 1);
    panel->presentIdInput->SetText("42");
    panel->presentIdInput->SetText("4x");  // not a number: the field empties, the request keeps 42
    EXPECT_EQ(panel->presentIdInput->GetText(), "");
    EXPECT_EQ(panel->RequestBody().presentId, 42);

    // With the toggle off the expiry stays empty, even though the date parts hold values. The call
    // is done within one frame, as it only logs that the connection is disabled.
    auto send = panel->Send();
    Frames(1);
    ASSERT_TRUE(send.IsDone());
    EXPECT_TRUE(panel->RequestBody().expireAt.empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "ENABLE_SERVER_CONNECTIONが無効です。"));
    panel->expireAtToggle->SetIsOn(true);
    // The expiry is worked out when sending, so switching the toggle needs a second Send before
    // the body shows the date.
    auto withDate = panel->Send();
    Frames(1);
    EXPECT_EQ(panel->RequestBody().expireAt, "2027-03-09");
}

namespace {

// The menu as the persistent scene builds it, reached and used by touch.
class RequestDebugOnTheHubTest : public tn_test::GameTest {
protected:
    void SetUp() override { Boot(false); }
    // Looks through the loaded scenes in turn and returns the first match, or null if none has the
    // component. The menu lives in the persistent scene and DebugMenu in one loaded later, so a
    // single scene would not do.
    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    void Tap(engine::Vec2 at)
    {
        // A queued tap is handled over the following frames; the three frames give the interface
        // time to react before the next check.
        Eng().GetInput().QueueTap(at);
        Frames(3);
    }
    // Taps the centre of an object as a player would. The raycast must return the object itself,
    // so one covered by something else fails here. A failed ASSERT leaves only this helper: the
    // test goes on without the tap.
    void TapOn(const engine::SceneObject& object)
    {
        ASSERT_TRUE(object.IsActiveInHierarchy()) << object.Name();
        auto at = object.GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
        ASSERT_EQ(engine::ui::RaycastTop(at), &object) << object.Name() << " is not where it is drawn";
        Tap(at);
    }
    // The name must exist somewhere below the root, since the result is dereferenced at once.
    engine::SceneObject& Named(engine::SceneObject& root, const char* name) { return *root.FindDeep(name); }
};

}  // namespace

TEST_F(RequestDebugOnTheHubTest, ItsPanelsFillAPresentShowTheLocalClockAndLeadToTheDebugMenu)
{
    // Local time is nine hours ahead of UTC here (POSIX zones count westwards, hence the minus).
    // On a device set to UTC the two clock checks further down would contradict each other.
    tn_test::DeviceZone tokyo("JST-9");
    auto* manager = Find<RequestDebugManager>();
    ASSERT_NE(manager, nullptr);
    auto& menu = *manager->debugMenuRoot;
    auto& input = Eng().GetInput();
    Frames(1);
    input.QueueTouchDown(0, {60, static_cast<float>(engine::ui::Screen::Height()) - 60});  // on the trigger area
    input.QueueTouchDown(1, {540, 960});
    Eng().RunFor(1.2);
    // Both fingers are lifted before the tapping starts, so that no held touch mixes with the
    // taps.
    input.QueueTouchUp(0, {60, 60});
    input.QueueTouchUp(1, {540, 960});
    Frames(2);
    ASSERT_TRUE(menu.IsActiveSelf());

    // The present panel: a type, an expiry one day after the entry's first, sent.
    TapOn(Named(menu, "PresentSend"));
    auto* present = Find<PresentSendDebugController>();
    ASSERT_TRUE(present->Owner()->IsActiveSelf());
    auto* types = present->typeDropDown.Get();
    ASSERT_EQ(types->Options().size(), 6u);
    TapOn(*types->Owner());
    ASSERT_TRUE(types->IsExpanded());
    // The third entry of the opened list; its index is what the request carries as type 2.
    TapOn(*types->ListItems()[2]);
    TapOn(*present->expireAtToggle->Owner());
    EXPECT_TRUE(present->expireAtToggle->IsOn());
    // The day part of the date input. One press on its "Up" turns 2026-01-01 into the 2026-01-02
    // expected below.
    auto& day = *present->expireAtInput->Owner()->Find("日");
    TapOn(*day.Find("Up"));
    TapOn(*present->requestButton->Owner());
    ASSERT_TRUE(RunUntil([&] { return log_.Contains(engine::LogLevel::Error, "ENABLE_SERVER_CONNECTIONが無効です。"); }, 10));
    EXPECT_EQ(present->RequestBody().type, 2);
    EXPECT_EQ(present->RequestBody().expireAt, "2026-01-02");

    // The clock panel starts from the device's local time.
    TapOn(*manager->backButton->Owner());
    // The buttons of the selection can be tapped again only after the back button has closed the
    // previous panel; TapOn insists on an active object.
    TapOn(Named(menu, "Time"));
    auto* clock = Find<DebugTimeSetting>();
    ASSERT_TRUE(clock->Owner()->IsActiveSelf());
    auto shown = clock->owInputDate->GetDateTime();
    ASSERT_TRUE(shown);
    // Two minutes of slack for the time between filling the entry and this check, far less than
    // the 32400 seconds that separate local time from UTC.
    EXPECT_LT(std::abs(shown->SecondsSince(engine::DateTime::Now())), 120);
    EXPECT_GT(std::abs(shown->SecondsSince(engine::DateTime::UtcNow())), 3600);  // not UTC
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // time itself open.
    EXPECT_EQ(clock->getDateTimeResultText->GetText().rfind("取得時刻 = ", 0), 0u);

    // The scene panel leads to the debug menu.
    TapOn(*manager->backButton->Owner());
    TapOn(Named(menu, "Scenes"));
    TapOn(Named(menu, "DebugMenu"));
    EXPECT_FALSE(menu.IsActiveSelf());
    // Changing scenes takes a number of frames, so the group name is awaited before the component
    // is looked up.
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "DebugMenu"; }));
    EXPECT_NE(Find<DebugMenu>(), nullptr);
}
