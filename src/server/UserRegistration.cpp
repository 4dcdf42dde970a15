/*
 * Runs the title screen's registration dialogs as coroutines and drives the password panel of the
 * takeover setting. A dialog coroutine makes its window through Instance, pushes it on the shared
 * ModalLayer, turns the player's answer into a plain result and pops the window before the
 * Instance ends with the coroutine. Layer and dialog can vanish during a wait, so they are held
 * through references that are tested again before further use. TakeoverSetting stands apart: it
 * compares its two input fields in every Update and switches the OK button to match.
 */
#include "server/UserRegistration.h"


#include <fmt/format.h>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "frame/DialogInstance.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "frame/title/TitleWindows.h"
#include "profile/SupportDialogs.h"
#include "savedata/LoginData.h"
#include "server/AccountDialogs.h"
#include "server/Network.h"
#include "server/RegistFlow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "server/CreateNewUserData.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"

using TN::Network::SceneResultCode;

namespace {

constexpr int kInterval = 200;
constexpr const char* kSaveFailedText =
    "引き継ぎ情報を端末に保存できませんでした。\n空き容量を確認して、リトライしてください。";

// Both the getter and the setter work on this one string. As a function-local static it is built
// on first use, so it does not depend on the order in which other files' statics are initialised.
std::string& PrivacyUrlSetting()
{
    static std::string url = UserRegistration::kDefaultPrivacyPolicyUrl;
    return url;
}

// Null when there is no menu layer root.
ModalLayer* Stack()
{
    auto* root = DialogServices::MenuLayerRoot();
    return root ? root->ModalLayer() : nullptr;
}

template <typename D>
struct Instance : DialogInstance<D> {
    Instance(const engine::assets::TemplateReference& ref, ModalLayer* layer)
        : DialogInstance<D>(ref, layer, "user registration")
    {
    }
};

}  // namespace

const std::string& UserRegistration::PrivacyPolicyUrl() { return PrivacyUrlSetting(); }
void UserRegistration::SetPrivacyPolicyUrl(std::string url) { PrivacyUrlSetting() = std::move(url); }

engine::Task<bool> UserRegistration::OpenTermsOfServiceWindow()
{
    auto* layer = Stack();
    Instance<TermsOfServiceWindow> terms(termsOfServiceWindowTemplate, layer);
    if (!terms.dialog) co_return false;
    engine::Ref<ModalLayer> stack(layer);
    // The mode is set before the push, so the window never appears in another one.
    terms.dialog->SetMode(TermsOfServiceWindow::WindowMode::FirstTime);
    auto answer = co_await stack->PushWithWaitResult(terms.dialog.Get(), kInterval, kInterval);
    // Any answer other than Agree counts as a refusal.
    bool agreed = answer == TermsOfServiceWindow::DialogResult::Agree;
    if (stack && terms.dialog) co_await stack->Pop(*terms.dialog, kInterval, kInterval);
    co_return agreed;
}

engine::Task<bool> UserRegistration::OpenPrivacyPolicyConfirmationWindow()
{
    using Result = PrivacyPolicyConfirmationWindow::DialogResult;
    auto* layer = Stack();
    Instance<PrivacyPolicyConfirmationWindow> privacy(privacyPolicyConfirmationTemplate, layer);
    if (!privacy.dialog) co_return false;
    engine::Ref<ModalLayer> stack(layer);
    bool agreed = false;
    co_await stack->Push(privacy.dialog.Get(), kInterval, kInterval);
    // Cancel has no branch in the body: the loop goes round once more and this test of the
    // dialog's stored result ends it, with agreed still false. The test also covers a dialog
    // cancelled or destroyed while the push was running.
    while (stack && privacy.dialog && privacy.dialog->Result() != Result::Cancel) {
        auto answer = co_await privacy.dialog->WaitResult();
        if (answer == Result::PrivacyPolicy) {
            // Reading the policy decides nothing. ResetState readies the still open dialog for
            // another answer, and the loop waits again.
            engine::UrlOpener::Open(PrivacyPolicyUrl());
            if (privacy.dialog) privacy.dialog->ResetState();
        } else if (answer == Result::Agree) {
            agreed = true;
            // Agreement closes everything on the layer, while a cancel goes straight to the Pop
            // below.
            if (stack) co_await stack->CloseAllAsync(kInterval, kInterval);
            break;
        }
    }
    if (stack && privacy.dialog) co_await stack->Pop(*privacy.dialog, kInterval, kInterval);
    co_return agreed;
}

