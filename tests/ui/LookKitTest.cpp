// The look kit's placement: where a Layout puts a part inside its parent, for
// parts hung on one point (by the theme's pivot rule or their own pivot) and
// parts stretched between two.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "support/EngineFixture.h"
#include "ui/LookKit.h"

using engine::Rect;
using engine::Vec2;

namespace {

class LookKitTest : public tn_test::EngineTest {
protected:
    // A 1000 × 500 panel in the middle of the screen; rectangles are read from its lower-left corner.
    engine::SceneObject& Panel()
    {
        // Each call builds a new canvas with its own panel, so a caller that looks for hits on the
        // screen has to destroy the old one first.
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
        auto* panel = engine::ui::CreateUiObject(*canvas->Owner(), "Panel");
        panel->SetSizeDelta({1000, 500});
        return *panel->Owner();
    }
    static Rect InPanel(const engine::ui::RectTransform& part, const engine::SceneObject& panel)
    {
        const Rect outer = panel.GetComponent<engine::ui::RectTransform>()->WorldRect();
        const Rect rect = part.WorldRect();
        return {rect.x - outer.x, rect.y - outer.y, rect.width, rect.height};
    }
};

}  // namespace

TEST_F(LookKitTest, ALayoutPlacesThePartWhereItSays)
{
    using LookKit::Pivot;
    // For a part hung on one point, anchor times panel size plus offset gives the place of the
    // pivot. Right edge: 1000 - 40 = 960, so x is 960 - 200 = 760 with the pivot at the anchor and
    // 960 - 100 = 860 by the centre. Own pivot at the top left: 500 - 24 - 76 = 400 for y.
    struct Case {
        const char* what;
        Pivot rule;
        LookKit::Layout layout;
        // For a stretched part, size is added to the span between the anchors: 1000 - 80 = 920
        // wide along the bottom, with x at 500 - 460 = 40. The offset puts its top at 470, so y is
        // 470 - 400 = 70.
        Rect expected;  // x, y from the panel's lower-left corner, width, height
    } cases[] = {
        {"centred", Pivot::AtAnchor, {.offset = {10, 20}, .size = {200, 100}}, {410, 220, 200, 100}},
        {"on the right edge, growing leftwards", Pivot::AtAnchor, {.anchor = {1, 0.5f}, .offset = {-40, 0}, .size = {200, 100}},
         {760, 200, 200, 100}},
        {"on the right edge, by its centre", Pivot::Centre, {.anchor = {1, 0.5f}, .offset = {-40, 0}, .size = {200, 100}},
         {860, 200, 200, 100}},
        {"by its own pivot", Pivot::Centre,
         {.anchor = {0, 1}, .offset = {30, -24}, .size = {360, 76}, .pivot = Vec2{0, 1}}, {30, 400, 360, 76}},
        {"stretched along the bottom, hanging from its top", Pivot::AtAnchor,
         {.anchor = {0, 0}, .offset = {0, 470}, .size = {-80, 400}, .stretchTo = Vec2{1, 0}, .pivot = Vec2{0.5f, 1}},
         {40, 70, 920, 400}},
        {"inset on every side", Pivot::AtAnchor,
         {.anchor = {0, 0}, .offset = {0, 30}, .size = {-100, -150}, .stretchTo = Vec2{1, 1}, .pivot = Vec2{0.5f, 0}},
         {50, 30, 900, 350}},
        {"filling the panel", Pivot::AtAnchor, LookKit::kFill, {0, 0, 1000, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& panel = Panel();
        // The rule in the theme counts only where the layout names no pivot of its own.
        const LookKit::Kit kit{{.pivot = c.rule}};
        const Rect rect = InPanel(*kit.Area(panel, "Part", c.layout), panel);
        EXPECT_NEAR(rect.x, c.expected.x, 0.01f);
        EXPECT_NEAR(rect.y, c.expected.y, 0.01f);
        EXPECT_NEAR(rect.width, c.expected.width, 0.01f);
        EXPECT_NEAR(rect.height, c.expected.height, 0.01f);
    }
}

TEST_F(LookKitTest, TextsTakeTouchesAsTheThemeSaysAndAButtonsCaptionLeavesThemToItsButton)
{
    for (bool textsTakeTouches : {true, false}) {
        SCOPED_TRACE(textsTakeTouches ? "texts take touches" : "texts take none");
        auto& panel = Panel();
        const LookKit::Kit kit{{.textRaycast = textsTakeTouches}};
        auto* button = kit.Press(panel, "Button", "", "OK", {.offset = {-200, 0}, .size = {300, 120}});
        auto* label = kit.Label(panel, "Label", "ラベル", 36, {.offset = {200, 0}, .size = {300, 120}});
        Frames(1);
        const auto centre = [](const engine::ui::Graphic& g) { return g.GetRectTransform()->WorldRect().Center(); };
        // The caption lies over the button's centre, so this fails if it takes the touch itself,
        // whatever the theme says of texts.
        EXPECT_EQ(engine::ui::RaycastTop(centre(*button->TargetGraphic())), button->Owner());
        // The panel has no graphic, so nothing is hit behind a label that lets touches through.
        EXPECT_EQ(engine::ui::RaycastTop(centre(*label)), textsTakeTouches ? label->Owner() : nullptr);
        // Left in place, the first round's label would still answer at the same point when the
        // second round expects nothing.
        engine::Destroy(panel.Parent());  // and its canvas
        Frames(1);
    }
}
