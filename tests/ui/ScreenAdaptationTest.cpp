// The screen-adaptation components on the device profiles: safe-area anchors,
// the reference-aspect fit, the content rectangle between header and footer,
// the edge bars, root-sized rectangles, background cover bars, the camera's
// field of view, and the render scale and frame rate while screens ask.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "support/EngineFixture.h"
#include "ui/BgCoverUI.h"
#include "ui/FieldOfViewSetting.h"
#include "ui/SafeAreaContentRect.h"
#include "ui/SafeAreaLayout.h"
#include "ui/SafeAreaRect.h"
#include "ui/ScreenAdjustment.h"
#include "ui/SizeToRootTransform.h"

using namespace engine;
using namespace engine::ui;
using engine::render::RenderSettings;

namespace {

// Runs each test from the default screen and render settings. The reset happens on construction
// and again on destruction, so a profile or render scale applied by one test reaches neither the
// next test here nor those of another fixture.
class ScreenTest : public tn_test::EngineTest {
protected:
    ScreenTest() { ResetAll(); }
    ~ScreenTest() override { ResetAll(); }
    // These three classes keep static state that outlives the test's scene. It is a separate
    // function because one test also needs a fresh start in the middle, where the recorded render
    // defaults have to be forgotten.
    static void ResetAll()
    {
        Screen::Reset();
        RenderSettings::Reset();
        ScreenAdjustment::Reset();
    }

    // A root canvas scaled to the reference 1080 × 1920.
    Canvas* ReferenceCanvas(CanvasScaler::ScreenMatchMode mode = CanvasScaler::ScreenMatchMode::Expand,
                            float match = 0)
    {
        // The mode decides how many units the canvas has. Expand uses the smaller of the two
        // ratios: 1080 × 2400 px gives min(1, 1.25) = 1 and a canvas of 1080 × 2400 units.
        // MatchWidthOrHeight with match 1 uses the height alone: 2400 / 1920 = 1.25, so 864 × 1920
        // units. Expected values in the tests below depend on this choice.
        auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
        auto* scaler = canvas->GetComponent<CanvasScaler>();  // the root canvas comes with one
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetScreenMatchMode(mode);
        scaler->SetMatchWidthOrHeight(match);
        return canvas;
    }
};

// For anchors, which are fractions of the parent, and for sizes in canvas units. Rectangles on the
// screen use the wider default of ExpectRectNear.
constexpr float kTol = 1e-4f;

void ExpectVecNear(Vec2 actual, Vec2 expected, float tolerance = kTol)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// World rectangles are in pixels and go through the canvas scale. Floats near 2000 are already
// about 0.0001 apart, so kTol would be too strict here; a twentieth of a pixel still catches a
// wrong layout.
void ExpectRectNear(Rect actual, Rect expected, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

using DP = DrivenTransformProperties;

}  // namespace

/* ------------------------------------------------------------ safe area and aspect fit */

TEST_F(ScreenTest, SafeAreaAnchorsOnTheDeviceProfiles)
{
    // Anchors are the safe area's edges divided by the screen size, with y counted from the
    // bottom. A notch therefore lowers max.y (2300 / 2400 = 0.9583) and a home bar raises min.y
    // (102 / 2532 = 0.0403).
    struct Case {
        const DeviceProfile& profile;
        Vec2 min, max;
    } cases[] = {
        {DeviceProfiles::Standard, {0, 0}, {1, 1}},
        {DeviceProfiles::TallNotch, {0, 0}, {1, 2300.0f / 2400}},
        {DeviceProfiles::TallNotchHomeBar, {0, 102.0f / 2532}, {1, 2391.0f / 2532}},
        {DeviceProfiles::Wide, {0, 0}, {1, 1}},
        {DeviceProfiles::NoDpi, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile.name));
        Screen::Apply(c.profile);
        Vec2 min, max;
        SafeAreaRect::CalcAnchors(min, max);
        ExpectVecNear(min, c.min);
        ExpectVecNear(max, c.max);
    }
}

