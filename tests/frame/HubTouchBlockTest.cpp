#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "support/game/GameFixture.h"

using tn_test::GameTest;

// A tap on a screen's button reaches it only while the hub's touch block is down.
TEST_F(GameTest, TouchBlockOfTheHubSwallowsTapsOnTheScreen)
{
    Boot(false);
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Screen", 0);
    auto* button = engine::ui::CreateButton(*canvas->Owner(), "Button");
    button->GetComponent<engine::ui::RectTransform>()->Stretch();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    Frames(1);
    auto center = engine::ui::Screen::Size() / 2;

    {
        Common::TouchBlockRegion block;
        Eng().GetInput().QueueTap(center);
        Frames(3);
        EXPECT_EQ(clicks, 0);
    }
    Eng().GetInput().QueueTap(center);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}
