/*
 * Drives two dialog flows on the menu's modal stack: setting a takeover password through the
 * server, and copying the player ID to the clipboard. Each flow takes its component's busy flag,
 * builds a window from a template, pushes it, waits for a result and pops it again. Both end with
 * the same notice window, whose texts are chosen by mode before it is pushed. The flows are
 * coroutines, so the stack and the windows are tested again after a wait before they are used.
 */
#include "profile/SettingWindow.h"

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/DialogInstance.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "profile/BusyScope.h"
#include "savedata/UserData.h"
#include "server/AccountDialogs.h"
#include "server/Network.h"
#include "server/UserRegistration.h"
#include "ui/MenuRoot.h"

using TN::Network::SceneResultCode;

namespace {

// Null when there is no menu root. Callers keep the result in an engine::Ref and test it, since
// the layer can go away while they wait.
ModalLayer* Stack()
{
    auto* root = DialogServices::MenuLayerRoot();
    return root ? root->ModalLayer() : nullptr;
}

}  // namespace

/* COMPLETION WINDOW */

std::string SettingsCompletionWindow::Title() const { return titleText ? titleText->GetText() : std::string(); }
// The label is the only store of the text: without a titleText the call does nothing and Title()
// stays empty.
void SettingsCompletionWindow::SetTitle(const std::string& text)
{
    if (auto* t = titleText.Get()) t->SetText(text);
}
std::string SettingsCompletionWindow::Explanation() const
{
    return explanationText ? explanationText->GetText() : std::string();
}
void SettingsCompletionWindow::SetExplanation(const std::string& text)
{
    if (auto* t = explanationText.Get()) t->SetText(text);
}

void SettingsCompletionWindow::SetMode(WindowMode mode)
{
    const char* title = nullptr;
    const char* message = nullptr;
    const char* name = nullptr;
    switch (mode) {
    case WindowMode::UserIdCopy:
        title = "コピー", message = "プレイヤーIDを\nクリップボードに\nコピーしました。", name = "UserIdCopyCompletionWindow";
        break;
    case WindowMode::PasswordSetting:
        title = "引き継ぎ設定", message = "パスワードを設定しました。", name = "PasswordSettingWindow";
        break;
    case WindowMode::PasswordSettingError:
        title = "引き継ぎ設定", message = "パスワード設定に失敗しました。", name = "PasswordSettingErrorWindow";
        break;
    }
    // title doubles as the mark of a known mode; it is still null when no case matched, and the
    // window is then left as it was.
    if (!title) return;
    SetTitle(title);
    SetExplanation(message);
    if (auto* object = Owner()) object->SetName(name);
}

/* TAKEOVER PASSWORD */