engine::Task<UserRegistration::SelectionResult> UserRegistration::OpenSelectionWindow()
{
    using Result = RegistrationTakeoverSelectionWindow::DialogResult;
    auto* layer = Stack();
    Instance<RegistrationTakeoverSelectionWindow> selection(registrationTakeoverSelectionTemplate, layer);
    if (!selection.dialog) co_return SelectionResult::Cancel;
    engine::Ref<ModalLayer> stack(layer);
    // Cancel is the preset, so a dialog that disappears, or an answer that is neither of the two
    // choices, ends as Cancel.
    auto choice = SelectionResult::Cancel;
    co_await stack->Push(selection.dialog.Get(), kInterval, kInterval);
    // One answer settles this window, hence an if where the privacy window loops. A dialog already
    // cancelled during the push is not waited for.
    if (stack && selection.dialog && selection.dialog->Result() != Result::Cancel) {
        auto answer = co_await selection.dialog->WaitResult();
        if (answer == Result::Registration) choice = SelectionResult::Registration;
        if (answer == Result::Takeover) choice = SelectionResult::Takeover;
        if (stack) co_await stack->CloseAllAsync(kInterval, kInterval);
    }
    if (stack && selection.dialog) co_await stack->Pop(*selection.dialog, kInterval, kInterval);
    co_return choice;
}

engine::Task<SceneResultCode> UserRegistration::OpenTakeoverWindow()
{
    using Result = TakeoverWindow::DialogResult;
    auto* layer = Stack();
    Instance<TakeoverWindow> takeover(takeoverWindowTemplate, layer);
    if (!takeover.dialog) co_return SceneResultCode::Error;
    // Declared outside the loop so that the completion window still exists while CloseAllAsync at
    // the end of the loop body closes the layer.
    std::optional<Instance<TitleCompletionWindow>> completion;
    engine::Ref<ModalLayer> stack(layer);
    auto result = SceneResultCode::Error;
    co_await stack->Push(takeover.dialog.Get(), kInterval, kInterval);
    while (stack && takeover.dialog && takeover.dialog->Result() != Result::Cancel) {
        auto answer = co_await takeover.dialog->WaitResult();
        // Anything but OK goes back to the loop test, where Cancel ends the loop with result still
        // Error.
        if (answer != Result::Ok || !takeover.dialog) continue;

        const auto guid = engine::Guid::NewGuid();
        // Copied before the request because the record below needs the ID after the wait, when the
        // dialog may be gone.
        const std::string userId = takeover.dialog->UserId();
        auto response = co_await LinkProcessingRequestAsync(guid, userId, takeover.dialog->Password());
        // No reply at all becomes Failed, which lets the caller tell it from Error, the result
        // when nothing was sent.
        result = response ? response->sceneCode : SceneResultCode::Failed;
        if (result == SceneResultCode::Success) {
            // The server has moved the account to this device: its identity
            // must reach the file, or the next start would not find it.
            const TN::Data::LoginSaveData record(TN::Network::LoginData(guid, userId));
            bool saved = RegistFlow::TrySaveLoginData(record);
            // Only the save is repeated, with the same record; the link request is not sent again,
            // since the server has already moved the account. If the first save fails and the one
            // after Retry succeeds, the result stays Success and the completion window opens. Any
            // answer but Retry ends the loop with saved false.
            while (!saved) {
                auto answer = co_await Network::OpenErrorWindow(true, Network::ErrorTitle, kSaveFailedText);
                if (answer != Network::DialogResult::Retry) break;
                saved = RegistFlow::TrySaveLoginData(record);
            }
            if (saved) {
                completion.emplace(titleCompletionWindowTemplate, stack.Get());
                if (stack && completion->dialog) {
                    completion->dialog->SetMode(TitleCompletionWindow::WindowMode::Takeover);
                    co_await stack->PushWithWaitResult(completion->dialog.Get(), kInterval, kInterval);
                }
            } else {
                // Not complete on this device; the login file keeps the
                // identity in memory, and the title's next start uses it and
                // writes it again.
                result = SceneResultCode::ReturnToTitle;
            }
        }
        // Reached after success and failure alike: one sent request ends the loop, and another
        // attempt needs a new call of this method.
        if (stack) co_await stack->CloseAllAsync(kInterval, kInterval);
        break;
    }
    if (stack && takeover.dialog) co_await stack->Pop(*takeover.dialog, kInterval, kInterval);
    co_return result;
}

