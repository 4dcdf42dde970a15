#pragma once
// UiTest: an engine with an event system and a 1080 × 1920 screen; taps go
// through the input system and the hit test, as a finger's would.

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "support/EngineFixture.h"

namespace tn_test {

class UiTest : public EngineTest {
protected:
    UiTest()
    {
        engine::ui::Screen::Reset();
        events_ = NewObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    ~UiTest() override { engine::ui::Screen::Reset(); }

    // Down in one frame, up in the next; returns after the release frame.
    void Tap(engine::Vec2 at, int finger = 0)
    {
        Eng().GetInput().QueueTap(at, finger);
        Frames(2);
    }
    void Down(engine::Vec2 at, int finger = 0)
    {
        Eng().GetInput().QueueTouchDown(finger, at);
        Frames(1);
    }
    void MoveTo(engine::Vec2 at, int finger = 0)
    {
        Eng().GetInput().QueueTouchMove(finger, at);
        Frames(1);
    }
    void Up(engine::Vec2 at, int finger = 0)
    {
        Eng().GetInput().QueueTouchUp(finger, at);
        Frames(1);
    }

    // A button of the given size whose anchored position is `at` (centred anchors).
    engine::ui::Button* PlaceButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                                    engine::Vec2 size, int* clicks)
    {
        auto* b = engine::ui::CreateButton(parent, name);
        auto* r = b->GetComponent<engine::ui::RectTransform>();
        r->SetAnchoredPosition(at);
        r->SetSizeDelta(size);
        if (clicks) b->OnClick().Add([clicks] { ++*clicks; });
        return b;
    }

    engine::ui::EventSystem* events_ = nullptr;
};

}  // namespace tn_test
