/*
 * Checks where UI rectangles end up on the 1080 × 1920 test screen, whose origin is the lower-left
 * corner. The first tests set anchors, pivot, position and size on objects under a root canvas and
 * read back world rectangles, with no frame run in between. The later ones put items under a
 * layout group and compare the anchored positions it writes to them. Screen is static state shared
 * by the tests; the fixture resets it before and after each one, so a test may resize it freely.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/LayoutGroup.h"

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class UiLayoutTest : public tn_test::UiTest {};

// One rectangle's settings and the screen rectangle they must give, as x, y, width, height.
// Position is the pivot's offset from the anchors; size is added to the span between the anchors,
// so it may be negative.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};

}  // namespace

TEST_F(UiLayoutTest, AnchorsPivotAndSizeGiveTheScreenRectangle)
{
    // The top bar, traced: the anchors span the full 1080, less 40 gives a width of 1040. The
    // pivot, top centre, sits at x 540 and y 1920 - 30 = 1890, so the rectangle starts at 540 -
    // 520 = 20 and 1890 - 120 = 1770. In the last case the pivot is the right edge, at 1080 - 10 =
    // 1070, and the width 540, so x is 530.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {10, 20, 200, 50}},
        {"top bar with margins", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 120}, {20, 1770, 1040, 120}},
        {"right half, pivot right", {0.5f, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {0, 0}, {530, 0, 540, 1920}},
    };
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = CreateUiObject(*canvas->Owner(), c.name);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetAnchoredPosition(c.position);
        r->SetSizeDelta(c.size);
        EXPECT_EQ(r->WorldRect(), c.expected);
    }
}

TEST_F(UiLayoutTest, ChildrenFollowTheParentsRectangleAndScale)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    auto* parent = CreateUiObject(*canvas->Owner(), "Panel");
    parent->SetSizeDelta({200, 100});
    parent->Owner()->GetTransform().localScale = {2, 2, 1};
    auto* corner = CreateUiObject(*parent->Owner(), "Corner");
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({10, 10});
    // The scale grows the panel about its centre: 400 × 200 around (540, 960).
    EXPECT_EQ(parent->WorldRect(), (Rect{340, 860, 400, 200}));
    // The corner is anchored to the scaled panel's upper right, (740, 1060), and its own 10 × 10
    // doubles with the parent's scale.
    EXPECT_EQ(corner->WorldRect(), (Rect{730, 1050, 20, 20}));

    auto corners = corner->GetWorldCorners();  // lower-left, upper-left, upper-right, lower-right
    EXPECT_EQ(corners[0], (Vec3{730, 1050, 0}));
    EXPECT_EQ(corners[1], (Vec3{730, 1070, 0}));
    EXPECT_EQ(corners[2], (Vec3{750, 1070, 0}));
    EXPECT_EQ(corners[3], (Vec3{750, 1050, 0}));

    // A plain object between two rectangles is skipped.
    auto* group = parent->Owner()->CreateChild("Group");
    // Group has no rectangle of its own, so Inner must stretch over the panel further up.
    auto* inner = CreateStretchedUiObject(*group, "Inner");
    EXPECT_EQ(inner->ParentRect(), parent);
    EXPECT_EQ(inner->WorldRect(), parent->WorldRect());
}

TEST_F(UiLayoutTest, RootCanvasCoversTheScreenAndTheSafeAreaStaysOnIt)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    auto* stretched = CreateStretchedUiObject(*canvas->Owner(), "Full");
    // Resized after both objects exist: their rectangles must follow the new size at once, without
    // a frame.
    Screen::SetSize(720, 1280);
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->WorldRect(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(stretched->WorldRect(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 720, 1280}));  // follows the screen while unset

    Screen::SetSafeArea({-10, 80, 800, 1100});
    // The area asked for runs from -10 to 790 across and is cut to the screen's 0 to 720; its 80
    // to 1180 upwards fits into 1280.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 80, 720, 1100}));
    Screen::SetSize(720, 1000);
    // The same area is cut again for the lower screen: 80 to 1000 leaves a height of 920.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 80, 720, 920}));
}

TEST_F(UiLayoutTest, LayoutGroupsLineTheShownChildrenUpCentredWithTheirSpacing)
{
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
    struct Case {
        bool vertical;
        // From -220: the first item's centre is at -220 + 50 = -170, the second's at -110 + 100 =
        // -10, the third's at 100 + 60 = 160. The vertical signs are reversed because y grows
        // upwards while the first child goes on top.
        std::vector<float> expected;  // centres along the axis, from the group's centre
    } cases[] = {{false, {-170, -10, 160}}, {true, {170, 10, -160}}};
    for (const auto& c : cases) {
        auto* group = engine::ui::CreateUiObject(*canvas->Owner(), "Group")->Owner();
        std::vector<engine::ui::RectTransform*> items;
        for (float size : {100.0f, 200.0f, 120.0f}) {
            auto* r = engine::ui::CreateUiObject(*group, "Item");
            r->SetSizeDelta({size, size});
            items.push_back(r);
        }
        auto* hidden = engine::ui::CreateUiObject(*group, "Hidden");
        // An inactive child must take no room; counting it would add at least another gap and move
        // the centres.
        hidden->Owner()->SetActive(false);
        // 100 + 200 + 120 with two gaps of 10: 440 in all, from -220 to 220.
        if (c.vertical) group->AddComponent<engine::ui::VerticalLayoutGroup>()->SetSpacing(10);
        else group->AddComponent<engine::ui::HorizontalLayoutGroup>()->SetSpacing(10);
        Frames(1);  // arranged after the frame's updates
        for (size_t i = 0; i < items.size(); ++i) {
            auto p = items[i]->AnchoredPosition();
            EXPECT_FLOAT_EQ(c.vertical ? p.y : p.x, c.expected[i]) << (c.vertical ? "vertical " : "horizontal ") << i;
            // Across the axis the items stay on the group's centre line.
            EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, 0);
        }
        engine::Destroy(group);
        Frames(1);
    }
}

TEST_F(UiLayoutTest, AListLinesUpFromItsStartOrEndAndCanTakeItsChildrensLength)
{
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
    using Alignment = engine::ui::LayoutGroup::Alignment;
    struct Case {
        const char* what;
        bool vertical;
        Alignment alignment;
        bool fits;
        // Left: -500 + 20 + 50 = -430, then -370 + 100 = -270. Right is measured back from 500 -
        // 30 = 470: the last item's centre is at 370, the one before it at 260 - 50 = 210. Fitted,
        // the group runs from -180 to 180, so the first centre is at -180 + 20 + 50 = -110.
        std::vector<float> expected;  // centres along the axis, from the group's centre
        float groupLength;
    } cases[] = {
        // A 1000-long group, padding 20 before and 30 after, children 100 and 200 with a gap of 10.
        {"left", false, Alignment::Start, false, {-430, -270}, 1000},
        {"right", false, Alignment::End, false, {210, 370}, 1000},
        {"top", true, Alignment::Start, false, {430, 270}, 1000},
        {"bottom", true, Alignment::End, false, {-210, -370}, 1000},
        {"fitted: 20 + 310 + 30", false, Alignment::Start, true, {-110, 50}, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rect = engine::ui::CreateUiObject(*canvas->Owner(), "Group");
        rect->SetSizeDelta({1000, 1000});
        auto* group = rect->Owner();
        std::vector<engine::ui::RectTransform*> items;
        for (float size : {100.0f, 200.0f}) {
            auto* r = engine::ui::CreateUiObject(*group, "Item");
            r->SetSizeDelta({size, size});
            items.push_back(r);
        }
        engine::ui::LayoutGroup* layout = nullptr;
        if (c.vertical) layout = group->AddComponent<engine::ui::VerticalLayoutGroup>();
        else layout = group->AddComponent<engine::ui::HorizontalLayoutGroup>();
        layout->SetSpacing(10);
        // The first value is the padding before the first child, the second the padding after the
        // last, for both directions: the vertical cases have 20 at the top and 30 at the bottom.
        layout->SetPadding(20, 30);
        layout->SetChildAlignment(c.alignment);
        layout->SetFitsChildren(c.fits);
        // Arranged by a direct call, so the positions can be read without running a frame.
        layout->Arrange();
        for (size_t i = 0; i < items.size(); ++i) {
            auto p = items[i]->AnchoredPosition();
            EXPECT_FLOAT_EQ(c.vertical ? p.y : p.x, c.expected[i]) << i;
        }
        // Only the fitted case may change the group's length; the others must keep the 1000 they
        // were given.
        EXPECT_FLOAT_EQ(c.vertical ? rect->GetRect().height : rect->GetRect().width, c.groupLength);
        engine::Destroy(group);
        Frames(1);
    }
}