engine::Task<std::optional<TN::Network::LinkProcessingResponseBody>> UserRegistration::LinkProcessingRequestAsync(
    engine::Guid guid, std::string loginId, std::string password)
{
    co_return co_await Network::LinkProcessingRequestAsync(
        TN::Network::LinkProcessingRequestBody(guid, std::move(loginId), std::move(password)));
}

/* TAKEOVER SETTING */

namespace {

// The counters and the length check both go through this function, so they cannot disagree on what
// counts as one character.
int CharacterCount(const std::string& text) { return CreateNewUserData::CharacterCount(text); }

}  // namespace

std::string TakeoverSetting::Password() const
{
    // Reads the field itself, not the member password, which lags behind until the next Update.
    auto* field = passwordInputField.Get();
    return field ? field->GetText() : std::string();
}

std::string TakeoverSetting::CountText(int length) const
{
    if (length == 0) return "0/16";
    // With the minimum at 8, a length of 5 is red and 8 is green. The 16 is literal text here and
    // in the empty case, so a change of passwordMaxLength needs both strings changed too.
    const char* colour = length < passwordMinLength ? "<color=#FF0000>" : "<color=#00FF00>";
    return fmt::format("{}{}</color>/16", colour, length);
}

void TakeoverSetting::Start()
{
    // Taking over the initial texts makes Update see only later edits as changes; until then the
    // counters keep the text they came with.
    if (auto* f = passwordInputField.Get()) password = f->GetText();
    if (auto* f = reEnterPasswordInputField.Get()) reEnterPassword = f->GetText();
    // Replaces whatever the reference held before. If the button lacks this component, SwitchOk
    // falls back to the button itself.
    if (auto* b = okButton.Get()) changeButtonStates = engine::Ref<ChangeButtonStates>(b->GetComponent<ChangeButtonStates>());
    if (auto* t = mismatchText.Get()) t->SetEnabled(false);
    SwitchOk(false);
}

void TakeoverSetting::Update()
{
    if (auto* f = passwordInputField.Get(); f && f->GetText() != password) {
        password = f->GetText();
        if (auto* t = passwordCountText.Get()) t->SetText(CountText(CharacterCount(password)));
    }
    if (auto* f = reEnterPasswordInputField.Get(); f && f->GetText() != reEnterPassword) {
        reEnterPassword = f->GetText();
        if (auto* t = reEnterPasswordCountText.Get()) t->SetText(CountText(CharacterCount(reEnterPassword)));
    }
    // Counted from the stored copies, which match the fields by now, and done every frame, so a
    // change of the limits takes effect without an edit.
    const int first = CharacterCount(password);
    const int second = CharacterCount(reEnterPassword);
    auto allowed = [this](int n) { return n >= passwordMinLength && n <= passwordMaxLength; };
    const bool lengths = allowed(first) && allowed(second);
    // Two different entries of 8 characters show the mismatch and keep OK off. With 8 and 7
    // characters OK is off too, but no mismatch appears, as the second entry may still be
    // unfinished.
    if (auto* t = mismatchText.Get()) t->SetEnabled(lengths && password != reEnterPassword);
    SwitchOk(lengths && password == reEnterPassword);
}

void TakeoverSetting::SwitchOk(bool enabled)
{
    using States = ChangeButtonStates;
    // The component takes colour and enabled state in one call; the plain button, used only
    // without it, just becomes clickable or not.
    if (auto* states = changeButtonStates.Get())
        states->Switching(enabled ? States::ButtonColor::Pink : States::ButtonColor::Gray, States::TextColor::White,
                          enabled);
    else if (auto* b = okButton.Get())
        b->SetInteractable(enabled);
}
