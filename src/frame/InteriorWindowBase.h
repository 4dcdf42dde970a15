#pragma once
// InteriorWindowBase: a window that belongs to its screen. It lies inactive
// in the screen's layout, opens and closes itself on the ordinary dialog
// stack, and reports the pressed button (a DialogButtonBase of type T)
// through events; after closing it puts itself back where it was.
//
//   window->OnWindowClosed.Add([](MyButton* pressed) { ... });   // none after a cancel
//   window->Open();                                              // returns at once
//
// Run of a window: Open → pushed (open sound, active, "Enter" until "Loop")
// → waits for a button → OnResultChanged(button) → with IsAutoSequence,
// Close → popped (close sound, "Exit" until "Reset", inactive) → Closed: back
// under its parent, OnWindowClosed(button). A background touch, where the
// window allows it, cancels: it closes without a button, and only
// OnWindowClosed is raised (with none).
//
// The runs started by Open, Close and WaitResult belong to the window: they
// end with it. The animation waits are bounded like CommonWindowAnimation's.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"
#include "frame/DialogButton.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "ui/MenuRoot.h"

class SoundInfo;

template <typename T>
class InteriorWindowBase : public DialogBase {
    static_assert(std::is_base_of_v<DialogButtonBase, T>, "the buttons of an interior window are dialog buttons");

public:
    using DialogResultEvent = engine::Event<T*>;

    /* EDITOR VALUES */
    std::vector<engine::Ref<T>> buttons;  // their order gives the indices
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> descriptionText;
    // The sound of each button by index; may be shorter, entries may be empty.
    std::vector<std::shared_ptr<SoundInfo>> clickedSoundInfos;
    engine::Ref<engine::Animator> windowAnimator;   // may be empty
    engine::Ref<engine::ui::ScrollRect> scrollRect;  // may be empty

    // Closes the window as soon as a button has been handled (true by default).
    bool IsAutoSequence = true;
    DialogResultEvent OnResultChanged;
    DialogResultEvent OnWindowClosed;

    /* PROPERTIES */
    std::vector<T*> Buttons() const
    {
        std::vector<T*> out;
        for (auto& b : buttons) out.push_back(b.Get());
        return out;
    }
    std::string Title() const { return titleText ? titleText->GetText() : std::string(); }
    void SetTitle(std::string text)
    {
        if (auto* t = titleText.Get()) t->SetText(std::move(text));
    }
    std::string Description() const { return descriptionText ? descriptionText->GetText() : std::string(); }
    void SetDescription(std::string text)
    {
        if (auto* t = descriptionText.Get()) t->SetText(std::move(text));
    }

    /* RUNS (each returns at once) */
    void Open()
    {
        parentTransform = engine::Ref<engine::SceneObject>(Owner()->Parent());
        Spawn(OpenRun());
    }
    void Close() { Spawn(CloseRun()); }
    // After the pop: back under the former parent, and OnWindowClosed.
    void Closed()
    {
        if (auto* parent = parentTransform.Get(); parent && Owner()->Parent() != parent) Owner()->SetParent(parent);
        OnWindowClosed.Invoke(GetSafeClickedButton());
    }
    void WaitResult() { Spawn(WaitRun()); }
    // Inactive and under its former parent.
    bool IsClosed() const { return !Owner()->IsActiveSelf() && Owner()->Parent() == parentTransform.Get(); }

    /* DIALOG */
    engine::Task<void> OpenAsync() override
    {
        PlayOpenWindowSe();
        Owner()->SetActive(true);
        ResetState();
        engine::Ref<engine::Animator> animator = windowAnimator;
        if (animator) co_await PlayUntil(animator, "Enter", "Loop", Owner()->Name() + " opening");
    }
    engine::Task<void> CloseAsync() override
    {
        PlayCloseWindowSe();
        engine::Ref<engine::SceneObject> owner(Owner());
        engine::Ref<engine::Animator> animator = windowAnimator;
        if (animator) co_await PlayUntil(animator, "Exit", "Reset", owner->Name() + " closing");
        if (owner) owner->SetActive(false);
    }
    void Cancel() override
    {
        clickedIndex = -1;
        Close();
        if (cts) cts->Cancel();
    }
    void ResetState() override { clickedIndex = -1; }

