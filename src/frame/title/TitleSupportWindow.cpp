/*
 * Runs the title's support menu as coroutines over the shared dialog stack. OpenSupportWindow
 * keeps the menu on the stack and loops over its choices, while each choice awaits its own child
 * window on top and then either returns to the loop or makes it leave. OpenSelectionWindow asks
 * first and passes an OK to GoToSpecifiedResult, which deletes the cache or opens the mailer.
 * Since the scene can go away during an await, the stack, the dialogs and the component are held
 * through Ref and tested again before later use.
 */
#include "frame/title/TitleSupportWindow.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"
#include "frame/DialogInstance.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "frame/ScrollWindow.h"
#include "profile/SupportDialogs.h"
#include "savedata/UserData.h"
#include "server/UserRegistration.h"
#include "ui/MenuRoot.h"
#include "ui/assets/InteriorAssetLoader.h"

using TN::Network::SceneResultCode;

namespace {

// Milliseconds, passed for both waits of a push and of a pop.
constexpr int kInterval = 200;

// Null when there is no menu root; callers wrap the result in a Ref and give up before the first
// push.
ModalLayer* Stack()
{
    auto* root = DialogServices::MenuLayerRoot();
    return root ? root->ModalLayer() : nullptr;
}

// Kept as a local of the coroutine that shows it, so the instance lives through the awaited pop at
// the end. Callers test `dialog` before use.
template <typename D>
struct Window : DialogInstance<D> {
    Window(const engine::assets::TemplateReference& ref, ModalLayer* layer) : DialogInstance<D>(ref, layer, "support menu") {}
};

}  // namespace

engine::Task<void> TitleSupportWindow::OpenSupportWindow()
{
    using Choice = SupportWindow::DialogResult;
    // Members are read again after the awaits, so the loop needs to know whether the component
    // still exists.
    engine::Ref<TitleSupportWindow> self(this);
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    engine::Ref<ModalLayer> stack(Stack());
    Window<SupportWindow> menu(supportWindowTemplate, stack.Get());
    if (!stack || !menu.dialog) co_return;
    // A plain push, since the menu stays up and gives several answers; each turn of the loop waits
    // for one.
    co_await stack->Push(menu.dialog.Get(), kInterval, kInterval);
    while (self && stack && menu.dialog && menu.dialog->Result() != Choice::Cancel) {
        auto choice = co_await menu.dialog->WaitResult();
        if (!self) co_return;
        bool leave = false;
        switch (choice) {
        case Choice::DeleteCache:
            // True only when the question was answered with OK: OK runs the deletion and ends the
            // loop, while Cancel gives false and the menu waits for its next choice.
            leave = co_await OpenSelectionWindow(TitleSelectionWindow::WindowMode::DeleteCache);
            break;
        case Choice::TakeOver: {
            engine::Ref<UserRegistration> registration = userRegistration;
            // The starting value stands when there is no registration, so that case neither
            // returns to the title nor counts as a success.
            auto result = SceneResultCode::Error;
            if (registration) result = co_await registration->OpenTakeoverWindow();
            if (result == SceneResultCode::Success || result == SceneResultCode::ReturnToTitle) Common::ReturnToTitle();
            // The takeover closes every dialog once its request is answered.
            leave = !stack || stack->PeekContent() != menu.dialog.Get();
            break;
        }
        case Choice::ContactUs:
            leave = co_await OpenSelectionWindow(TitleSelectionWindow::WindowMode::ContactUs);
            break;
        case Choice::TermsOfService:
            // `leave` stays false, so the player is back at the menu after reading.
            co_await OpenTermsOfServiceWindow();
            break;
        case Choice::PrivacyPolicy:
            engine::UrlOpener::Open(UserRegistration::PrivacyPolicyUrl());
            leave = true;
            break;
        case Choice::License:
            co_await OpenLicenseWindow();
            break;
        default:
            break;
        }
        if (leave) break;
    }
    // The action may already have taken the menu down, hence the new test of both references
    // before the pop.
    if (stack && menu.dialog) co_await stack->Pop(*menu.dialog, kInterval, kInterval);
}

