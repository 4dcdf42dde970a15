// The layout arithmetic the safe-area components stand on: canvas scaling,
// placing from a parent edge, sizing with anchors, the root rectangle, bounds
// in the root's space, controlled values and the size-change hook.

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIBehaviour.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public tn_test::UiTest {
protected:
    // Reads no screen size itself, so the device profile can be applied before the call, as the
    // scaling test does.
    Canvas* ScaledCanvas(CanvasScaler::ScreenMatchMode mode, float match = 0)
    {
        auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
        auto* scaler = canvas->GetComponent<CanvasScaler>();  // the root canvas comes with one
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetScreenMatchMode(mode);
        scaler->SetMatchWidthOrHeight(match);
        return canvas;
    }
};

// Compares with a tolerance, because scaling and anchoring leave small rounding errors in floats.
void ExpectRectNear(Rect actual, Rect expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace

TEST_F(LayoutTest, CanvasScalerSizesTheRootCanvasInReferenceUnits)
{
    using Mode = CanvasScaler::ScreenMatchMode;
    // The profile is held by reference, so the table relies on the DeviceProfiles entries
    // outliving it.
    struct Case {
        const DeviceProfile& profile;
        Mode mode;
        float match;
        Vec2 canvasSize;
    } cases[] = {
        {DeviceProfiles::TallNotch, Mode::MatchWidthOrHeight, 0, {1080, 2400}},
        {DeviceProfiles::TallNotch, Mode::MatchWidthOrHeight, 1, {864, 1920}},
        {DeviceProfiles::TallNotch, Mode::Expand, 0, {1080, 2400}},
        {DeviceProfiles::TallNotch, Mode::Shrink, 0, {864, 1920}},
        {DeviceProfiles::Wide, Mode::Expand, 0, {1440, 1920}},
        {DeviceProfiles::Wide, Mode::Shrink, 0, {1080, 1440}},
        {DeviceProfiles::NoDpi, Mode::Expand, 0, {1080, 1920}},
    };
    // The expected sizes follow from the shape of the screen. For a 1080:2400 screen, keeping the
    // width at 1080 gives a height of 2400, while keeping the height at 1920 gives a width of 1080
    // × 1920 / 2400 = 864. Expand takes the result that is nowhere smaller than the reference,
    // Shrink the one that is nowhere larger.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile.name) + " mode " + std::to_string(static_cast<int>(c.mode)));
        Screen::Apply(c.profile);
        auto* canvas = ScaledCanvas(c.mode, c.match);
        auto* rect = canvas->GetComponent<RectTransform>();
        EXPECT_NEAR(rect->Size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(rect->Size().y, c.canvasSize.y, 0.01f);
        // Drawn, it still covers the screen, and a 100-unit box scales with it.
        ExpectRectNear(rect->WorldRect(), {0, 0, static_cast<float>(c.profile.width), static_cast<float>(c.profile.height)});
        auto* box = CreateUiObject(*canvas->Owner(), "Box");
        // Screen pixels per canvas unit, taken from the height; the aspect ratio is kept, so it
        // holds for the width as well.
        float factor = static_cast<float>(c.profile.height) / c.canvasSize.y;
        EXPECT_NEAR(box->WorldRect().width, 100 * factor, 0.01f);
        // The canvas goes away with the next frame, so the following case starts without it.
        Destroy(canvas->Owner());
        Frames(1);
    }
}

TEST_F(LayoutTest, CanvasScalerFactorIsAlwaysPositive)
{
    auto* scaler = NewObject("Scaler")->AddComponent<CanvasScaler>();
    scaler->SetConstantScaleFactor(2);
    EXPECT_EQ(scaler->ScaleFactor(), 2);
    scaler->SetConstantScaleFactor(0);
    EXPECT_EQ(scaler->ScaleFactor(), 1);
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The scale comes from dividing by the reference size, so a zero or negative side would give
    // an infinite or negative factor. The result falls back to 1.
    scaler->SetReferenceResolution({0, 1920});
    EXPECT_EQ(scaler->ScaleFactor(), 1);
    scaler->SetReferenceResolution({1080, -5});
    EXPECT_EQ(scaler->ScaleFactor(), 1);
}

TEST_F(LayoutTest, InsetAndSizeFromAParentEdgeWhateverThePivot)
{
    using Edge = RectTransform::Edge;
    // On the 1080 × 1920 screen y grows upwards, so the top case starts at 1920 - 10 - 200 = 1710
    // and the right one at 1080 - 10 - 200 = 870. Across the edge's axis the box stays centred,
    // for example at x = 540 - 50 = 490.
    struct Case {
        Edge edge;
        Rect expected;  // a 100 × 100 centred box placed 10 inside the edge, 200 long
    } cases[] = {
        {Edge::Top, {490, 1710, 100, 200}},
        {Edge::Bottom, {490, 10, 100, 200}},
        {Edge::Left, {10, 910, 200, 100}},
        {Edge::Right, {870, 910, 200, 100}},
    };
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    for (const auto& c : cases) {
        bool vertical = c.edge == Edge::Top || c.edge == Edge::Bottom;
        for (float p : {0.0f, 0.5f, 1.0f}) {  // the pivot on the edge's axis
            SCOPED_TRACE(static_cast<int>(c.edge));
            auto* r = CreateUiObject(*canvas->Owner(), "Box");
            // Just the pivot along the edge's axis varies; the other stays at 0.5, so the box
            // stays centred there. The inset is measured from the rectangle's border, so the three
            // pivots must give the same place.
            r->SetPivot(vertical ? Vec2{0.5f, p} : Vec2{p, 0.5f});
            r->SetInsetAndSizeFromParentEdge(c.edge, 10, 200);
            ExpectRectNear(r->WorldRect(), c.expected);
        }
    }
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsKeepsTheAnchors)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    auto* r = CreateUiObject(*canvas->Owner(), "Box");
    r->SetAnchors({0.25f, 0}, {0.75f, 1});
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 1000);
    // SizeDelta is the size beyond the anchored span. The anchors span half the width, 540, so 600
    // needs 60; they span the full height, 1920, so 1000 needs -920.
    EXPECT_EQ(r->SizeDelta(), (Vec2{60, -920}));
    EXPECT_EQ(r->Size(), (Vec2{600, 1000}));
    EXPECT_EQ(r->AnchorMin(), (Vec2{0.25f, 0}));
    EXPECT_EQ(r->AnchorMax(), (Vec2{0.75f, 1}));
}