    /* SOUNDS */
    virtual void PlayOpenWindowSe() { DialogServices::PlayWindowSound(DialogServices::WindowSound::Open); }
    virtual void PlayCloseWindowSe() { DialogServices::PlayWindowSound(DialogServices::WindowSound::Close); }

protected:
    // The creation hook: wires the buttons. An override calls it first.
    void Awake() override
    {
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* control = buttons[i] ? buttons[i]->ButtonUI() : nullptr;
            if (!control) continue;
            engine::Ref<InteriorWindowBase> self(this);
            int index = static_cast<int>(i);
            control->OnClick().Add([self, index] {
                if (auto* w = self.Get()) {
                    w->clickedIndex = index;
                    w->PlayClickedSound();
                }
            });
        }
    }
    // The destruction hook: unwires the buttons and both events.
    void OnDestroy() override
    {
        for (auto& b : buttons)
            if (auto* control = b ? b->ButtonUI() : nullptr) control->OnClick().Clear();
        OnResultChanged.Clear();
        OnWindowClosed.Clear();
    }
    void OnEnable() override
    {
        if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(1);
    }

    virtual void PlayClickedSound()
    {
        if (clickedIndex < 0 || clickedIndex >= static_cast<int>(clickedSoundInfos.size())) return;
        if (auto& sound = clickedSoundInfos[clickedIndex]) DialogServices::PlaySound(*sound);
    }
    // The pressed button; nullptr while none is (or the index lies outside the buttons).
    T* GetSafeClickedButton() const
    {
        if (clickedIndex < 0 || clickedIndex >= static_cast<int>(buttons.size())) return nullptr;
        return buttons[clickedIndex].Get();
    }

    int clickedIndex = -1;

private:
    static ::ModalLayer* Stack()
    {
        auto* root = DialogServices::MenuLayerRoot();
        return root ? root->ModalLayer() : nullptr;
    }

    // Switches to `state` at once and waits until the current state of layer 0
    // is `until` (bounded: the played state's length plus the wait bound).
    static engine::Task<void> PlayUntil(engine::Ref<engine::Animator> animator, std::string state, std::string until,
                                        std::string what)
    {
        animator->Play(state);
        auto* controller = animator->Controller();
        std::string layer = controller && !controller->layers.empty() ? controller->layers.front().name : "Base Layer";
        double length = AnimatorStateSeconds(*animator, engine::Animator::StringToHash(layer + "." + state));
        co_await engine::WaitForState(animator, engine::Animator::StringToHash(layer + "." + until),
                                      length + engine::kStateWaitSeconds, what);
    }

    engine::Task<void> OpenRun()
    {
        auto* stack = Stack();
        if (!stack) {
            engine::Log::Error("window '{}' cannot open: there is no dialog stack", Owner()->Name());
            co_return;
        }
        co_await stack->Push(this, 200, 200);
        WaitResult();
    }

    engine::Task<void> CloseRun()
    {
        if (auto* stack = Stack()) co_await stack->Pop(*this, 200, 200);
        Closed();
    }

    engine::Task<void> WaitRun()
    {
        cts.emplace();
        auto token = cts->Token();
        try {
            auto pressed = engine::WaitUntil([this] { return clickedIndex != -1; }, token);  // named: see DialogBase.h
            co_await pressed;
        } catch (const engine::OperationCanceled&) {
            // cancelled: ends quietly
        }
        cts.reset();
        if (T* button = GetSafeClickedButton()) {
            OnResultChanged.Invoke(button);
            if (IsAutoSequence) Close();
        }
    }

    engine::Ref<engine::SceneObject> parentTransform;
    std::optional<engine::CancellationSource> cts;
};

// How long a window of this family may take to come on its stack.
inline constexpr double kWindowOpenWaitSeconds = 10;

// Opens the window and waits until it has come on its stack (within
// openSeconds of unscaled time; passing it is logged and gives false) and
// then, without a bound (the player closes it), until it is closed again.
// A window destroyed meanwhile ends the wait: false.
template <typename W>
engine::Task<bool> ShowAndWaitClosed(engine::Ref<W> window, double openSeconds = kWindowOpenWaitSeconds)
{
    if (!window) co_return false;
    window->Open();
    auto opened = engine::WaitUntil([window] { return !window || !window->IsClosed(); },
                                    engine::WaitBound(openSeconds, engine::DelayType::Unscaled,
                                                      window->Owner()->Name() + " opening"));
    if (!co_await opened || !window) co_return false;
    auto closed = engine::WaitUntil([window] { return !window || window->IsClosed(); });
    co_await closed;
    co_return static_cast<bool>(window);
}
