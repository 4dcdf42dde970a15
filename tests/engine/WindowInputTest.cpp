// The window's events as SDL delivers them (pushed into its queue here)
// become touches, mouse input, text for the focused field and a close.

#include <SDL.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/WindowInput.h"
#include "engine/ui/InputField.h"

using namespace engine;

namespace {

class WindowInputTest : public tn_test::UiTest {
protected:
    void Push(SDL_Event e)
    {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Frame()
    {
        window_.Pump();
        Frames(1);
    }
    const input::Touch* TouchOf(int finger) { return Eng().GetInput().FindTouch(finger); }

    input::WindowInput window_{Eng().GetInput()};
};

}  // namespace

TEST_F(WindowInputTest, FingersTakeTheLowestFreeSlotsAndMadeUpMouseEventsAreIgnored)
{
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 88, 0.5f, 0.5f);
    SDL_Event fake{};  // the mouse event SDL makes up from a touch
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    Push(fake);
    Frame();
    ASSERT_NE(TouchOf(0), nullptr);
    ASSERT_NE(TouchOf(1), nullptr);
    EXPECT_EQ(TouchOf(0)->position, (Vec2{270, 1440}));  // from the top-left to the lower-left origin
    EXPECT_EQ(TouchOf(1)->position, (Vec2{540, 960}));
    EXPECT_FALSE(Eng().GetInput().IsMouseButtonPressed(0));

    Finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
    Frame();
    EXPECT_EQ(TouchOf(0)->phase, input::TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);  // slot 0 is free again
    Frame();
    EXPECT_EQ(TouchOf(0)->phase, input::TouchPhase::Began);
    EXPECT_EQ(TouchOf(1)->phase, input::TouchPhase::Stationary);
}

// A touch's time is its event's: the event's age by SDL's clock, taken back
// from the game clock's now; without a clock, the frame's time.
TEST_F(WindowInputTest, TouchesCarryTheirEventsTimeOnTheGameClock)
{
    input::WindowInput timed(Eng().GetInput(), &Eng().GetClock());
    Frames(60);
    auto add = [](Uint32 type, SDL_FingerID id, Uint32 timestamp) {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = timestamp;  // kept as given by SDL_ADDEVENT
        e.tfinger.fingerId = id;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
        ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1) << SDL_GetError();
    };
    const Uint32 ticks = SDL_GetTicks();
    add(SDL_FINGERDOWN, 5, ticks - 40);
    add(SDL_FINGERDOWN, 6, ticks - 25);
    add(SDL_FINGERUP, 5, ticks - 10);
    const double now = Eng().GetClock().Now();
    timed.Pump();
    Frames(1);
    const auto* first = TouchOf(0);
    const auto* second = TouchOf(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // SDL's clock may have moved on by a millisecond or two before the pump read it.
    EXPECT_LE(first->startTime, now - 0.040);
    EXPECT_GE(first->startTime, now - 0.045);
    EXPECT_NEAR(second->startTime - first->startTime, 0.015, 1e-9);
    EXPECT_EQ(first->phase, input::TouchPhase::Ended);
    EXPECT_NEAR(first->time - first->startTime, 0.030, 1e-9);
    EXPECT_EQ(first->history.back().time, first->startTime);

    // The window without the game's clock: the frame's time.
    add(SDL_FINGERDOWN, 7, ticks - 40);
    window_.Pump();
    Frames(1);
    ASSERT_NE(TouchOf(0), nullptr);
    EXPECT_EQ(TouchOf(0)->startTime, Eng().GetTime().RealtimeSinceStartup());
}

TEST_F(WindowInputTest, TypedAndComposedTextReachTheFocusedFieldOnly)
{
    auto* field = NewObject("Field")->AddComponent<ui::InputField>();
    auto text = [&](Uint32 type, const char* s) {
        SDL_Event e{};
        e.type = type;
        SDL_strlcpy(type == SDL_TEXTINPUT ? e.text.text : e.edit.text, s, sizeof e.text.text);
        Push(e);
        Frame();
    };
    auto key = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        Push(e);
        Frame();
    };
    text(SDL_TEXTINPUT, "x");
    EXPECT_EQ(field->GetText(), "");  // not focused

    events_->SetSelectedObject(field->Owner());
    ASSERT_TRUE(field->IsFocused());
    text(SDL_TEXTINPUT, "ab");
    text(SDL_TEXTEDITING, "ねこ");
    EXPECT_EQ(field->GetText(), "ab");
    EXPECT_EQ(field->DisplayText(), "abねこ");
    key(SDLK_BACKSPACE);  // the input method's own while it composes
    EXPECT_EQ(field->GetText(), "ab");
    text(SDL_TEXTINPUT, "猫");
    EXPECT_EQ(field->DisplayText(), "ab猫");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->GetText(), "ab");
    key(SDLK_RETURN);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(WindowInputTest, ClosingTheWindowOrQuittingIsACloseRequest)
{
    for (Uint32 type : {Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}}) {
        input::WindowInput events(Eng().GetInput());
        SDL_Event e{};
        e.type = type;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        Push(e);
        EXPECT_FALSE(events.CloseRequested());
        events.Pump();
        EXPECT_TRUE(events.CloseRequested()) << type;
    }
}

TEST_F(WindowInputTest, AResizedWindowReportsItsNewSize)
{
    int width = 0, height = 0;
    window_.Resized.Add([&](int w, int h) {
        width = w;
        height = h;
    });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 600;
    e.window.data2 = 1000;
    Push(e);
    window_.Pump();
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 1000);
}
