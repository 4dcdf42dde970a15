#pragma once
// DialogTest: the persistent objects the dialogs need, without the hub: an
// event system, the menu root with both stacks, and a top layer whose
// full-screen touch-block image is shown while a touch-block scope is open.
// The dialog services are connected to these, and the sounds they are asked
// to play are recorded with the scaled time of the request.
//
// TestWindow is a plain CommonDialogBase window with the usual window
// animation, a panel and an OK button, for the stack's own tests.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "frame/SystemWindow.h"
#include "support/EngineFixture.h"
#include "ui/MenuRoot.h"

namespace tn_test {

enum class TestResult {
    None = 0,
    Ok = 1,
    Cancel = 2,
};

class TestWindow : public CommonDialogBase<TestResult> {
public:
    engine::Ref<CommonWindowAnimation> windowAnimation;
    engine::Ref<engine::ui::Button> okButton;
    int resets = 0;
    int cancels = 0;

    void Decide(TestResult result) { SetResult(result); }

    engine::Task<void> OpenAsync() override
    {
        ResetState();
        engine::Ref<CommonWindowAnimation> animation = windowAnimation;
        if (animation) co_await animation->Open();
    }
    engine::Task<void> CloseAsync() override
    {
        engine::Ref<CommonWindowAnimation> animation = windowAnimation;
        if (animation) co_await animation->Close();
    }
    void Cancel() override
    {
        ++cancels;
        SetResult(TestResult::Cancel);
    }
    void ResetState() override
    {
        ++resets;
        SetResult(TestResult::None);
    }
    engine::Task<TestResult> WaitResult() override { return WaitUntilResult(); }

protected:
    void Awake() override
    {
        engine::Ref<TestWindow> self(this);
        if (auto* b = okButton.Get()) b->OnClick().Add([self] {
            if (auto* w = self.Get()) w->SetResult(TestResult::Ok);
        });
    }
};

struct WindowLayout {
    std::string name = "Window";
    double enterSeconds = 0.25;
    double exitSeconds = 0.25;
    bool cancelOnTouchBackground = false;
    // The window takes the rectangle of its anchors (the stack zeroes its size delta).
    engine::Vec2 anchorMin{0.1f, 0.3f};
    engine::Vec2 anchorMax{0.9f, 0.7f};
    bool animated = true;
};

class DialogTest : public EngineTest {
protected:
    struct SoundEvent {
        std::string sound;  // "open", "close", "error", "button:no", ...
        double time;        // scaled seconds
    };

    DialogTest();
    ~DialogTest() override;

    /* TAPS (through the input system and the hit test) */
    void Tap(engine::Vec2 at);

    /* WINDOWS */
    // A test window at the top of the test scene, not yet pushed.
    TestWindow* MakeWindow(const WindowLayout& layout = {});
    // The centre of a window's OK button (at the bottom of the window).
    engine::Vec2 OkPoint(const TestWindow& window) const;
    // The names of the content root's children, in sibling order.
    std::vector<std::string> ContentOrder(ModalLayer& layer) const;
    // An animator on `object` that moves a screen's own window as the game's
    // windows do: "Reset", "Enter" into "Loop", "Exit" back into "Reset".
    static engine::Animator* AddInteriorWindowAnimator(engine::SceneObject& object);

    ModalLayer& Layer() { return *menu_->ModalLayer(); }
    ModalLayer& ErrorLayer() { return *menu_->ErrorModalLayer(); }
    bool LayerShown(ModalLayer& layer) const { return layer.rootCanvas && layer.rootCanvas->IsEnabled(); }
    bool Blocked() const { return blocks_ > 0; }
    double Now() { return Eng().GetTime().TimeSinceStart(); }
    std::vector<std::string> SoundNames() const;
    // Steps frames until the predicate holds and gives the scaled time then; -1 when it never does.
    double TimeWhen(const std::function<bool()>& predicate, int maxFrames = 1200);

    static constexpr engine::Vec2 kOutside{540, 100};  // on no window: the background

    MenuRoot* menu_ = nullptr;
    engine::Ref<engine::ui::Image> touchBlockImage_;
    int blocks_ = 0;
    int maxBlocks_ = 0;
    std::vector<SoundEvent> sounds_;
};

}  // namespace tn_test
