// The room's debug panel (debug builds): its buttons raise the room grade and
// the cost limit of the player data and show the new values in its texts.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "home/debug/InteriorDebug.h"
#include "savedata/UserData.h"
#include "support/game/GameFixture.h"

namespace {

class RoomDebugTest : public tn_test::GameTest {
protected:
    RoomDebugTest()
    {
        Boot(false);
        AddScene("Debug");
        auto* scene = Eng().GetSceneManager().LoadScene(ScenePath("Debug"));
        auto* canvas = engine::ui::CreateRootCanvas(*scene, "Canvas");
        panel_ = BuildInteriorDebugPanel(*canvas->Owner(), *canvas->Owner());
        toggle_ = canvas->Owner()->Find("InteriorDebugButton")->GetComponent<engine::ui::Button>();
    }
    engine::ui::Button* Press(const char* name) { return panel_->Find(name)->GetComponent<engine::ui::Button>(); }
    std::string Text(const char* name) { return panel_->Find(name)->GetComponent<engine::ui::Text>()->GetText(); }

    engine::SceneObject* panel_ = nullptr;
    engine::ui::Button* toggle_ = nullptr;
};

}  // namespace

TEST_F(RoomDebugTest, ButtonsRaiseTheGradeAndTheCostLimitAndTheTextsFollow)
{
    auto& info = Hub().UserData()->InteriorInfo;
    info.roomGrade = 2;
    info.cost = 40;
    EXPECT_FALSE(panel_->IsActiveSelf());  // hidden until asked for
    toggle_->Click();
    ASSERT_TRUE(panel_->IsActiveSelf());
    EXPECT_EQ(Text("RoomNum"), "ルーム数: 2");
    EXPECT_EQ(Text("Cost"), "コスト上限: 40");
    Press("RoomAdd")->Click();
    Press("CostAddOne")->Click();
    Press("CostAddFive")->Click();
    Press("CostAddTen")->Click();
    EXPECT_EQ(info.roomGrade, 3);
    EXPECT_EQ(info.cost, 56);
    EXPECT_EQ(Text("RoomNum"), "ルーム数: 3");  // the format was kept from the first text
    EXPECT_EQ(Text("Cost"), "コスト上限: 56");
    toggle_->Click();
    EXPECT_FALSE(panel_->IsActiveSelf());
}
