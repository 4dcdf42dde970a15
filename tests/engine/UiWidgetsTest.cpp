/*
 * Checks toggles, sliders, scroll views, input fields and dropdowns through the touches and text a
 * player would give them. Widgets are placed around the centre of the 1080 × 1920 screen, so a
 * tap's coordinates are (540, 960) plus an offset. Touches take a frame for each step, and the
 * scroll view's speed depends on those steps. Listeners collect the reported values in order, so a
 * repeated or missing event shows as well as a wrong one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace engine::ui;

namespace {

class UiWidgetsTest : public tn_test::UiTest {
protected:
    UiWidgetsTest() : canvas_(CreateRootCanvas(TestScene(), "Canvas")) {}

    // Creates an object of the given size at an offset from the screen's centre and adds the
    // widget T to it. The image is what the hit test finds; it is added before the widget.
    template <typename T>
    T* Place(const std::string& name, Vec2 at, Vec2 size)
    {
        auto* r = CreateUiObject(*canvas_->Owner(), name);
        r->SetAnchoredPosition(at);
        r->SetSizeDelta(size);
        r->Owner()->AddComponent<Image>();
        return r->Owner()->AddComponent<T>();
    }

    Canvas* canvas_;
};

}  // namespace

TEST_F(UiWidgetsTest, ToggleAndSliderFollowTaps)
{
    auto* toggle = Place<Toggle>("Toggle", {0, 300}, {100, 100});
    auto* check = CreateImage(*toggle->Owner(), "Check");
    // With the check mark out of the hit test, taps land on the toggle's own image.
    check->SetRaycastTarget(false);
    toggle->SetCheckGraphic(check);
    std::vector<bool> seen;
    toggle->OnValueChanged().Add([&](bool on) { seen.push_back(on); });
    // The toggle is off, so attaching the mark must hide it without waiting for a change.
    EXPECT_FALSE(check->IsEnabled());
    Tap({540, 1260});
    Tap({540, 1260});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->IsEnabled());

    auto* slider = Place<Slider>("Slider", {0, 0}, {400, 40});
    auto* fill = CreateUiObject(*slider->Owner(), "Fill");
    slider->SetFillRect(fill);
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->OnValueChanged().Add([&](float v) { values.push_back(v); });
    // The slider covers x 340 to 740, so 640 is 300 of 400 along.
    Tap({640, 960});  // three quarters along: 7.5, rounded
    EXPECT_EQ(slider->Value(), 8);
    // The fill shows the rounded value, 8 of 10, not the finger's 0.75.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.8f);
    Down({640, 960});
    // 160 of 400 along gives 4.
    MoveTo({500, 960});
    MoveTo({200, 960});  // past the start: clamped
    Up({200, 960});
    EXPECT_EQ(slider->Value(), 0);
    // Pressing at 640 again leaves the value at 8 and reports nothing; only changes are reported.
    EXPECT_EQ(values, (std::vector<float>{8, 4, 0}));
}

TEST_F(UiWidgetsTest, ScrollRectDragsItsContentWithinBoundsAndTakesTheTapFromItsButtons)
{
    // A 400 × 400 viewport over the screen's centre: y 760..1160; content 1000 high.
    auto* view = CreateUiObject(*canvas_->Owner(), "Viewport");
    view->SetSizeDelta({400, 400});
    view->Owner()->AddComponent<Image>();
    view->Owner()->AddComponent<RectMask2D>();
    auto* scroll = view->Owner()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    auto* content = CreateUiObject(*view->Owner(), "Content");
    // Anchored to the view's top edge with the pivot at its own top, the content hangs down from y
    // 1160, and a change of height moves only its lower edge.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    scroll->SetContent(content);
    int top = 0, bottom = 0;
    auto* topButton = PlaceButton(*content->Owner(), "Top", {0, 0}, {200, 100}, &top);
    // PlaceButton positions against centred anchors, so the position is set again once the anchors
    // are changed. Top's centre is then at 1160 - 100 = 1060, Bottom's at 160 + 100 = 260.
    topButton->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
    topButton->GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
    auto* bottomButton = PlaceButton(*content->Owner(), "Bottom", {0, 0}, {200, 100}, &bottom);
    bottomButton->GetComponent<RectTransform>()->SetAnchors({0.5f, 0}, {0.5f, 0});
    bottomButton->GetComponent<RectTransform>()->SetAnchoredPosition({0, 100});

    // 1 is the top of the content and 0 its end.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    Tap({540, 1060});
    EXPECT_EQ(top, 1);
    Tap({540, 260});  // where the bottom button lies, outside the viewport: clipped
    EXPECT_EQ(bottom, 0);

    // A drag that starts on a button moves the content and clicks nothing.
    Down({540, 1060});
    MoveTo({540, 1160});
    MoveTo({540, 1260});
    EXPECT_TRUE(scroll->IsDragging());
    Up({540, 1260});
    EXPECT_EQ(top, 1);
    // The finger moved up by 200 of the 600 that the content exceeds the view by: 1 - 200 / 600.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 400.0f / 600.0f, 1e-4);

    // Past the end the content stops at the viewport's edge.
    Down({540, 900});
    // A pull of 1000 where only 400 are left.
    MoveTo({540, 1900});
    Up({540, 1900});
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    // At the end the content's lower edge is at 760, which puts Bottom's centre at 860, inside the
    // view.
    Tap({540, 860});
    EXPECT_EQ(bottom, 1);

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->WorldRect().YMax(), 1160);

    // A content shorter than the view: the top stays at the view's top, and
    // a drag has nothing to scroll.
    content->SetSizeDelta({0, 0});
    // Set while the content has no height, as for a list that is filled later; the top must hold
    // when it grows to 250.
    scroll->SetVerticalNormalizedPosition(1);
    content->SetSizeDelta({0, 250});
    EXPECT_FLOAT_EQ(content->WorldRect().YMax(), 1160);
    Down({540, 1060});
    MoveTo({540, 1160});
    MoveTo({540, 1260});
    Up({540, 1260});
    EXPECT_FLOAT_EQ(content->WorldRect().YMax(), 1160);
    scroll->SetVerticalNormalizedPosition(0);
    // Position 0 still works on a short content: it puts the lower edge on the view's.
    EXPECT_FLOAT_EQ(content->WorldRect().y, 760);
}

TEST_F(UiWidgetsTest, ScrollRectGlidesOnAfterAFlickSlowsDownAndStopsAtAnEnd)
{
    // A 400 × 400 viewport, content 4000 high: a long way to go.
    auto* view = CreateUiObject(*canvas_->Owner(), "Viewport");
    view->SetSizeDelta({400, 400});
    view->Owner()->AddComponent<Image>();
    auto* scroll = view->Owner()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    auto* content = CreateUiObject(*view->Owner(), "Content");
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 4000});
    scroll->SetContent(content);

    // Without inertia the content stops with the finger.
    Down({540, 800});
    // Five moves of 30, one a frame: at 60 frames a second that is a speed of about 1800.
    for (float y = 830; y <= 950; y += 30) MoveTo({540, y});
    Up({540, 950});
    const float stopped = scroll->VerticalNormalizedPosition();
    Frames(10);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), stopped);
    EXPECT_EQ(scroll->Velocity(), Vec2{});

    // With it: the content runs on in the flick's direction, slower every frame.
    scroll->SetInertia(true);
    scroll->SetDecelerationRate(0.135f);
    Down({540, 800});
    for (float y = 830; y <= 950; y += 30) MoveTo({540, y});
    Up({540, 950});
    const float released = scroll->VerticalNormalizedPosition();
    const float speed = scroll->Velocity().y;
    ASSERT_GT(speed, 1000);  // about 30 px a frame upwards
    Frames(60);              // a second
    // Moving the content up lowers the position towards 0.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), released);
    // The deceleration rate is the share of the speed left after one second.
    EXPECT_NEAR(scroll->Velocity().y, speed * 0.135f, speed * 0.03f);
    Frames(600);
    // Decay alone would only make the speed ever smaller; the exact zero requires that it is cut
    // off at some point.
    EXPECT_EQ(scroll->Velocity(), Vec2{});
    const float rest = scroll->VerticalNormalizedPosition();
    // The content stopped short of its end, so it was the slowing down that stopped it.
    EXPECT_GT(rest, 0);

    // A flick towards an end stops there, its speed gone.
    scroll->SetDecelerationRate(0.9f);
    // At 100 a frame and a rate of 0.9, about a third of the speed would be left after ten
    // seconds, so a speed of zero here comes from reaching the end.
    Down({540, 800});
    for (float y = 900; y <= 1400; y += 100) MoveTo({540, y});
    Up({540, 1400});
    Frames(600);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
    EXPECT_EQ(scroll->Velocity(), Vec2{});
}

TEST_F(UiWidgetsTest, InputFieldKeepsOnlyWhatItsRulesAllow)
{
    // What is put in, what the field must keep and what its label must show; the last two differ
    // for the masked types. A limit of 0 means none.
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
        const char* shown;
    };
    using CT = InputField::ContentType;
    // A minus counts only in front, and a number keeps one point, an address one @. Masking puts
    // one star per character, not per byte. The literals are split after a hex escape because a
    // following b or c would be read as another hex digit.
    const Case cases[] = {
        {CT::Standard, 0, "ねこ 12\n", "ねこ 12", "ねこ 12"},
        {CT::IntegerNumber, 0, "-12-3a4", "-1234", "-1234"},
        {CT::DecimalNumber, 0, "3.1.4x", "3.14", "3.14"},
        {CT::Alphanumeric, 0, "ab_C9 ね", "abC9", "abC9"},
        {CT::EmailAddress, 0, "a@b@c.jp", "a@bc.jp", "a@bc.jp"},
        {CT::Pin, 4, "123456", "1234", "****"},
        {CT::Password, 0, "パス", "パス", "**"},
        // The limit counts UTF-16 units: the cat face takes two of the three.
        {CT::Standard, 3, "a\xF0\x9F\x90\xB1" "bc", "a\xF0\x9F\x90\xB1", "a\xF0\x9F\x90\xB1"},
        // Broken UTF-8 never enters.
        {CT::Standard, 0, "a\xE3\x81" "b", "ab", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* field = Place<InputField>("Field", {0, 0}, {400, 80});
        auto* label = CreateText(*field->Owner(), "Text");
        field->SetTextComponent(label);
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        // Set last, since the type and the limit filter the text as it enters.
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.expected);
        EXPECT_EQ(label->GetText(), c.shown);
        Destroy(field->Owner());
        Frames(1);
    }
}

TEST_F(UiWidgetsTest, InputFieldEditsWhileFocusedAndEndsWhenTheTapGoesElsewhere)
{
    auto* field = Place<InputField>("Field", {0, 0}, {400, 80});
    field->SetCharacterLimit(5);
    std::vector<std::string> ended;
    field->OnEndEdit().Add([&](const std::string& t) { ended.push_back(t); });

    field->Type("abc");
    EXPECT_EQ(field->GetText(), "");  // not focused
    Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    // The limit of 5 cuts this to "abcde"; the backspace makes room for the "z".
    field->Type("abcdefg");
    field->Backspace();
    field->Type("z");
    EXPECT_EQ(field->GetText(), "abcdz");
    Tap({100, 100});  // on nothing
    EXPECT_FALSE(field->IsFocused());
    // Ended once, with the final text, by the tap that hit nothing.
    EXPECT_EQ(ended, (std::vector<std::string>{"abcdz"}));
}

TEST_F(UiWidgetsTest, DropdownOpensAListAboveEverythingAndClosesOnAChoiceOrOutside)
{
    auto* dropdown = Place<Dropdown>("Prefecture", {0, 0}, {400, 100});
    auto* caption = CreateText(*dropdown->Owner(), "Caption");
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({"北海道", "青森県", "岩手県"});
    std::vector<int> chosen;
    dropdown->OnValueChanged().Add([&](int v) { chosen.push_back(v); });
    int beneath = 0;
    auto* over = CreateRootCanvas(TestScene(), "Other", 5);  // a canvas above the dropdown's
    // Centred at y 810, this button spans 760 to 860 and so lies partly under the second option
    // once the list is open.
    PlaceButton(*over->Owner(), "Beneath", {0, -150}, {400, 100}, &beneath);
    // The first option is shown without a choice, and chosen stays empty until a tap picks one.
    EXPECT_EQ(caption->GetText(), "北海道");

    Tap({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    ASSERT_EQ(dropdown->ListItems().size(), 3u);
    Tap({540, 785});  // the second option (y 710..810), lying over the other canvas's button
    EXPECT_FALSE(dropdown->IsExpanded());
    // Options count from 0, so the second one is 1.
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_EQ(caption->GetText(), "青森県");
    EXPECT_EQ(beneath, 0);

    Tap({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({100, 100});  // the blocker
    EXPECT_FALSE(dropdown->IsExpanded());
    // Closing from outside reports no choice.
    EXPECT_EQ(chosen.size(), 1u);
    // With the list closed, the button beneath gets the tap, so no blocker is left behind.
    Tap({540, 810});
    EXPECT_EQ(beneath, 1);
}
