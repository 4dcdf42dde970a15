/*
 * Keeps a stack of dialogs under one canvas, with a shared background button lying directly below
 * the top dialog. Push and Pop are the timed operations: they wait, change the stack through
 * PushContent or RemoveContent, and run the dialog's own OpenAsync or CloseAsync. The canvas is
 * enabled by the first push and disabled when the stack runs empty. The stack holds references and
 * does not own the dialogs, so Prune drops destroyed ones before the stack is read or changed, and
 * the coroutines check their references again after each wait.
 */
#include "frame/ModalLayer.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/WhenAll.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/WindowLayout.h"

namespace {

// Waits an interval of scaled game time; one below 1 is not waited.
engine::Task<void> WaitInterval(int milliseconds)
{
    if (milliseconds >= 1) co_await engine::Delay(milliseconds, engine::DelayType::Scaled);
}

std::string NameOf(const engine::Component* c)
{
    return c && c->Owner() ? c->Owner()->Name() : std::string("?");
}

}  // namespace

engine::ui::Button* ModalLayer::BackgroundButton() const { return backgroundButton.Get(); }

/* LIFECYCLE */

void ModalLayer::Start()
{
    if (auto* background = backgroundButton.Get()) {
        // The listener holds a reference instead of `this`, so a click that comes after the layer
        // is gone does nothing.
        engine::Ref<ModalLayer> self(this);
        backgroundListener_ = background->OnClick().Add([self] {
            if (auto* layer = self.Get()) layer->OnBackgroundButtonClick();
        });
    }
    // Off while nothing is stacked (a push made before the start keeps it on).
    if (dialogStack.empty()) Close();
}

void ModalLayer::OnDestroy()
{
    if (auto* background = backgroundButton.Get(); background && backgroundListener_)
        background->OnClick().Remove(backgroundListener_);
}

void ModalLayer::Open()
{
    if (auto* canvas = rootCanvas.Get()) canvas->SetEnabled(true);
}

void ModalLayer::Close()
{
    if (auto* canvas = rootCanvas.Get()) canvas->SetEnabled(false);
}

void ModalLayer::OnBackgroundButtonClick()
{
    // PushContent and Uncover set cacheWindow to the dialog they bring to the top, so a touch on
    // the background cancels that one and not a covered dialog.
    if (auto* top = cacheWindow.Get(); top && !top->IsDestroying()) top->Cancel();
}

/* THE STACK */

void ModalLayer::Prune()
{
    bool dropped = false;
    bool topGone = false;
    // The index advances only past a living dialog, because an erase moves the next entry into the
    // same place. With A, B, C where B and C are gone, B is erased at index 1, then C is found
    // there as the last of two, which sets topGone and uncovers A. If only B is gone, C stays the
    // top and keeps its state.
    for (size_t i = 0; i < dialogStack.size();) {
        auto* d = dialogStack[i].Get();
        if (d && !d->IsDestroying()) {
            ++i;
            continue;
        }
        engine::Log::Warning("a dialog was destroyed while on the stack '{}'; it is dropped", NameOf(this));
        dropped = true;
        if (i + 1 == dialogStack.size()) topGone = true;
        dialogStack.erase(dialogStack.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!dropped) return;
    if (dialogStack.empty()) Close();
    else if (topGone) Uncover();
}

void ModalLayer::Uncover()
{
    auto* top = dialogStack.empty() ? nullptr : dialogStack.back().Get();
    if (!top) return;
    cacheWindow = engine::Ref<DialogBase>(top);
    // Clears the result the dialog may still hold from before it was covered; an
    // InteriorWindowBase, for example, forgets its clicked index.
    top->ResetState();
    auto* background = backgroundButton.Get();
    // The order of the two moves matters: background first, dialog second. Children A, B,
    // background with B as the top become A, background, B, so the shade covers A but not B.
    if (background) background->Owner()->SetAsLastSibling();
    top->Owner()->SetAsLastSibling();
    if (background) background->SetInteractable(top->CancelOnTouchBackground());
}

void ModalLayer::Detach(DialogBase& dialog)
{
    auto* object = dialog.Owner();
    // The dialog is only unhooked, not destroyed. What becomes of it is up to its user;
    // InteriorWindowBase::Closed puts it back under its former parent.
    if (object && object->Parent()) object->SetParent(nullptr);
}

DialogBase* ModalLayer::PeekContent()
{
    Prune();
    return dialogStack.empty() ? nullptr : dialogStack.back().Get();
}

bool ModalLayer::Contains(const DialogBase* dialog)
{
    Prune();
    return dialog && std::any_of(dialogStack.begin(), dialogStack.end(),
                                 [dialog](const engine::Ref<DialogBase>& r) { return r.Get() == dialog; });
}

std::vector<DialogBase*> ModalLayer::Dialogs()
{
    Prune();
    std::vector<DialogBase*> out;
    for (auto& r : dialogStack) out.push_back(r.Get());
    return out;
}

void ModalLayer::PushContent(DialogBase* dialog)
{
    if (!dialog || dialog->IsDestroying()) return;
    Prune();
    // Each dialog is stacked once: pushing a stacked one again moves it to the top.
    std::erase_if(dialogStack, [dialog](const engine::Ref<DialogBase>& r) { return r.Get() == dialog; });
    cacheWindow = engine::Ref<DialogBase>(dialog);
    dialog->ResetState();
    auto* background = backgroundButton.Get();
    if (background) background->SetInteractable(dialog->CancelOnTouchBackground());
    dialogStack.emplace_back(dialog);

    auto* object = dialog->Owner();
    if (auto* content = contentRootTransform.Get(); content && object) {
        // The new parent comes first, because the pose set below is relative to it and the sibling
        // order at the end counts among its children. Position, rotation, scale and size left from
        // the former parent are overwritten.
        object->SetParent(content->Owner());
        auto& t = object->GetTransform();
        t.localPosition = {};
        t.localRotation = engine::Quat::Identity();
        t.localScale = {1, 1, 1};
        if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchoredPosition({});
            rect->SetSizeDelta({});
        }
    }
    if (background) background->Owner()->SetAsLastSibling();
    if (object) object->SetAsLastSibling();
}

