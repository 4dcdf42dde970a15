/*
 * Checks small text and layout widgets: page turning, letter counts, width conversion, line breaks
 * in names, a follower and a scrolling marquee. The string helpers are called directly, some with
 * a bare Text to write to. Widgets that watch another object live in a scene, and the tests run
 * frames between a change and its check. Expected numbers are simple enough to work out by hand,
 * as a text's length is counted in characters and the marquee moves a fixed distance a frame.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "ui/AdjustItemName.h"
#include "ui/CharacterConversion.h"
#include "ui/ChackLetterCount.h"
#include "ui/PageControlUI.h"
#include "ui/TextListScroller.h"
#include "ui/TraceTargetTransform.h"

using engine::Ref;

namespace tn_test {
namespace {

// Builds a page control with both buttons, a page number, two sprites and a sound, and records the
// pages it reports.
class PageControlTest : public AudioTest {
protected:
    PageControlTest()
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas")->Owner();
        auto* o = canvas->CreateChild("Pages");
        o->AddComponent<engine::ui::RectTransform>();
        pages = o->AddComponent<PageControlUI>();
        next = engine::ui::CreateButton(*o, "Next");
        back = engine::ui::CreateButton(*o, "Back");
        pages->nextPageButton = Ref<engine::ui::Button>(next);
        pages->backPageButton = Ref<engine::ui::Button>(back);
        pages->pageNumText = Ref<engine::ui::Text>(engine::ui::CreateText(*o, "Num"));
        pages->enableSprite = std::make_shared<const engine::ui::Sprite>("on", engine::Vec2{1, 1});
        pages->disableSprite = std::make_shared<const engine::ui::Sprite>("off", engine::Vec2{1, 1});
        pages->pageChangeSoundInfo = SoundInfo(Clip("page"), SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
        // The reported page counts from 0 and the shown one from 1: event 1 goes with the text
        // "2/3".
        pages->onPageChanged().Add([this](int p) { events.push_back(p); });
        // The control was added to an active object before its fields were filled, so this frame
        // lets it start with everything in place.
        Frames(1);
    }
    std::string Shown() const { return pages->pageNumText->GetText(); }

    PageControlUI* pages = nullptr;
    engine::ui::Button* next = nullptr;
    engine::ui::Button* back = nullptr;
    std::vector<int> events;
};

TEST_F(PageControlTest, NoElementsIsOnePageWithBothButtonsOff)
{
    // The arguments are the page to start on, the number of elements and the elements on a page.
    // No elements still make one page, and with no neighbour on either side both buttons are off.
    pages->Initialize(0, 0, 5);
    EXPECT_EQ(Shown(), "1/1");
    EXPECT_FALSE(next->Interactable());
    EXPECT_FALSE(back->Interactable());
    EXPECT_EQ(dynamic_cast<engine::ui::Image*>(next->TargetGraphic())->GetSprite(), pages->disableSprite);
    pages->Initialize(0, 7, 0);  // a display count below 1 is one a page
    EXPECT_EQ(Shown(), "1/7");
}

TEST_F(PageControlTest, NextTurnsToTheLastPageWithEventsAndSounds)
{
    // Eleven elements at five a page make 5 + 5 + 1, so the division has to round up to 3 pages.
    pages->Initialize(0, 11, 5);
    EXPECT_EQ(Shown(), "1/3");
    next->Click();
    next->Click();
    EXPECT_EQ(Shown(), "3/3");
    EXPECT_FALSE(next->Interactable());
    EXPECT_TRUE(back->Interactable());
    EXPECT_EQ(dynamic_cast<engine::ui::Image*>(back->TargetGraphic())->GetSprite(), pages->enableSprite);
    // Just the two clicks: Initialize itself reported no page, and the sound count below shows
    // that it played nothing either.
    EXPECT_EQ(events, (std::vector<int>{1, 2}));
    EXPECT_EQ(EventsOf(engine::audio::AudioEvent::Kind::Play).size(), 2u);
    back->Click();
    EXPECT_EQ(Shown(), "2/3");
}

// Gives the widgets below an engine and a scene without the audio set-up that page turning needs.
class TextWidgetTest : public EngineTest {};

TEST(LetterCount, GreenFromOneToTenRedOtherwise)
{
    engine::ui::Text label;
    struct Case {
        const char* letter;
        const char* shown;
    };
    // Characters are counted, not bytes: the four kana take 12 bytes in UTF-8 but show as 4. The
    // other cases stand at the limits, with 0 and 11 just outside and 10 still green.
    for (auto c : {Case{"", "<color=#FF0000>0</color>/10"}, Case{"ねこねこ", "<color=#00FF00>4</color>/10"},
                   Case{"0123456789", "<color=#00FF00>10</color>/10"},
                   Case{"0123456789a", "<color=#FF0000>11</color>/10"}}) {
        ChackLetterCount::SetLetterCount(c.letter, label);
        EXPECT_EQ(label.GetText(), c.shown) << c.letter;
    }
}

TEST_F(TextWidgetTest, LetterCountFollowsItsField)
{
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas")->Owner();
    auto* fieldObject = canvas->CreateChild("Field");
    auto* field = fieldObject->AddComponent<engine::ui::InputField>();
    auto* label = engine::ui::CreateText(*canvas, "Count");
    auto* counter = canvas->AddComponent<ChackLetterCount>();
    counter->inputField = Ref<engine::ui::InputField>(field);
    counter->text = Ref<engine::ui::Text>(label);
    // The first frame already writes the count, so the label is right before anything has been
    // typed.
    Frames(1);
    EXPECT_EQ(label->GetText(), "<color=#FF0000>0</color>/10");
    field->SetText("たま");
    Frames(1);
    EXPECT_EQ(label->GetText(), "<color=#00FF00>2</color>/10");
}

TEST(CharacterConversion, PrintableAsciiRoundTripsAndOtherTextStays)
{
    // The full-width forms lie 0xFEE0 above printable ASCII: '4' is U+0034, and U+0034 + 0xFEE0 is
    // U+FF14. Converting back subtracts the same amount.
    EXPECT_EQ(CharacterConversion::ConvertToFullWidth("42"), "\uFF14\uFF12");
    EXPECT_EQ(CharacterConversion::ConvertToHalfWidth("\uFF14\uFF12"), "42");
    EXPECT_EQ(CharacterConversion::ConvertToFullWidth(""), "");
    // Japanese text and spaces are not shifted into other characters.
    EXPECT_EQ(CharacterConversion::ConvertToFullWidth("ねこ 1"), "ねこ \uFF11");
    EXPECT_EQ(CharacterConversion::ConvertToHalfWidth("ねこ"), "ねこ");
}

TEST_F(TextWidgetTest, NoBreakSpacesReplaceSpacesAndFollowTheLabel)
{
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas")->Owner();
    auto* label = engine::ui::CreateText(*canvas, "Name", "a b");
    label->Owner()->AddComponent<NoBreakSpaceConverter>();
    // No frame has run yet, so text that is already there is converted as soon as the component is
    // added. Text set later is converted by the next frame.
    EXPECT_EQ(label->GetText(), "a\u00A0b");
    Frames(1);
    label->SetText("c d e");
    Frames(1);
    EXPECT_EQ(label->GetText(), "c\u00A0d\u00A0e");
}

TEST(AdjustItemName, BreaksAtTheFirstSeparatorOrSizesAutomatically)
{
    AdjustItemName fit;
    fit.newlineCharacter = {"・"};
    engine::ui::Text label;
    // 16 units, the separator at 12: first 12, " \n ", then 4 from the separator.
    std::string name = "ABCDEFGHIJKL・xyz";
    // The separator is not used up by the break: it opens the second line. The break itself is a
    // line feed with a space on each side.
    EXPECT_EQ(fit.OptimizeAndDisplay(name, label, true), "ABCDEFGHIJKL \n ・xyz");
    EXPECT_EQ(label.GetText(), "ABCDEFGHIJKL \n ・xyz");
    EXPECT_TRUE(label.ResizeTextForBestFit());
    EXPECT_EQ(label.ResizeTextMaxSize(), 53);

    engine::ui::Text plain;
    // Ten characters are short enough to stay as they are, with no break and no automatic size.
    EXPECT_EQ(fit.OptimizeAndDisplay("0123456789", plain, true), "0123456789");
    EXPECT_FALSE(plain.ResizeTextForBestFit());
    // Braces come back unchanged, so a name is not taken for a format string.
    EXPECT_EQ(fit.OptimizeAndDisplay("{0}{1}", plain, true), "{0}{1}");

    engine::ui::Text longName;
    // Thirteen characters without a separator cannot be broken, so the text stays whole and the
    // label's automatic size has to make it fit.
    EXPECT_EQ(fit.OptimizeAndDisplay("0123456789abc", longName, true), "0123456789abc");
    EXPECT_TRUE(longName.ResizeTextForBestFit());
    // The same label again: false must also switch off the automatic size that the call before had
    // turned on.
    fit.OptimizeAndDisplay("0123456789abc", longName, false);
    EXPECT_FALSE(longName.ResizeTextForBestFit());
}

TEST_F(TextWidgetTest, FollowerTracesItsNamedTargetPerAxis)
{
    auto* root = NewObject("Room");
    auto* target = root->CreateChild("Cat")->CreateChild("Head");
    target->SetWorldPosition({5, 6, 7});
    auto* follower = NewObject("Icon");
    auto* trace = follower->AddComponent<TraceTargetTransform>();
    trace->findRootTransform = Ref<engine::SceneObject>(root);
    // With z not traced, the follower should end at x = 5 + 1 = 6 and y = 6 from target and
    // offset, and keep its own z of 9.
    trace->tracePosZ = false;
    trace->offsetPos = {1, 0, 0};
    follower->SetWorldPosition({0, 0, 9});
    // The name is a path below the root object: first Cat, then its child Head.
    trace->SetTargetTransformName("Cat/Head");
    EXPECT_EQ(trace->TargetTransform(), target);
    Frames(1);
    auto p = follower->WorldPosition();
    EXPECT_FLOAT_EQ(p.x, 6);
    EXPECT_FLOAT_EQ(p.y, 6);
    EXPECT_FLOAT_EQ(p.z, 9);
    trace->SetTargetTransformName("");
    EXPECT_EQ(trace->TargetTransform(), nullptr);
    // Dropping the target also moves the follower back; otherwise x would still be 6.
    EXPECT_FLOAT_EQ(follower->GetTransform().localPosition.x, 0);
    trace->SetTargetTransformName("Nobody");
    EXPECT_EQ(trace->TargetTransform(), nullptr);
}

}  // namespace
}  // namespace tn_test

namespace tn_test {
namespace {

// Puts a label and its copy under a mask 100 units wide. The copy follows the label so that a
// scrolling text has no empty stretch.
class MarqueeTest : public EngineTest {
protected:
    MarqueeTest()
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas")->Owner();
        auto* maskRect = engine::ui::CreateUiObject(*canvas, "Mask");
        maskRect->SetSizeDelta({100, 40});
        maskRect->Owner()->AddComponent<engine::ui::RectMask2D>();
        auto* o = engine::ui::CreateUiObject(*maskRect->Owner(), "Scroller")->Owner();
        label = engine::ui::CreateText(*o, "Label");
        copy = engine::ui::CreateText(*o, "Copy");
        // At this size a letter is 10 units wide, so five letters take 50 and fit the mask, while
        // twenty take 200 and do not.
        label->SetFontSize(20);
        copy->SetFontSize(20);
        // Switched off so that the scroller wakes with both texts and its speed already set.
        o->SetActive(false);
        scroller = o->AddComponent<TextListScroller>();
        scroller->text = {Ref<engine::ui::Text>(label)};
        scroller->scrollText = {Ref<engine::ui::Text>(copy)};
        scroller->SetScrollSpeed(600);  // 10 units a frame
        o->SetActive(true);
    }
    float X(engine::ui::Text* t) { return t->GetRectTransform()->AnchoredPosition().x; }

    engine::ui::Text* label = nullptr;
    engine::ui::Text* copy = nullptr;
    TextListScroller* scroller = nullptr;
};

TEST_F(MarqueeTest, ShortTextStandsStillAndTheSameTextIsNoChange)
{
    EXPECT_TRUE(scroller->SetText("short"));  // 50 units in a mask of 100
    // The result tells whether the text was new, so setting the same one again gives false.
    EXPECT_FALSE(scroller->SetText("short"));
    EXPECT_FALSE(scroller->IsScroll()[0]);
    EXPECT_FALSE(copy->IsEnabled());
    // Longer than the 120 frames that a wide text waits, so standing still here is more than the
    // wait before scrolling.
    Frames(200);
    EXPECT_FLOAT_EQ(X(label), 0);
}

TEST_F(MarqueeTest, WideTextWaitsThenScrollsAndWrapsBehindItsCopy)
{
    ASSERT_TRUE(scroller->SetText("ABCDEFGHIJKLMNOPQRST"));  // 200 units
    EXPECT_TRUE(scroller->IsScroll()[0]);
    EXPECT_TRUE(copy->IsEnabled());
    EXPECT_EQ(copy->GetText(), label->GetText());
    EXPECT_FLOAT_EQ(X(copy), 250);  // 200 + spacing 50
    Frames(120);  // two seconds of waiting
    EXPECT_FLOAT_EQ(X(label), 0);
    Frames(21);  // then 10 a frame; past -200 the label goes behind the copy
    // In 21 frames both texts move about 210 units: the copy from 250 to near 40, and the label
    // past -200, where it is put 250 behind the copy. The next check compares the two positions
    // with each other, not with fixed numbers.
    EXPECT_LT(X(copy), 250);
    EXPECT_NEAR(X(label), X(copy) + 250, 1e-3);
    // Switching off while the text is moving must leave nothing half scrolled: the label returns
    // to 0 and the copy is hidden.
    scroller->SetEnabled(false);
    EXPECT_FLOAT_EQ(X(label), 0);
    EXPECT_FALSE(scroller->IsScroll()[0]);
    EXPECT_FALSE(copy->IsEnabled());
}

}  // namespace
}  // namespace tn_test