engine::Task<void> SettingWindow::OpenPasswordSetting()
{
    using PasswordResult = PasswordSettingWindow::DialogResult;
    using Completion = SettingsCompletionWindow;
    // A named local lives in the coroutine frame, so the scope spans every wait below, not just
    // the start of the flow.
    BusyScope running(*this, &SettingWindow::running_);
    if (!running.Taken()) co_return;
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    engine::Ref<ModalLayer> stack(Stack());
    DialogInstance<PasswordSettingWindow> password(passwordSettingWindowTemplate, stack.Get(), "takeover password");
    if (!stack || !password.dialog) co_return;
    // Copied before the first wait, so the loop need not read the member through a component that
    // may be gone by then.
    const engine::assets::TemplateReference completionTemplate = settingsCompletionWindowTemplate;
    // A fresh completion window for each answer of the server; all go at the end.
    std::vector<std::unique_ptr<DialogInstance<Completion>>> completions;
    co_await stack->Push(password.dialog.Get(), kInterval, kInterval);
    // Only Cancel, a lost window or a break ends the loop. After a failed attempt the stack goes
    // from password and notice back to password alone, and the next pass waits for a new answer.
    while (stack && password.dialog && password.dialog->Result() != PasswordResult::Cancel) {
        auto answer = co_await password.dialog->WaitResult();
        // For Cancel or a vanished window, continue leads to the loop condition, which ends the
        // loop.
        if (answer != PasswordResult::Ok || !password.dialog) continue;

        // Read anew at each OK, so a retry sends what the fields hold at that moment.
        auto* panel = password.object ? password.object->GetComponent<TakeoverSetting>() : nullptr;
        const std::string entered = panel ? panel->Password() : std::string();
        auto* hub = Common::Instance();
        auto* network = hub ? hub->Network() : nullptr;
        std::optional<TN::Network::LinkSettingResponseBody> response;
        if (network)
            response = co_await network->LinkSettingRequestAsync(entered);
        else
            engine::Log::Error("takeover password: no server client");
        // The request can outlast the screen, so nothing of the window is touched before this
        // test.
        if (!stack || !password.dialog) break;
        // No answer at all counts as a failure: the player can try again.
        const auto code = response ? response->sceneCode : SceneResultCode::Failed;
        if (code == SceneResultCode::ReturnToTitle) {
            Common::ReturnToTitle();
            break;
        }
        completions.push_back(std::make_unique<DialogInstance<Completion>>(completionTemplate, stack.Get(),
                                                                           "takeover password"));
        // The reference stays valid when the vector grows, because each instance sits behind its
        // own unique_ptr.
        auto& completion = completions.back()->dialog;
        if (!completion) break;
        const bool set = code == SceneResultCode::Success;
        completion->SetMode(set ? Completion::WindowMode::PasswordSetting : Completion::WindowMode::PasswordSettingError);
        co_await stack->PushWithWaitResult(completion.Get(), kInterval, kInterval);
        if (!stack) break;
        // Whatever ended the notice (its OK, or a background touch its
        // template allows) counts as its OK.
        if (set) {
            co_await stack->CloseAllAsync(kInterval, kInterval);
            break;
        }
        // Back in the password window, whose result the stack resets.
        co_await stack->Pop(kInterval, kInterval);
    }
    if (stack) co_await stack->Pop(kInterval, kInterval);
}

/* PLAYER ID */

void PlayerIdCopy::Awake()
{
    // The ID is read once, here; the label and the later copy both use this stored value.
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    playerId_ = data ? data->Info.playerID : std::string();
    if (auto* t = playerIdText.Get()) t->SetText(playerId_);
    auto* button = playerIdCopyButton.Get();
    if (!button) return;
    // An empty ID would be "copied" as nothing: there is nothing to copy.
    button->SetInteractable(!playerId_.empty());
    // The handler holds a Ref instead of this, so a click after the component is gone does
    // nothing.
    engine::Ref<PlayerIdCopy> self(this);
    button->OnClick().Add([self] {
        if (auto* copy = self.Get()) copy->OnClickPlayerIdCopy().Forget();
    });
}

engine::Task<void> PlayerIdCopy::OnClickPlayerIdCopy()
{
    BusyScope running(*this, &PlayerIdCopy::running_);
    // The empty test is repeated here because the method is public and can be called without the
    // button.
    if (!running.Taken() || playerId_.empty()) co_return;
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    engine::platform::Clipboard::SetText(playerId_);
    // Awaited rather than forgotten, so the busy scope lasts until the notice has been popped.
    co_await OpenCompletionWindow();
}

// Runs after the clipboard is written, so without a stack or a window the copy stands and only the
// notice is missing. It takes no busy flag itself; its caller holds it.
engine::Task<void> PlayerIdCopy::OpenCompletionWindow()
{
    engine::Ref<ModalLayer> stack(Stack());
    DialogInstance<SettingsCompletionWindow> window(settingsCompletionWindowTemplate, stack.Get(), "player ID copy");
    if (!stack || !window.dialog) co_return;
    window.dialog->SetMode(SettingsCompletionWindow::WindowMode::UserIdCopy);
    co_await stack->PushWithWaitResult(window.dialog.Get(), SettingWindow::kInterval, SettingWindow::kInterval);
    // Waiting for the result leaves the notice on the stack, so it has to be popped here.
    if (stack) co_await stack->Pop(SettingWindow::kInterval, SettingWindow::kInterval);
}