DialogBase* ModalLayer::PopContent()
{
    Prune();
    if (dialogStack.empty()) return nullptr;
    // Not null here: Prune has just removed the entries whose dialog is gone.
    auto* removed = dialogStack.back().Get();
    dialogStack.pop_back();
    Detach(*removed);
    // The dialog below becomes the top, with its state reset and the background moved under it.
    // CloseAsync is not run here; callers that want the closing animation await it beforehand.
    if (!dialogStack.empty()) Uncover();
    return removed;
}

bool ModalLayer::RemoveContent(DialogBase& dialog)
{
    Prune();
    auto it = std::find_if(dialogStack.begin(), dialogStack.end(),
                           [&dialog](const engine::Ref<DialogBase>& r) { return r.Get() == &dialog; });
    if (it == dialogStack.end()) return false;
    // The top goes through PopContent so that the dialog below it is uncovered.
    if (it + 1 == dialogStack.end()) return PopContent() != nullptr;
    // A covered dialog: the top, the background and its state stay as they are.
    dialogStack.erase(it);
    Detach(dialog);
    return true;
}

/* OPERATIONS */

ModalLayer::Moving::Moving(ModalLayer& layer) : layer_(&layer)
{
    // A count and not a flag, because operations can overlap: with two running it is 2, the first
    // to end leaves 1 and the content still lets touches through, and only at 0 does it take them
    // again.
    ++layer.moving_;
    layer.UpdateContentTouches();
}

ModalLayer::Moving::~Moving()
{
    // The coroutine holding this object can outlast the layer, hence the reference.
    if (auto* layer = layer_.Get()) {
        layer->moving_ = std::max(0, layer->moving_ - 1);
        layer->UpdateContentTouches();
    }
}

void ModalLayer::UpdateContentTouches()
{
    auto* content = contentRootTransform.Get();
    auto* group = content ? content->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    if (group) group->SetBlocksRaycasts(moving_ == 0);
}

engine::Task<void> ModalLayer::Push(DialogBase* dialog, int beforeInterval, int afterInterval)
{
    // Both references are taken before the first wait, since the layer or the dialog may be
    // destroyed during it. The touch block and the Moving count last until the coroutine ends, so
    // they cover both intervals and the opening animation.
    engine::Ref<ModalLayer> self(this);
    engine::Ref<DialogBase> window(dialog);
    auto block = DialogServices::OpenTouchBlock();
    Moving moving(*this);
    co_await WaitInterval(beforeInterval);
    if (!self) co_return;
    if (!window || window->IsDestroying()) {
        engine::Log::Warning("push on '{}': the dialog is gone", NameOf(self.Get()));
        co_return;
    }
    // PeekContent prunes first and may disable the canvas if that empties the stack, so Open has
    // to follow it.
    if (self->PeekContent() == nullptr) self->Open();
    self->PushContent(window.Get());
    co_await window->OpenAsync();
    co_await WaitInterval(afterInterval);
}