TEST_F(ScreenTest, AspectFitKeepsTheReferenceAspectOnWiderScreensOnly)
{
    // The scaler only supplies the reference aspect, 1080 / 1920 = 0.5625. On the 1536 × 2048
    // screen the aspect is 0.75, so the fitted width is 0.5625 / 0.75 = 0.75 of the screen and the
    // remaining quarter is split into 0.125 on each side. At 1080 × 2400 the aspect is 0.45,
    // already narrower than the reference, so the full width stays.
    auto* scaler = NewObject("Scaler")->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    struct Case {
        const DeviceProfile& profile;
        float left, right;
    } cases[] = {
        {DeviceProfiles::Wide, 0.125f, 0.875f},  // r = 0.75
        {DeviceProfiles::TallNotch, 0, 1},
        {DeviceProfiles::Standard, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile.name));
        Screen::Apply(c.profile);
        auto* canvas = CreateRootCanvas(TestScene(), "Root");
        auto* rect = CreateStretchedUiObject(*canvas->Owner(), "Rect");
        // Start values outside the range of an anchor, so that a call which returns true without
        // writing its results fails the checks.
        float left = -1, right = -1;
        ASSERT_TRUE(SafeAreaRect::AspectFit(scaler, *rect, left, right));
        EXPECT_NEAR(left, c.left, kTol);
        EXPECT_NEAR(right, c.right, kTol);
    }
    // Nothing to fit to: no scaler, no reference aspect, no root rectangle.
    auto* canvas = CreateRootCanvas(TestScene(), "Root");
    auto* rect = CreateStretchedUiObject(*canvas->Owner(), "Rect");
    // Set once and not refreshed between the refused calls: the checks at the end show that none
    // of them wrote to its outputs.
    float left = -1, right = -1;
    EXPECT_FALSE(SafeAreaRect::AspectFit(nullptr, *rect, left, right));
    // Each half of the resolution is zeroed on its own, because a zero height leaves the aspect
    // undefined while a zero width makes it 0. Both have to be refused.
    scaler->SetReferenceResolution({1080, 0});
    EXPECT_FALSE(SafeAreaRect::AspectFit(scaler, *rect, left, right));
    scaler->SetReferenceResolution({0, 1920});
    EXPECT_FALSE(SafeAreaRect::AspectFit(scaler, *rect, left, right));
    scaler->SetReferenceResolution({1080, 1920});
    // The parent is a plain object outside a canvas, so there is no root rectangle from which to
    // take the screen's aspect.
    auto* loose = NewObject("Plain")->CreateChild("Rect")->AddComponent<RectTransform>();
    EXPECT_FALSE(SafeAreaRect::AspectFit(scaler, *loose, left, right));
    EXPECT_EQ(left, -1);
    EXPECT_EQ(right, -1);
}