// Gives false when the window cannot be made or the answer is not OK, which keeps the support menu
// open.
engine::Task<bool> TitleSupportWindow::OpenSelectionWindow(TitleSelectionWindow::WindowMode mode)
{
    engine::Ref<TitleSupportWindow> self(this);
    engine::Ref<ModalLayer> stack(Stack());
    Window<TitleSelectionWindow> question(titleSelectionWindowTemplate, stack.Get());
    if (!stack || !question.dialog) co_return false;
    question.dialog->SetMode(mode);
    bool ran = false;
    auto answer = co_await stack->PushWithWaitResult(question.dialog.Get(), kInterval, kInterval);
    if (self && stack && answer == TitleSelectionWindow::DialogResult::Ok) {
        // The action runs while the question is still on the stack; the question is popped only
        // afterwards.
        co_await GoToSpecifiedResult(*stack, mode);
        ran = true;
    }
    if (stack && question.dialog) co_await stack->Pop(*question.dialog, kInterval, kInterval);
    co_return ran;
}

engine::Task<void> TitleSupportWindow::GoToSpecifiedResult(ModalLayer& modalLayer, TitleSelectionWindow::WindowMode mode)
{
    // The reference parameter cannot tell whether the layer still exists after an await; this Ref
    // can.
    engine::Ref<ModalLayer> stack(&modalLayer);
    if (mode == TitleSelectionWindow::WindowMode::DeleteCache) {
        co_await DeleteCache(modalLayer);
    } else if (mode == TitleSelectionWindow::WindowMode::ContactUs) {
        auto* hub = Common::Instance();
        auto* data = hub ? hub->UserData() : nullptr;
        // Missing user data and an empty ID are treated alike, so the mail has a player ID entry
        // in both cases.
        std::string playerId = data && !data->Info.playerID.empty() ? data->Info.playerID : kUnregisteredPlayerId;
        InquiryEmail::OpenMailer(playerId);
        if (stack) co_await stack->CloseAllAsync(kInterval, kInterval);
    }
}

engine::Task<void> TitleSupportWindow::DeleteCache(ModalLayer& modalLayer)
{
    engine::Ref<ModalLayer> stack(&modalLayer);
    // The loader's handles hold every loaded asset; releasing them unloads
    // what nothing else uses, while objects already made stay.
    InteriorAssetLoader::Clear();
    // Comes after the loader has let go of its handles, as assets still held there would remain in
    // use.
    auto& store = engine::assets::AssetStore::Shared();
    store.ClearCache();
    auto* scheduler = engine::Scheduler::Current();
    // Realtime keeps the bound running when game time is slowed or paused. With a start of 30.0
    // the wait gives up once the clock is past 40.0; without a scheduler there is no bound.
    const double start = scheduler ? scheduler->Now(engine::DelayType::Realtime) : 0;
    while (!store.CacheReady()) {
        if (scheduler && scheduler->Now(engine::DelayType::Realtime) - start > kCacheReadyBoundSeconds) {
            engine::Log::Warning("support menu: the asset cache is not ready after {} s; going on", kCacheReadyBoundSeconds);
            break;
        }
        co_await engine::NextFrame();
    }
    if (!stack) co_return;

    Window<TitleCompletionWindow> done(titleCompletionWindowTemplate, stack.Get());
    if (!done.dialog) co_return;
    done.dialog->SetMode(TitleCompletionWindow::WindowMode::DeleteCache);
    auto answer = co_await stack->PushWithWaitResult(done.dialog.Get(), kInterval, kInterval);
    // OK closes the whole stack, the menu included, instead of going back one window.
    if (stack && answer == TitleCompletionWindow::DialogResult::Ok) co_await stack->CloseAllAsync(kInterval, kInterval);
    if (stack && done.dialog) co_await stack->Pop(*done.dialog, kInterval, kInterval);
}

engine::Task<void> TitleSupportWindow::OpenTermsOfServiceWindow()
{
    engine::Ref<ModalLayer> stack(Stack());
    Window<TermsOfServiceWindow> terms(termsOfServiceWindowTemplate, stack.Get());
    if (!stack || !terms.dialog) co_return;
    terms.dialog->SetMode(TermsOfServiceWindow::WindowMode::Normal);
    // Nothing is chosen here, so one call covers push, wait and pop; the four intervals are the
    // waits around both.
    co_await stack->PushWithWaitClose(terms.dialog.Get(), kInterval, kInterval, kInterval, kInterval);
}

engine::Task<void> TitleSupportWindow::OpenLicenseWindow()
{
    engine::Ref<ModalLayer> stack(Stack());
    Window<ScrollWindow> licence(licenseWindowTemplate, stack.Get());
    if (!stack || !licence.dialog) co_return;
    co_await stack->PushWithWaitClose(licence.dialog.Get(), kInterval, kInterval, kInterval, kInterval);
}