TEST_F(LayoutTest, RootRectAndBoundsInTheRootsSpace)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    auto* canvasRect = canvas->GetComponent<RectTransform>();
    auto* panel = CreateUiObject(*canvas->Owner(), "Panel");
    // With anchors and pivot at zero the panel starts in the screen's lower-left corner and covers
    // 200 × 100 units from there.
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({200, 100});
    auto* stickingOut = CreateUiObject(*panel->Owner(), "Badge");
    stickingOut->SetAnchors({1, 1}, {1, 1});
    stickingOut->SetSizeDelta({100, 40});  // centred on the panel's upper-right corner
    auto* hidden = CreateUiObject(*panel->Owner(), "Hidden");
    // Far larger than the screen, so the bounds below would be plainly wrong if inactive children
    // were counted.
    hidden->SetSizeDelta({5000, 5000});
    hidden->Owner()->SetActive(false);

    EXPECT_EQ(stickingOut->RootRect(), canvasRect);
    EXPECT_EQ(canvasRect->RootRect(), canvasRect);
    // There is a parent but no canvas above it, so there is no root to return.
    EXPECT_EQ(NewObject("Plain")->CreateChild("Child")->AddComponent<RectTransform>()->RootRect(), nullptr);

    // The root's pivot (the screen's centre) is the origin.
    auto bounds = CalculateRelativeRectTransformBounds(canvasRect, panel);
    EXPECT_EQ(bounds.Min(), (Vec3{-540, -960, 0}));
    // The badge reaches 50 units right of the panel and 20 above it, to (250, 120). Measured from
    // the centre that is 250 - 540 = -290 and 120 - 960 = -840.
    EXPECT_EQ(bounds.Max(), (Vec3{-290, -840, 0}));
    auto own = CalculateRelativeRectTransformBounds(canvasRect, stickingOut);
    EXPECT_EQ(own.center, (Vec3{-340, -860, 0}));
    // Without a root there is no space to measure in, and empty bounds come back.
    EXPECT_EQ(CalculateRelativeRectTransformBounds(nullptr, panel), Bounds{});
}

