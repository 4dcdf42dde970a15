#pragma once
// GestureTest: an engine with an event system, a 1080 × 1920 screen and a
// recognizer on its own object; `Log` records every gesture event in order.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "support/EngineFixture.h"
#include "ui/TouchGestureRecognizer.h"

namespace tn_test {

struct GestureRecord {
    char kind;  // 'P'ressed, 'L'ongPress, 'D'ragged, 'R'eleased
    int finger;
    double time;
    engine::Vec3 pos;
};

class GestureTest : public EngineTest {
protected:
    GestureTest()
    {
        engine::ui::Screen::Reset();
        NewObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    ~GestureTest() override { engine::ui::Screen::Reset(); }

    engine::input::InputSystem& In() { return Eng().GetInput(); }

    TouchGestureRecognizer* MakeRecognizer(int fingers = 10)
    {
        auto* o = NewObject("Gestures");
        o->SetActive(false);
        auto* r = o->AddComponent<TouchGestureRecognizer>();
        r->numberOfFingers = fingers;
        o->SetActive(true);
        Listen(*r);
        return r;
    }
    void Listen(TouchGestureRecognizer& r)
    {
        r.Pressed.Add([this](int f, double t, engine::Vec3 p) { log.push_back({'P', f, t, p}); });
        r.LongPress.Add([this](int f, double t, engine::Vec3 p) { log.push_back({'L', f, t, p}); });
        r.Dragged.Add([this](int f, double t, engine::Vec3 p) { log.push_back({'D', f, t, p}); });
        r.Released.Add([this](int f, double t, engine::Vec3 p) { log.push_back({'R', f, t, p}); });
    }
    // The kinds and fingers of the log since the last call, e.g. "P0 L0 R0".
    std::string Take()
    {
        std::string s;
        for (auto& e : log) {
            if (!s.empty()) s += ' ';
            s += e.kind;
            s += std::to_string(e.finger);
        }
        log.clear();
        return s;
    }
    // A 200 × 200 image in the middle of the screen (540, 960).
    void PlaceUiBlock()
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
        auto* img = engine::ui::CreateImage(*canvas->Owner(), "Block");
        img->GetRectTransform()->SetSizeDelta({200, 200});
    }

    static constexpr engine::Vec2 kOnUi{540, 960};
    static constexpr engine::Vec2 kOffUi{100, 100};
    std::vector<GestureRecord> log;
};

}  // namespace tn_test