TEST_F(ScreenTest, SafeAreaRectFollowsTheDeviceAndReleasesItsValuesWhenDisabled)
{
    Screen::Apply(DeviceProfiles::TallNotch);
    auto* canvas = ReferenceCanvas();
    auto* rect = CreateUiObject(*canvas->Owner(), "Safe");
    // A size delta other than zero would make the rectangle larger than its anchors. The component
    // has to overwrite it with 0, otherwise the area would reach 20 units past the safe area on
    // each side.
    rect->SetSizeDelta({40, 40});
    auto* safe = rect->Owner()->AddComponent<SafeAreaRect>();
    // No frame has run yet: adding the component is enough to lay the rectangle out.
    ExpectVecNear(rect->AnchorMin(), {0, 0});
    ExpectVecNear(rect->AnchorMax(), {1, 2300.0f / 2400});
    EXPECT_EQ(rect->SizeDelta(), (Vec2{0, 0}));
    EXPECT_EQ(rect->DrivenProperties(), DP::Anchors | DP::SizeDelta | DP::Pivot);
    ExpectRectNear(rect->WorldRect(), {0, 0, 1080, 2300});

    // The phone turns into a tablet: the size change lays it out again.
    Screen::Apply(DeviceProfiles::Wide);
    // A new profile is picked up while frames run, unlike SetDirty, which lays out inside the
    // call.
    Frames(2);
    ExpectVecNear(rect->AnchorMax(), {1, 1});

    // With the aspect fit, only the anchors are controlled.
    safe->fitCanvasScalerAspect = true;
    safe->SetDirty();
    ExpectVecNear(rect->AnchorMin(), {0.125f, 0});
    ExpectVecNear(rect->AnchorMax(), {0.875f, 1});
    EXPECT_EQ(rect->DrivenProperties(), DP::Anchors);
    ExpectRectNear(rect->WorldRect(), {192, 0, 1152, 2048});
    Screen::Apply(DeviceProfiles::TallNotch);
    Frames(2);
    // The fit limits the width only. This screen is narrower than the reference, so the horizontal
    // anchors return to 0 and 1, while the notch still lowers the top anchor.
    ExpectVecNear(rect->AnchorMin(), {0, 0});
    ExpectVecNear(rect->AnchorMax(), {1, 2300.0f / 2400});

    // A reference aspect of 0: the fit does nothing, the anchors stay.
    canvas->GetComponent<CanvasScaler>()->SetReferenceResolution({1080, 0});
    // Values the component would not produce itself, so that any write to the anchors would show.
    // Having nothing to fit to, it also gives up control of the properties.
    rect->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    safe->SetDirty();
    EXPECT_EQ(rect->AnchorMin(), (Vec2{0.1f, 0.1f}));
    EXPECT_EQ(rect->DrivenProperties(), DP::None);

    safe->SetEnabled(false);
    EXPECT_EQ(rect->DrivenProperties(), DP::None);
}

/* ------------------------------------------------------------ content between header and footer */