TEST_F(LayoutTest, TrackerRecordsAndReleasesControlledValues)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    auto* a = CreateUiObject(*canvas->Owner(), "A");
    auto* b = CreateUiObject(*canvas->Owner(), "B");
    // Any component can be the driver; the canvas is used here just for its Id.
    auto* driver = NewObject("Driver")->AddComponent<Canvas>();
    DrivenRectTransformTracker tracker;
    tracker.Add(driver, a, DrivenTransformProperties::Anchors);
    // A second call for the same rectangle adds to the properties already marked, so the count of
    // 2 stands for rectangles and not for calls.
    tracker.Add(driver, a, DrivenTransformProperties::SizeDeltaY);
    tracker.Add(driver, b, DrivenTransformProperties::Pivot);
    EXPECT_TRUE(HasAll(a->DrivenProperties(), DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDeltaY));
    EXPECT_FALSE(HasAll(a->DrivenProperties(), DrivenTransformProperties::SizeDeltaX));
    EXPECT_EQ(a->DrivenBy(), driver->Id());
    EXPECT_EQ(tracker.Count(), 2u);

    // The marks are a record and not a lock: a controlled value can still be set.
    a->SetAnchors({0, 0}, {1, 1});
    Destroy(b->Owner());
    Frames(1);
    tracker.Clear();  // a destroyed rectangle is skipped
    // Clearing takes back the marks and the driver's Id, and leaves the values the driver has set.
    EXPECT_EQ(a->DrivenProperties(), DrivenTransformProperties::None);
    EXPECT_TRUE(a->DrivenBy().IsNull());
    EXPECT_EQ(a->AnchorMax(), (Vec2{1, 1}));  // values stay
    EXPECT_EQ(tracker.Count(), 0u);
}

namespace {

// Counts calls of the hook, so a test can tell one call per change from one call per frame.
class SizeWatcher : public UIBehaviour {
public:
    int changes = 0;

protected:
    void OnRectTransformDimensionsChange() override { ++changes; }
};

}  // namespace

TEST_F(LayoutTest, SizeChangeHookRunsOnceAfterTheRectangleChanges)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    auto* full = CreateStretchedUiObject(*canvas->Owner(), "Full");
    auto* watcher = full->Owner()->AddComponent<SizeWatcher>();
    Frames(3);
    EXPECT_EQ(watcher->changes, 0);  // the first look only records

    Screen::Apply(DeviceProfiles::TallNotch);
    // Running three frames shows that one resize gives one call and that the hook does not repeat
    // while the size stays.
    Frames(3);
    EXPECT_EQ(watcher->changes, 1);
    // On a stretched rectangle this makes it 100 units narrower than its parent, so the size
    // changes although the screen does not.
    full->SetSizeDelta({-100, 0});
    Frames(1);
    EXPECT_EQ(watcher->changes, 2);
    full->SetAnchoredPosition({30, 0});  // moved, not resized
    Frames(2);
    EXPECT_EQ(watcher->changes, 2);
}

TEST_F(LayoutTest, DeviceProfilesSetSizeSafeAreaAndDensity)
{
    // Goes through the engine's own list, so a profile added there is checked without touching
    // this test.
    for (const auto& profile : DeviceProfiles::All()) {
        SCOPED_TRACE(std::string(profile.name));
        Screen::Apply(profile);
        EXPECT_EQ(Screen::Width(), profile.width);
        EXPECT_EQ(Screen::Height(), profile.height);
        EXPECT_EQ(Screen::SafeArea(), profile.safeArea);
        EXPECT_EQ(Screen::Dpi(), profile.dpi);
        // Every profile's safe area lies on its screen.
        EXPECT_LE(profile.safeArea.XMax(), static_cast<float>(profile.width));
        EXPECT_LE(profile.safeArea.YMax(), static_cast<float>(profile.height));
    }
    // A profile applied after one with a cut-out has its own safe area, not a clipped leftover.
    Screen::Apply(DeviceProfiles::TallNotch);
    // The order matters: the profile with the cut-out must come first, or there would be nothing
    // left over to detect.
    Screen::Apply(DeviceProfiles::Standard);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));
}