engine::Task<void> ModalLayer::Pop(int beforeInterval, int afterInterval)
{
    engine::Ref<ModalLayer> self(this);
    auto block = DialogServices::OpenTouchBlock();
    Moving moving(*this);
    co_await WaitInterval(beforeInterval);
    if (!self) co_return;
    engine::Ref<DialogBase> top(self->PeekContent());
    // The dialog stays on the stack while it closes, so its animation is still shown inside the
    // layer.
    if (top) co_await top->CloseAsync();
    if (!self) co_return;
    // Removed by identity and not as "the top", because another dialog may have been pushed while
    // this one was closing.
    bool removed = top && self->RemoveContent(*top);
    if (self->PeekContent() == nullptr) self->Close();
    if (removed) co_await WaitInterval(afterInterval);
}

engine::Task<void> ModalLayer::Pop(DialogBase& dialog, int beforeInterval, int afterInterval)
{
    engine::Ref<ModalLayer> self(this);
    engine::Ref<DialogBase> window(&dialog);
    auto block = DialogServices::OpenTouchBlock();
    Moving moving(*this);
    co_await WaitInterval(beforeInterval);
    if (!self) co_return;
    // A dialog that is not on the stack is neither closed nor removed, and the interval after the
    // pop is skipped.
    bool stacked = window && self->Contains(window.Get());
    if (stacked) {
        if (self->PeekContent() != window.Get())
            engine::Log::Warning("pop on '{}': dialog '{}' is not the top; it is closed where it lies", NameOf(self.Get()),
                         NameOf(window.Get()));
        co_await window->CloseAsync();
    }
    if (!self) co_return;
    bool removed = stacked && window && self->RemoveContent(*window);
    if (self->PeekContent() == nullptr) self->Close();
    if (removed) co_await WaitInterval(afterInterval);
}

engine::Task<void> ModalLayer::CloseAllAsync(int beforeInterval, int afterInterval)
{
    engine::Ref<ModalLayer> self(this);
    if (beforeInterval >= 1) {
        auto block = DialogServices::OpenTouchBlock();
        co_await WaitInterval(beforeInterval);
    }
    if (!self) co_return;
    std::vector<engine::Task<void>> closing;
    auto dialogs = self->Dialogs();
    // Collected from the top down and awaited together, so the wait lasts as long as the slowest
    // closing. The dialogs leave the stack only in CloseAll at the end.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) closing.push_back((*it)->CloseAsync());
    co_await engine::WhenAll(std::move(closing));
    if (afterInterval >= 1) {
        auto block = DialogServices::OpenTouchBlock();
        co_await WaitInterval(afterInterval);
    }
    if (self) self->CloseAll();
}

void ModalLayer::CloseAll()
{
    // Each pop uncovers the next dialog, so the covered ones have their state reset before they
    // are detached in turn.
    while (PopContent()) {
    }
    Close();
}

bool ModalLayer::IsAnyShowDialog()
{
    Prune();
    // A touch block counts as well, so true does not prove that a dialog is stacked.
    return !dialogStack.empty() || DialogServices::IsEnableTouchBlock();
}

/* BUILDING */

ModalLayer* ModalLayer::Create(engine::SceneObject& parent, std::string name, int sortingOrder)
{
    auto* engine = engine::Engine::Current();
    std::optional<engine::BuildScope> build;
    // The scope lasts until the return, so the layer's references are set before it ends.
    if (engine) build.emplace(*engine);
    auto* canvas = engine::ui::CreateNestedCanvas(parent, std::move(name), sortingOrder);
    auto* layer = canvas->Owner()->AddComponent<ModalLayer>();
    auto* content = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Content");
    content->Owner()->AddComponent<engine::ui::CanvasGroup>();  // lets touches pass while the layer moves
    // The background is a child of the content, like the pushed dialogs, which lets sibling order
    // place it between them.
    auto* background = WindowLayout::kit.Press(*content->Owner(), "Background", "", "", LookKit::kFill);
    background->TargetGraphic()->SetColor({0, 0, 0, 0.5f});
    background->SetInteractable(false);  // until a dialog lets a touch on it cancel
    background->SetTransition(engine::ui::Button::Transition::None);  // the same shade either way
    layer->rootCanvas = engine::Ref<engine::ui::Canvas>(canvas);
    layer->backgroundButton = engine::Ref<engine::ui::Button>(background);
    layer->contentRootTransform = engine::Ref<engine::ui::RectTransform>(content);
    // Starts disabled; the first Push enables it.
    canvas->SetEnabled(false);
    return layer;
}