TEST_F(ScreenTest, ContentRectSitsBetweenHeaderAndFooterFromTheNextFrame)
{
    // No profile is applied, so the canvas has the reference height of 1920 units, and the bar
    // heights below are divided by that.
    auto* canvas = ReferenceCanvas();
    auto* header = CreateUiObject(*canvas->Owner(), "Header");
    header->SetSizeDelta({1080, 200});
    auto* footer = CreateUiObject(*canvas->Owner(), "Footer");
    footer->SetSizeDelta({1080, 160});
    auto* screen = CreateUiObject(*canvas->Owner(), "Screen");
    auto* content = CreateUiObject(*screen->Owner(), "Content");
    auto* area = screen->Owner()->AddComponent<SafeAreaContentRect>();
    area->contentRectTransform = Ref<RectTransform>(content);
    // Without a header or footer the content fills its parent. This pass comes from SetDirty and
    // is immediate, in contrast to the header and footer setters below.
    area->SetDirty();
    EXPECT_EQ(screen->AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(screen->AnchorMax(), (Vec2{1, 1}));
    EXPECT_EQ(content->AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(content->AnchorMax(), (Vec2{1, 1}));

    area->SetHeaderRectTransform(header);
    area->SetFooterRectTransform(footer);
    EXPECT_EQ(content->AnchorMax(), (Vec2{1, 1}));  // not yet
    // The setters only take effect in the next frame, so code that reads the content's anchors
    // right after calling them still sees the old layout.
    Frames(1);
    ExpectVecNear(content->AnchorMin(), {0, 160.0f / 1920});   // 0.0833
    ExpectVecNear(content->AnchorMax(), {1, 1 - 200.0f / 1920});  // 0.8958
    EXPECT_EQ(content->DrivenProperties(), DP::Anchors);

    // On the tablet with the aspect fit, the screen narrows; the content keeps its share.
    Screen::Apply(DeviceProfiles::Wide);
    area->fitCanvasScalerAspect = true;
    area->SetDirty();
    // The narrowing is applied to the outer rectangle. The content's anchors are relative to it,
    // so the content becomes narrower along with it and needs no horizontal inset of its own.
    ExpectVecNear(screen->AnchorMin(), {0.125f, 0});
    ExpectVecNear(screen->AnchorMax(), {0.875f, 1});

    area->SetHeaderRectTransform(nullptr);
    // Removing a header is deferred in the same way as setting one. The top anchor goes back to 1
    // because a missing bar takes no space.
    Frames(1);
    ExpectVecNear(content->AnchorMax(), {1, 1});
    // Disabling releases both rectangles at once, the outer one and the content, so that other
    // code may set their anchors again.
    area->SetEnabled(false);
    EXPECT_EQ(content->DrivenProperties(), DP::None);
    EXPECT_EQ(screen->DrivenProperties(), DP::None);
}

/* ------------------------------------------------------------ edge bars */

TEST_F(ScreenTest, TopBarCoversTheNotchPlusItsContent)
{
    // 100 px unsafe at the top of 2400, a canvas 1920 units high: 1920 × 100 / 2400 + 100 = 180.
    Screen::Apply(DeviceProfiles::TallNotch);
    auto* canvas = ReferenceCanvas(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1);
    // The expected heights hold only for a canvas 1920 units high, so this is checked first. At
    // 1.25 px a unit the 100 px notch is 80 units.
    ASSERT_NEAR(canvas->GetComponent<RectTransform>()->Size().y, 1920, kTol);
    auto* bar = CreateUiObject(*canvas->Owner(), "Header");
    // The layout does not control the pivot, so the bar has to bring the right one. With the pivot
    // on its upper edge the bar stays at the top of the screen and grows downwards.
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 0});  // the full width: the layout leaves the width alone
    auto* strip = CreateUiObject(*bar->Owner(), "Content");
    // The pivot on the lower edge keeps the strip at the bottom of the bar, below the notch.
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, 0});
    auto* layout = bar->Owner()->AddComponent<SafeAreaLayout>();
    layout->contentRect = Ref<RectTransform>(strip);
    layout->SetDirty();
    EXPECT_NEAR(bar->Size().y, 180, kTol);
    EXPECT_EQ(bar->AnchorMin(), (Vec2{0, 1}));
    EXPECT_EQ(bar->AnchorMax(), (Vec2{1, 1}));
    EXPECT_NEAR(strip->Size().y, 100, kTol);
    // On the screen (1.25 px a unit): the bar hangs from the top edge, the strip at its bottom.
    ExpectRectNear(bar->WorldRect(), {0, 2400 - 225, 1080, 225});
    ExpectRectNear(strip->WorldRect(), {0, 2400 - 225, 1080, 125});
    EXPECT_EQ(bar->DrivenProperties(), DP::Anchors | DP::SizeDeltaY);
    EXPECT_EQ(strip->DrivenProperties(), DP::Anchors | DP::SizeDelta);

    layout->SetContentSize(160);  // lays out at once
    // 80 units of notch plus 160 of content. On the standard screen, which has no notch, only the
    // 160 remain.
    EXPECT_NEAR(bar->Size().y, 240, kTol);
    Screen::Apply(DeviceProfiles::Standard);
    Frames(2);
    EXPECT_NEAR(bar->Size().y, 160, kTol);
}

