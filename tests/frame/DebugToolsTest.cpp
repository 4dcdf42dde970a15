/*
 * Checks the debug tools inside a running game: the menu built from the training table, the date
 * and span input, the frame-rate display and the hidden request menu. The first and last tests
 * find their component in a loaded scene, while the date tests put the input together piece by
 * piece with the fixture's helpers. Rows needed by a menu go into the shared tables before the
 * boot, and the fixture clears those tables when it ends.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/debug/DebugInputDate.h"
#include "frame/debug/DebugMenu.h"
#include "frame/debug/DebugPanels.h"
#include "frame/debug/DebugScenes.h"
#include "server/debug/RequestDebug.h"
#include "master/MasterTables.h"
#include "support/game/GameFixture.h"
#include "support/game/MasterRows.h"
#include "training/MiniGameSceneArgumentDebug.h"

using tn_test::GameTest;

namespace {

class DebugToolsTest : public GameTest {
protected:
    ~DebugToolsTest() override { MasterTables::ResetAll(); }

    // Builds one input part by hand and appends it to the date's list. The order of calls matters
    // to tests that later pick parts by index, and they run a frame after the last part before
    // using them.
    DebugInputDatePart* MakePart(DebugInputDate& date, DebugInputDatePart::DateType type, int defaultValue)
    {
        engine::BuildScope build(Eng());
        auto* object = date.Owner()->CreateChild("Part");
        auto* part = object->AddComponent<DebugInputDatePart>();
        part->InputDateType = type;
        part->defaultValue = defaultValue;
        part->upButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*object, "Up"));
        part->downButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*object, "Down"));
        auto* field = engine::ui::CreateUiObject(*object, "Field")->Owner()->AddComponent<engine::ui::InputField>();
        part->inputField = engine::Ref<engine::ui::InputField>(field);
        date.debugInputDateParts.emplace_back(part);
        return part;
    }
    DebugInputDate* MakeDate()
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Panel", 0);
        return canvas->Owner()->AddComponent<DebugInputDate>();
    }
};

// Gathers every text below the root in the order the search finds them, so comparing the whole
// list also catches a wrong order or an extra label.
std::vector<std::string> ButtonTexts(engine::SceneObject& root)
{
    std::vector<std::string> texts;
    for (auto* text : root.GetComponentsInChildren<engine::ui::Text>(true)) texts.push_back(text->GetText());
    return texts;
}

}  // namespace

TEST_F(DebugToolsTest, MenuListsTheTrainingsThenTheLiveButtonsAndRegistersEachGroupOnce)
{
    std::vector<TrainingsMasterData> rows(2);
    rows[0].SetId(7);
    rows[0].TrainingName = "ダンス";
    rows[0].AssetName = "Dance";
    rows[0].SceneName = "Assets/Scenes/Dance/Dance.unity";
    rows[1].TrainingName = "滝";
    rows[1].AssetName = "Waterfall";
    // The rows must be in place before the menu scene is loaded, because the menu takes its
    // training captions from them.
    tn_test::SetRows<TrainingsMaster>(std::move(rows));
    Boot(false);
    ASSERT_NE(Eng().GetSceneManager().LoadScene(Frame::kDebugMenuScenePath), nullptr);
    Frames(2);
    auto* menu = Eng().GetSceneManager().GetSceneByName("DebugMenu")->FindComponent<DebugMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ButtonTexts(*menu->buttonRoot), (std::vector<std::string>{"ダンス", "滝", "ライブ", "ライブ選択"}));

    // Counted before the first click. Both clicks name the same training, so the second must find
    // the group already registered and add nothing.
    size_t before = Loader().InternalConfig().Groups().size();
    menu->OnClickMiniGame(TrainingsMaster::Instance().Items, 0);
    menu->OnClickMiniGame(TrainingsMaster::Instance().Items, 0);
    EXPECT_EQ(Loader().InternalConfig().Groups().size(), before + 1);
    EXPECT_TRUE(Loader().ContainsGroup("DanceDebug"));
    auto* argument = Hub().SceneArgumentAs<MiniGameSceneArgumentDebug>();
    ASSERT_NE(argument, nullptr);
    // Index 0 picks the first row, whose id and asset name travel to the mini game in the scene
    // argument.
    EXPECT_EQ(argument->id, 7);
    EXPECT_EQ(argument->assetAddress, "Dance");
}

TEST_F(DebugToolsTest, DatePartsWrapInDateModeAndStandInSpanMode)
{
    Boot(false);
    auto* date = MakeDate();
    auto* month = MakePart(*date, DebugInputDatePart::DateType::Month, 12);
    auto* day = MakePart(*date, DebugInputDatePart::DateType::Day, 1);
    Frames(1);
    // In date mode the month wraps at both ends: 12 up gives 1, and 1 down gives 12 again.
    month->upButton->Click();
    EXPECT_EQ(month->GetValue(), 1);
    month->downButton->Click();
    EXPECT_EQ(month->GetValue(), 12);
    // Setting a span also leaves date mode. The day becomes 0, and one step down gives -1 instead
    // of wrapping to the end of a month.
    date->SetTimeSpan(std::chrono::seconds(0));
    day->downButton->Click();
    EXPECT_EQ(day->GetValue(), -1);

    struct Case {
        DebugInputDatePart::DateType type;
        int in, out;
    } cases[] = {{DebugInputDatePart::DateType::Year, 10000, 9999}, {DebugInputDatePart::DateType::Day, 32, 1},
                 {DebugInputDatePart::DateType::Hour, -1, 23}, {DebugInputDatePart::DateType::Minute, 60, 0},
                 {DebugInputDatePart::DateType::Second, -1, 59}};
    for (auto c : cases) {
        month->InputDateType = c.type;
        // Needed because SetTimeSpan above left the part in span mode, where values are not
        // wrapped. In date mode the year stops at its limit, 10000 to 9999, while the other kinds
        // wrap, such as day 32 to 1 and hour -1 to 23.
        month->SetDateMode(true);
        EXPECT_EQ(month->CorrectValue(c.in), c.out);
    }
}

TEST_F(DebugToolsTest, AnInvalidDateGivesNoneAndASpanRoundTrips)
{
    Boot(false);
    auto* date = MakeDate();
    using T = DebugInputDatePart::DateType;
    // 30 February: each number is within the range of its own part, so the fault shows only when
    // the whole date is put together.
    for (auto [type, value] : {std::pair{T::Year, 2023}, {T::Month, 2}, {T::Day, 30}, {T::Hour, 12}, {T::Minute, 0}, {T::Second, 0}})
        MakePart(*date, type, value);
    Frames(1);
    int before = static_cast<int>(log_.Entries().size());
    EXPECT_FALSE(date->GetDateTime().has_value());
    // A failed read leaves exactly one log entry, besides returning no value.
    EXPECT_EQ(static_cast<int>(log_.Entries().size()), before + 1);

    // 86400 + 7200 + 180 + 4 = 93784 seconds, split as 1 day, 2 hours, 3 minutes and 4 seconds.
    // Parts 2 and 3 below are day and hour, by the order they were added.
    auto span = std::chrono::seconds(86400 + 2 * 3600 + 3 * 60 + 4);
    date->SetTimeSpan(span);
    EXPECT_EQ(date->debugInputDateParts[2]->GetValue(), 1);
    EXPECT_EQ(date->debugInputDateParts[3]->GetValue(), 2);
    EXPECT_EQ(date->GetTimeSpan(), span);
    EXPECT_EQ(date->debugInputDateParts[0]->GetValue(), 2023);  // the year keeps its text
}

TEST_F(DebugToolsTest, FpsDisplaySetsTheFrameRateAndUpdatesTwiceASecond)
{
    Boot(false);
    auto* fps = NewObject("Fps")->AddComponent<FpsDisplay>();
    // Holds as soon as the component has been added, before any frame has run.
    EXPECT_EQ(engine::render::RenderSettings::TargetFrameRate(), 60);
    int changes = 0;
    float last = fps->Fps();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (fps->Fps() != last) ++changes;
        last = fps->Fps();
    }
    // Sixty frames last about a second, which leaves room for two updates. The check is an upper
    // bound because an update that yields the same number is not seen as a change.
    EXPECT_LE(changes, 2);
    EXPECT_NEAR(fps->Fps(), 60.0f, 2.0f);
}

TEST_F(DebugToolsTest, ThePersistentSceneCarriesTheHiddenRequestMenu)
{
    Boot(false);
    Frames(1);
    auto* manager = Eng().GetSceneManager().GetSceneByName("Common")->FindComponent<RequestDebugManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->debugMenuRoot->IsActiveSelf());
    auto corner = manager->showInputRect->WorldRect().Center();
    // The first finger goes to the centre of the input corner and the second elsewhere on the
    // screen. No release is queued, so both are still held when the 1.1 seconds are over.
    Eng().GetInput().QueueTouchDown(0, corner);
    Eng().GetInput().QueueTouchDown(1, {540, 960});
    Eng().RunFor(1.1);
    EXPECT_TRUE(manager->debugMenuRoot->IsActiveSelf());
}