TEST_F(ScreenTest, BottomBarCoversTheHomeBarPlusItsContent)
{
    for (const auto& profile : DeviceProfiles::All()) {
        SCOPED_TRACE(std::string(profile.name));
        Screen::Apply(profile);
        auto* canvas = ReferenceCanvas();
        float canvasHeight = canvas->GetComponent<RectTransform>()->Size().y;
        auto* bar = CreateUiObject(*canvas->Owner(), "Footer");
        // Mirrored from the top bar: the bar's pivot is on its lower edge so that it grows
        // upwards, and the strip's is on its upper edge so that it stays above the home bar.
        bar->SetPivot({0.5f, 0});
        auto* strip = CreateUiObject(*bar->Owner(), "Content");
        strip->SetPivot({0.5f, 1});
        auto* layout = bar->Owner()->AddComponent<SafeAreaLayout>();
        layout->layoutEdge = SafeAreaLayout::Edge::Bottom;
        layout->contentRect = Ref<RectTransform>(strip);
        // Comes last because it performs the layout, which needs the edge and the content
        // rectangle to be set already.
        layout->SetContentSize(200);
        // Pixels to canvas units by proportion. On the 1170 × 2532 profile the canvas is about
        // 2337 units high, so 102 px become 2337 × 102 / 2532 = 94 units and the bar is about 294
        // high.
        float unsafe = canvasHeight * profile.safeArea.y / static_cast<float>(profile.height);
        EXPECT_NEAR(bar->Size().y, unsafe + 200, 1e-3f);
        // The strip's lower edge is the top of the unsafe strip, on the screen too.
        EXPECT_NEAR(strip->WorldRect().y, profile.safeArea.y, 0.05f);
        EXPECT_NEAR(bar->WorldRect().y, 0, 0.05f);
        // Destroyed, and a frame run, so that this canvas is gone before the next profile is
        // applied.
        Destroy(canvas->Owner());
        Frames(1);
    }
}

TEST_F(ScreenTest, BarWithoutContentOrCanvasAndSideEdges)
{
    Screen::Apply(DeviceProfiles::TallNotch);
    auto* canvas = ReferenceCanvas();
    auto* bar = CreateUiObject(*canvas->Owner(), "Bar");
    auto* layout = bar->Owner()->AddComponent<SafeAreaLayout>();
    layout->SetDirty();
    EXPECT_NEAR(bar->Size().y, 100, kTol);  // the unsafe strip alone
    layout->layoutEdge = SafeAreaLayout::Edge::Left;
    // Anchors that neither a top nor a bottom bar would have, so that any layout done for a side
    // edge would be noticed.
    bar->SetAnchors({0.2f, 0.2f}, {0.4f, 0.4f});
    layout->SetDirty();
    EXPECT_EQ(bar->AnchorMin(), (Vec2{0.2f, 0.2f}));  // only top and bottom are handled

    // Without a canvas above it there is no scale for turning pixels into units, so the rectangle
    // keeps the size it was created with.
    auto* outside = NewObject("NoCanvas")->AddComponent<RectTransform>();
    outside->Owner()->AddComponent<SafeAreaLayout>()->SetDirty();
    EXPECT_EQ(outside->Size(), (Vec2{100, 100}));
}

/* ------------------------------------------------------------ root-sized rectangles */

TEST_F(ScreenTest, SizeToRootMatchesTheRootAndCentresVertically)
{
    Screen::Apply(DeviceProfiles::TallNotch);
    auto* canvas = ReferenceCanvas(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1);  // 864 × 1920 units
    auto* parent = CreateUiObject(*canvas->Owner(), "Panel");
    // The parent is both off centre and smaller than the root, so a size or position taken from
    // the parent would give different numbers.
    parent->SetAnchoredPosition({0, 200});
    parent->SetSizeDelta({500, 500});
    auto* rect = CreateUiObject(*parent->Owner(), "Cover");
    rect->SetAnchoredPosition({10, 0});
    auto* sizer = rect->Owner()->AddComponent<SizeToRootTransform>();
    sizer->horizontal = true;
    sizer->SetDirty();
    // Each axis is handled on its own: with only horizontal set, the width becomes the root's 864
    // while the height keeps its initial 100 and stays free for others to set.
    EXPECT_NEAR(rect->Size().x, 864, kTol);
    EXPECT_NEAR(rect->Size().y, 100, kTol);
    EXPECT_EQ(rect->DrivenProperties(), DP::SizeDeltaX);

    sizer->vertical = true;
    sizer->SetDirty();
    EXPECT_NEAR(rect->Size().y, 1920, kTol);
    // The parent sits 200 above the root's centre, so -200 cancels that offset. On the screen the
    // centre is then 2400 / 2 = 1200 px. Only the vertical position is taken over; the x of 10 set
    // above remains.
    EXPECT_NEAR(rect->AnchoredPosition().y, -200, kTol);  // its centre on the root's origin
    EXPECT_NEAR(rect->WorldRect().Center().y, 1200, 0.05f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 10, kTol);
    EXPECT_EQ(rect->DrivenProperties(), DP::SizeDeltaX | DP::SizeDeltaY | DP::AnchoredPositionY);
}

/* ------------------------------------------------------------ background cover bars */

TEST_F(ScreenTest, CoverBarsFillTheScreenOutsideTheBackground)
{
    // A 10.8 × 14.4 unit picture before an orthographic camera that shows 19.2 units in height.
    struct Case {
        // Worked for the tall screen: 2400 px / 19.2 units = 125 px a unit, so the picture is 1350
        // × 1800 px. That leaves 600 px of height, 300 for each bar. The width exceeds 1080 px,
        // and the side bars have to stop at 0 instead of going negative.
        const DeviceProfile& profile;
        float top, bottom, left, right;  // canvas units
    } cases[] = {
        {DeviceProfiles::Standard, 240, 240, 0, 0},
        {DeviceProfiles::TallNotch, 300, 300, 0, 0},   // the picture is wider than the screen
        {DeviceProfiles::Wide, 240, 240, 180, 180},    // 256 and 192 px at 0.9375 units a pixel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile.name));
        Screen::Apply(c.profile);
        auto* cameraObject = NewObject("Camera");
        // Moved back so that the picture at z = 0 lies in front of the camera.
        cameraObject->GetTransform().localPosition = {0, 0, -10};
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 9.6f;
        auto* background = NewObject("Background")->AddComponent<render::SpriteRenderer>();
        background->sprite = std::make_shared<Sprite>("bg", Vec2{1080, 1440});
        auto* canvas = ReferenceCanvas();
        auto* cover = CreateStretchedUiObject(*canvas->Owner(), "Cover")->Owner()->AddComponent<BgCoverUI>();
        RectTransform* bars[4];
        for (int i = 0; i < 4; ++i) bars[i] = CreateUiObject(*cover->Owner(), "Bar");
        // All references have to be in place before the first frame, because the bars are sized
        // from them when the component starts.
        cover->sprite = Ref<render::SpriteRenderer>(background);
        cover->targetCamera = Ref<Camera>(camera);
        cover->top = Ref<RectTransform>(bars[0]);
        cover->bottom = Ref<RectTransform>(bars[1]);
        cover->left = Ref<RectTransform>(bars[2]);
        cover->right = Ref<RectTransform>(bars[3]);
        Frames(1);  // it sizes the bars when it starts
        EXPECT_NEAR(bars[0]->SizeDelta().y, c.top, 0.05f);
        EXPECT_NEAR(bars[1]->SizeDelta().y, c.bottom, 0.05f);
        EXPECT_NEAR(bars[2]->SizeDelta().x, c.left, 0.05f);
        EXPECT_NEAR(bars[3]->SizeDelta().x, c.right, 0.05f);
        // A new rectangle has a size delta of 100 × 100, so a 0 here shows that the bar's width is
        // set as well as its height.
        EXPECT_EQ(bars[0]->SizeDelta().x, 0);
        // Cleared for each profile so that no camera, picture or canvas remains for the next case.
        for (auto* o : {cameraObject, background->Owner(), canvas->Owner()}) Destroy(o);
        Frames(1);
    }
}

TEST_F(ScreenTest, CoverBarsNeedASpriteAndACameraAndSkipMissingBars)
{
    auto* canvas = ReferenceCanvas();
    auto* cover = CreateStretchedUiObject(*canvas->Owner(), "Cover")->Owner()->AddComponent<BgCoverUI>();
    auto* bar = CreateUiObject(*cover->Owner(), "Top");
    cover->top = Ref<RectTransform>(bar);
    Frames(1);
    EXPECT_EQ(bar->SizeDelta(), (Vec2{100, 100}));  // no sprite, no camera: untouched

    auto* camera = NewObject("Camera")->AddComponent<Camera>();
    camera->orthographic = true;
    camera->Owner()->GetTransform().localPosition = {0, 0, -10};
    auto* background = NewObject("Background")->AddComponent<render::SpriteRenderer>();
    background->sprite = std::make_shared<Sprite>("bg", Vec2{100, 100});
    cover->sprite = Ref<render::SpriteRenderer>(background);
    cover->targetCamera = Ref<Camera>(camera);
    // The start has already passed without a sprite or camera, so the sizing is requested
    // directly. The bottom, left and right references are still empty and have to be skipped.
    cover->Adjust();  // only the top bar is there
    EXPECT_GT(bar->SizeDelta().y, 0);
}

/* ------------------------------------------------------------ field of view */

TEST_F(ScreenTest, FieldOfViewWidensOnScreensTallerThanSixteenByNine)
{
    // Above 16:9 the vertical angle grows so that the horizontal one stays the same. For 1080 ×
    // 2400 the ratio is 2.222 / 1.778 = 1.25, and 2 × atan(1.25 × tan 22.5°) = 54.74. Less tall
    // and landscape screens keep 45 and are not narrowed, and a 0 × 0 screen also gives 45 instead
    // of dividing by zero.
    struct Case {
        int w, h;
        float fov;
    } cases[] = {{1080, 1920, 45}, {1080, 2400, 54.74f}, {1536, 2048, 45}, {1170, 2532, 53.52f}, {0, 0, 45}, {2400, 1080, 45}};
    for (auto c : cases) EXPECT_NEAR(FieldOfViewSetting::FieldOfViewFor(c.w, c.h), c.fov, 0.01f) << c.w << "x" << c.h;

    auto* object = NewObject("GameCamera");
    auto* camera = object->AddComponent<Camera>();
    object->AddComponent<FieldOfViewSetting>();
    Frames(1);
    EXPECT_NEAR(camera->fieldOfView, 45, 1e-4f);
    Screen::Apply(DeviceProfiles::TallNotch);
    Frames(1);
    EXPECT_NEAR(camera->fieldOfView, 54.74f, 0.01f);
    camera->fieldOfView = 70;  // set by someone else, the screen unchanged: left alone
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 70);
}

/* ------------------------------------------------------------ render scale and frame rate */

namespace {

// The three settings that change together: while a screen asks, the scale is the requested one,
// vsync is 0 and the rate is 60. With nobody asking they return to the recorded defaults, here 1,
// 1 and -1, where -1 leaves the rate to the platform.
struct RenderState {
    float scale;
    int vSync;
    int fps;
};

void ExpectRender(RenderState expected)
{
    EXPECT_NEAR(RenderSettings::RenderScale(), expected.scale, kTol);
    EXPECT_EQ(RenderSettings::VSyncCount(), expected.vSync);
    EXPECT_EQ(RenderSettings::TargetFrameRate(), expected.fps);
}

}  // namespace

TEST_F(ScreenTest, LowestRequestedRenderScaleAndSixtyFramesWhileScreensAsk)
{
    NewObject("ScreenAdjustment")->AddComponent<ScreenAdjustment>();
    Frames(1);  // records 1, vsync 1, the platform's rate
    // The scale is set before the frame in which the component starts, because starting is what
    // registers the request.
    auto add = [&](float scale) {
        auto* c = NewObject("Screen")->AddComponent<ApplyScreenAdjustment>();
        c->SetRenderScale(scale);
        Frames(1);
        return c;
    };
    // The frame after Destroy lets the request be withdrawn before the settings are read.
    auto remove = [&](ApplyScreenAdjustment* c) {
        Destroy(c->Owner());
        Frames(1);
    };
    auto* a = add(0.7f);
    ExpectRender({0.7f, 0, 60});
    auto* b = add(0.8f);
    ExpectRender({0.7f, 0, 60});
    EXPECT_EQ(ScreenAdjustment::GetCounter(), 2);
    // The screen with the lowest scale leaves first, so the result has to be found again among
    // those that remain: 0.8, not the default and not the old 0.7.
    remove(a);
    ExpectRender({0.8f, 0, 60});
    remove(b);
    ExpectRender({1, 1, -1});
    EXPECT_EQ(ScreenAdjustment::GetCounter(), 0);
}

TEST_F(ScreenTest, RemovalNeverLeavesAScaleAboveTheDefault)
{
    // Set before the component's first frame, so 0.8 is what gets recorded as the default.
    RenderSettings::SetRenderScale(0.8f);
    NewObject("ScreenAdjustment")->AddComponent<ScreenAdjustment>();
    Frames(1);
    auto* high = NewObject("A")->AddComponent<ApplyScreenAdjustment>();
    high->SetRenderScale(1.0f);
    Frames(1);
    // A request above the default is honoured when it is added; the limit by the default applies
    // on removal.
    ExpectRender({1.0f, 0, 60});
    auto* higher = NewObject("B")->AddComponent<ApplyScreenAdjustment>();
    higher->SetRenderScale(1.2f);
    Frames(1);
    Destroy(higher->Owner());
    Frames(1);
    // The minimum of the remaining request and the default, min(1.0, 0.8) = 0.8. The rate stays at
    // 60 because one screen is still asking.
    ExpectRender({0.8f, 0, 60});  // 1.0 still registered, but the default is lower
}

TEST_F(ScreenTest, DefaultsNeverRecordedOrAProfileWithoutDpiGiveNoRenderScaleOfZero)
{
    for (const auto* profile : {&DeviceProfiles::NoDpi, &DeviceProfiles::TallNotch}) {
        SCOPED_TRACE(std::string(profile->name));
        // Also forgets the defaults recorded in the previous round, so each profile goes through
        // the first registration again.
        ResetAll();
        Screen::Apply(*profile);
        // No ScreenAdjustment component: the first registration records the defaults.
        auto* c = NewObject("Screen")->AddComponent<ApplyScreenAdjustment>();
        c->SetRenderScale(0.7f);
        Frames(1);
        ExpectRender({0.7f, 0, 60});
        Destroy(c->Owner());
        Frames(1);
        ExpectRender({1, 1, -1});
    }

    // A screen destroyed before it started was never counted.
    auto* early = NewObject("Early")->AddComponent<ApplyScreenAdjustment>();
    // No frame has run, so the component has not started. Its destruction must not lower the
    // counter, or the count would no longer match the screens that ask.
    Destroy(early->Owner());
    Frames(1);
    EXPECT_EQ(ScreenAdjustment::GetCounter(), 0);
    ExpectRender({1, 1, -1});
    // The counter stops at 0 and does not accept a negative value.
    ScreenAdjustment::SetCounter(-5);
    EXPECT_EQ(ScreenAdjustment::GetCounter(), 0);

    // A ScreenAdjustment starting while a screen asks keeps the true defaults.
    auto* asking = NewObject("Asking")->AddComponent<ApplyScreenAdjustment>();
    asking->SetRenderScale(0.5f);
    Frames(1);
    // It starts while the scale is 0.5, vsync 0 and the rate 60. Recording those as defaults would
    // leave the game at half scale after the last screen has gone.
    NewObject("LateAdjustment")->AddComponent<ScreenAdjustment>();
    Frames(1);
    Destroy(asking->Owner());
    Frames(1);
    ExpectRender({1, 1, -1});
}
