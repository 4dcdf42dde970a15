/*
 * Runs the profile edit from a tap on a row to the server's answer. A row's flow takes the shared
 * busy flag, loads its dialog, fills it from the screen, pushes it on the modal layer and waits;
 * only an OK copies the dialog's values back to the screen. The confirmation flow shows the
 * screen's texts and, on OK, either registers a new account or sends the edit, depending on the
 * profile's new-play state. Screens and dialogs can be destroyed during a wait, so the flows hold
 * Refs and test them afterwards.
 */
#include "profile/EditProfileWindow.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/DialogServices.h"
#include "frame/ModalLayer.h"
#include "master/CitiesMaster.h"
#include "profile/BirthdayWindow.h"
#include "profile/BusyScope.h"
#include "profile/NicknameWindow.h"
#include "profile/PrefecturesWindow.h"
#include "profile/Profile.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "server/RegistFlow.h"
#include "ui/MenuRoot.h"
#include "ui/assets/AssetReferenceInstanceCache.h"

using TN::Network::SceneResultCode;

namespace {

ModalLayer* Stack()
{
    auto* root = DialogServices::MenuLayerRoot();
    return root ? root->ModalLayer() : nullptr;
}

std::function<int()>& CharacterDraw()
{
    static std::function<int()> draw;
    return draw;
}

int DrawCharacter()
{
    // A replaced draw is clamped, so its result lies within 0 to CharacterCount - 1. The
    // distribution below includes both of its bounds, which is why its upper one is CharacterCount
    // - 1 as well.
    if (CharacterDraw()) return std::clamp(CharacterDraw()(), 0, EditConfirmationWindow::CharacterCount - 1);
    static thread_local std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, EditConfirmationWindow::CharacterCount - 1)(random);
}

std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->GetText() : std::string(); }

void SetTextOf(const engine::Ref<engine::ui::Text>& text, std::string value)
{
    if (auto* t = text.Get()) t->SetText(std::move(value));
}

// Switches the object that owns the part, not the part itself, and accepts null so that a dialog's
// getters can be passed in unchecked.
void SetShown(engine::Component* part, bool shown)
{
    if (part && part->Owner()) part->Owner()->SetActive(shown);
}

// The entry `index` of a list, or empty when it has none there.
const std::string& EntryAt(const std::vector<std::string>& list, int index)
{
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : none;
}

// Reads the leading digits and ignores what follows; text that does not start with a number leaves
// the initial 0.
int ParseDecimal(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The first of the dialogs' steps: the push sound.
void PushSound() { DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push); }

}  // namespace

/* CONFIRMATION */

void EditConfirmationWindow::SetCharacterDraw(std::function<int()> draw) { CharacterDraw() = std::move(draw); }

std::string EditConfirmationWindow::NicknameText() const { return TextOf(nicknameText); }
void EditConfirmationWindow::SetNicknameText(const std::string& text) { SetTextOf(nicknameText, text); }
std::string EditConfirmationWindow::PrefecturesText() const { return TextOf(prefecturesText); }
void EditConfirmationWindow::SetPrefecturesText(const std::string& text) { SetTextOf(prefecturesText, text); }
std::string EditConfirmationWindow::BirthdayText() const { return TextOf(birthdayText); }
void EditConfirmationWindow::SetBirthdayText(const std::string& text) { SetTextOf(birthdayText, text); }

std::vector<EditConfirmationWindow::WindowButton> EditConfirmationWindow::Buttons()
{
    // The buttons' own handlers play the sounds and the voices.
    return {{okButton.Get(), OkButtonResult, std::nullopt}, {cancelButton.Get(), CancelButtonResult, std::nullopt}};
}

// Wires its own click handlers instead of calling ButtonWindow::Awake, since OK and cancel also
// play a voice here. The character is drawn once, so the opening, yes and no voices of one dialog
// come from the same character.
void EditConfirmationWindow::Awake()
{
    ResetState();
    engine::Ref<EditConfirmationWindow> self(this);
    if (auto* b = okButton.Get()) b->OnClick().Add([self] {
        if (auto* w = self.Get()) w->OnOkButtonClicked();
    });
    if (auto* b = cancelButton.Get()) b->OnClick().Add([self] {
        if (auto* w = self.Get()) w->OnCancelButtonClicked();
    });
    characterNum = DrawCharacter();
}

engine::Task<void> EditConfirmationWindow::OpenAsync()
{
    engine::Ref<EditConfirmationWindow> self(this);
    co_await ButtonWindow::OpenAsync();
    // The opening voice waits until the base class has finished opening, and the dialog may be
    // gone by then.
    if (self) self->PlayVoice(&CharacterVoices::windowDisplay);
}

void EditConfirmationWindow::OnOkButtonClicked()
{
    // The argument follows the order of Buttons(): 0 is OK and 1 is cancel.
    Press(0);
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Yes);
    PlayVoice(&CharacterVoices::yes);
}

void EditConfirmationWindow::OnCancelButtonClicked()
{
    Press(1);
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    PlayVoice(&CharacterVoices::no);
}

// The member pointer picks the kind of voice and characterNum the character; a character number
// out of range or a voice without a clip stays silent.
void EditConfirmationWindow::PlayVoice(const SoundInfo CharacterVoices::*which)
{
    if (characterNum < 0 || characterNum >= CharacterCount) return;
    SoundInfo voice = characterVoices[static_cast<size_t>(characterNum)].*which;
    if (voice.clip) DialogServices::PlaySound(voice);
}

/* THE OPENER */

void EditProfileWindow::Initialize()
{
    auto* screen = editProfile.Get();
    // Without a screen wired_ stays false, so a later call can still wire the rows. Once set, it
    // prevents a second handler from being added to the same button.
    if (!screen || wired_) return;
    wired_ = true;
    engine::Ref<EditProfileWindow> self(this);
    auto hook = [&](const EditProfile::EditItems& row, engine::Task<void> (EditProfileWindow::*flow)()) {
        if (auto* b = row.button.Get()) b->OnClick().Add([self, flow] {
            if (auto* w = self.Get()) (w->*flow)().Forget();
        });
    };
    hook(screen->nicknameItems, &EditProfileWindow::OpenEditNickname);
    hook(screen->prefecturesItems, &EditProfileWindow::OpenEditPrefectures);
    hook(screen->birthdayItems, &EditProfileWindow::OpenEditBirthday);
}

engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> EditProfileWindow::LoadWindow(std::string key)
{
    auto cache = std::make_unique<AssetReferenceInstanceCache>(key, nullptr, false, true);
    {
        // The braces limit the touch block to the load, so it is lifted before the cache goes to
        // the caller.
        Common::TouchBlockRegion block;
        co_await cache->Wait();
    }
    co_return cache;
}

engine::Task<void> EditProfileWindow::OpenEditNickname()
{
    // The flag is taken before the first wait and shared by the four open flows, so a tap on
    // another row while a dialog is open does nothing.
    BusyScope flow(*this, &EditProfileWindow::busy_);
    if (!flow.Taken()) co_return;
    engine::Ref<EditProfileWindow> self(this);
    PushSound();
    engine::Ref<ModalLayer> layer(Stack());
    auto cache = co_await LoadWindow(nicknameWindowTemplate);
    auto* made = cache->Result();
    engine::Ref<NicknameWindow> dialog(made ? made->GetComponent<NicknameWindow>() : nullptr);
    // The load may have failed, or the screen may have closed while it ran. Nothing has been
    // pushed yet, so disposing of the cache is the only cleanup.
    if (!self || !layer || !dialog || !self->editProfile) {
        engine::Log::Error("profile: the nickname dialog cannot be opened");
        cache->Dispose();
        co_return;
    }
    if (auto* field = dialog->NicknameInputField()) field->SetText(self->editProfile->Nickname);
    auto result = co_await layer->PushWithWaitResult(dialog.Get(), kInterval, kInterval);
    // A cancel skips this block, so the screen keeps its earlier name. The text is read before the
    // closing waits, while the dialog is known to exist.
    if (self && self->editProfile && dialog && result == NicknameWindow::DialogResult::Ok) {
        auto* field = dialog->NicknameInputField();
        std::string name = field ? field->GetText() : std::string();
        SetTextOf(self->editProfile->nicknameItems.text, name);
        self->editProfile->Nickname = name;
        if (layer) co_await layer->CloseAllAsync(kInterval, kInterval);
    }
    // Runs after both results. The cache is disposed of last because the window it loaded is still
    // being closed until then.
    if (layer) co_await layer->Pop(kInterval, kInterval);
    cache->Dispose();
}

engine::Task<void> EditProfileWindow::OpenEditPrefectures()
{
    BusyScope flow(*this, &EditProfileWindow::busy_);
    if (!flow.Taken()) co_return;
    engine::Ref<EditProfileWindow> self(this);
    PushSound();
    engine::Ref<ModalLayer> layer(Stack());
    auto cache = co_await LoadWindow(prefecturesWindowTemplate);
    auto* made = cache->Result();
    engine::Ref<PrefecturesWindow> dialog(made ? made->GetComponent<PrefecturesWindow>() : nullptr);
    if (!self || !layer || !dialog || !self->editProfile) {
        engine::Log::Error("profile: the prefecture dialog cannot be opened");
        cache->Dispose();
        co_return;
    }
    const int current = self->editProfile->PrefecturesId;
    SetShown(dialog->PrefecturesDropdown(), false);
    SetShown(dialog->PrefecturesSelectButton(), true);
    // The unselected id has its own text; an id for which CityName finds nothing leaves the label
    // as it is.
    if (auto* select = dialog->PrefecturesSelectText()) {
        if (current == EditProfile::PrefecturesUnselectedId)
            select->SetText(NoSelectionSelectText);
        else if (auto name = EditProfile::CityName(current))
            select->SetText(*name);
    }
    // The dialog starts from the screen's id, and the same member carries the choice back after
    // OK.
    dialog->PrefecturesId = current;
    auto result = co_await layer->PushWithWaitResult(dialog.Get(), kInterval, kInterval);
    if (self && self->editProfile && dialog && result == PrefecturesWindow::DialogResult::Ok) {
        auto& screen = *self->editProfile;
        screen.PrefecturesId = dialog->PrefecturesId;
        if (screen.PrefecturesId == EditProfile::PrefecturesUnselectedId)
            SetTextOf(screen.prefecturesItems.text, EditProfile::NotSelectPrefecture);
        else if (auto name = EditProfile::CityName(screen.PrefecturesId))
            SetTextOf(screen.prefecturesItems.text, *name);
        if (layer) co_await layer->CloseAllAsync(kInterval, kInterval);
    }
    if (layer) co_await layer->Pop(kInterval, kInterval);
    cache->Dispose();
}

engine::Task<void> EditProfileWindow::OpenEditBirthday()
{
    BusyScope flow(*this, &EditProfileWindow::busy_);
    if (!flow.Taken()) co_return;
    engine::Ref<EditProfileWindow> self(this);
    PushSound();
    engine::Ref<ModalLayer> layer(Stack());
    auto cache = co_await LoadWindow(birthdayWindowTemplate);
    auto* made = cache->Result();
    engine::Ref<BirthdayWindow> dialog(made ? made->GetComponent<BirthdayWindow>() : nullptr);
    // This flow also needs the profile, whose NewPlay decides below how the positions and labels
    // are set.
    if (!self || !layer || !dialog || !self->editProfile || !self->profile) {
        engine::Log::Error("profile: the birthday dialog cannot be opened");
        cache->Dispose();
        co_return;
    }
    auto& screen = *self->editProfile;
    const bool newPlay = self->profile->NewPlay();
    SetShown(dialog->YearDropdown(), false);
    SetShown(dialog->MonthDropdown(), false);
    SetShown(dialog->YearSelectButton(), true);
    SetShown(dialog->MonthSelectButton(), true);
    dialog->NewPlay = newPlay;
    dialog->YearData = screen.YearData;
    dialog->MonthData = screen.MonthData;
    std::string yearText, monthText;
    if (newPlay) {
        // Every opening starts from the placeholders.
        dialog->YearInitialIndex = dialog->YearIndex = screen.YearInitialIndex;
        dialog->MonthInitialIndex = dialog->MonthIndex = screen.MonthInitialIndex;
        // The placeholder is shown without a unit, just as BirthdayWindow shows it when it is
        // chosen again.
        yearText = EntryAt(screen.YearData, screen.YearInitialIndex);
        monthText = EntryAt(screen.MonthData, screen.MonthInitialIndex);
    } else {
        // A registered birth outside the lists opens on the nearest entry.
        auto clampTo = [](int index, const std::vector<std::string>& list) {
            return list.empty() ? 0 : std::clamp(index, 0, static_cast<int>(list.size()) - 1);
        };
        // The first entries stand for YEAR_NUM_MIN and January, so a birth in April of
        // YEAR_NUM_MIN + 30 gives the positions 30 and 3 when the lists reach that far. A month of
        // 0 gives -1, which is moved to 0.
        dialog->YearIndex = clampTo(screen.Year - EditProfile::YEAR_NUM_MIN, screen.YearData);
        dialog->MonthIndex = clampTo(screen.Month - 1, screen.MonthData);
        yearText = EntryAt(screen.YearData, dialog->YearIndex) + "年";
        monthText = EntryAt(screen.MonthData, dialog->MonthIndex) + "月";
    }
    if (auto* t = dialog->YearSelectText()) t->SetText(yearText);
    if (auto* t = dialog->MonthSelectText()) t->SetText(monthText);
    // Comes after the lists, positions and mode are set, because Initialize clamps the positions
    // against the lists and picks OK's first state from NewPlay.
    dialog->Initialize();
    auto result = co_await layer->PushWithWaitResult(dialog.Get(), kInterval, kInterval);
    if (self && self->editProfile && dialog && result == BirthdayWindow::DialogResult::Ok) {
        // The screen is looked up again, since the reference taken before the wait could be
        // dangling. The strings y and m may refer into the dialog's lists, so they are used up
        // before the closing waits start.
        auto& edited = *self->editProfile;
        const std::string& y = EntryAt(dialog->YearData, dialog->YearIndex);
        const std::string& m = EntryAt(dialog->MonthData, dialog->MonthIndex);
        SetTextOf(edited.birthdayItems.text, y + "年 " + m + "月");
        edited.Year = ParseDecimal(y);
        edited.Month = ParseDecimal(m);
        if (layer) co_await layer->CloseAllAsync(kInterval, kInterval);
    }
    if (layer) co_await layer->Pop(kInterval, kInterval);
    cache->Dispose();
}

engine::Task<void> EditProfileWindow::OpenConfirmationWindow()
{
    BusyScope flow(*this, &EditProfileWindow::busy_);
    if (!flow.Taken()) co_return;
    engine::Ref<EditProfileWindow> self(this);
    PushSound();
    engine::Ref<ModalLayer> layer(Stack());
    auto* original = editConfirmationWindowTemplate.Get();
    auto* scene = original ? original->GetScene() : nullptr;
    // Without a layer or a scene no copy is made, so the dialog test below also covers those
    // cases.
    auto* copy = scene && layer ? engine::Instantiate(*original, *scene) : nullptr;
    engine::Ref<engine::SceneObject> object(copy);
    if (copy) copy->SetActive(true);
    engine::Ref<EditConfirmationWindow> dialog(copy ? copy->GetComponent<EditConfirmationWindow>() : nullptr);
    // Nothing has been awaited yet, so the members of this object can be read directly, without
    // going through self.
    if (!dialog || !editProfile || !profile) {
        engine::Log::Error("profile: the confirmation cannot be opened");
        if (copy) engine::Destroy(copy);
        co_return;
    }
    // The confirmation repeats the screen's labels, whereas the request is built from the screen's
    // values; the edit flows have to keep the two in step.
    dialog->SetNicknameText(TextOf(editProfile->nicknameItems.text));
    dialog->SetPrefecturesText(TextOf(editProfile->prefecturesItems.text));
    dialog->SetBirthdayText(TextOf(editProfile->birthdayItems.text));
    auto result = co_await layer->PushWithWaitResult(dialog.Get(), kInterval, kInterval);
    // The closing steps come after the request has finished, and they run whatever the server
    // answered.
    if (self && result == EditConfirmationWindow::DialogResult::Ok) {
        if (self->profile && self->profile->NewPlay())
            co_await self->Registration();
        else
            co_await self->SendEdit();
        if (layer) co_await layer->CloseAllAsync(kInterval, kInterval);
    }
    if (layer) co_await layer->Pop(kInterval, kInterval);
    // No instance cache holds this copy, so it is destroyed by hand, through the Ref in case it is
    // already gone.
    if (auto* o = object.Get()) engine::Destroy(o);
}

engine::Task<void> EditProfileWindow::SendEdit()
{
    engine::Ref<EditProfileWindow> self(this);
    auto* hub = Common::Instance();
    auto* network = hub ? hub->Network() : nullptr;
    if (!network || !editProfile) {
        engine::Log::Error("profile: no server client for the edit");
        co_return;
    }
    TN::Network::UserEditRequestBody body;
    body.userName = editProfile->Nickname;
    body.cityId = editProfile->PrefecturesId;
    body.birth = {editProfile->Year, editProfile->Month};
    body.favoriteCatId = TN::Data::CatId::None;
    auto response = co_await network->UserEditRequestAsync(body);
    const auto code = response ? response->sceneCode : SceneResultCode::Failed;
    if (code == SceneResultCode::Success) {
        // The stored membership changes only after the server accepted the edit. It takes its
        // values from the body that was sent, because the screen may have closed in the meantime.
        if (auto* data = Common::Instance() ? Common::Instance()->UserData() : nullptr) {
            auto& membership = data->Info.membership;
            membership.name = body.userName;
            membership.cityId = body.cityId;
            membership.birth = body.birth;
        }
        if (self && self->editProfile) self->editProfile->SetEditEnable(false);
    } else if (code == SceneResultCode::ReturnToTitle) {
        Common::ReturnToTitle();
    }
    // Failed or Error: the error was shown; the screen stays in edit mode.
}

engine::Task<void> EditProfileWindow::Registration()
{
    engine::Ref<EditProfileWindow> self(this);
    if (!editProfile) co_return;
    const auto& screen = *editProfile;
    RegistFlow regist;
    // The screen's values are handed over before the wait; the reference is not used after it,
    // when the screen may be gone.
    auto r = co_await regist.Execute(screen.Nickname, screen.PrefecturesId, screen.Year, screen.Month);
    if (r.sceneResult == SceneResultCode::ReturnToTitle) {
        Common::ReturnToTitle();
        co_return;
    }
    if (r.sceneResult != SceneResultCode::Success) co_return;  // the screen stays for another try
    auto* hub = Common::Instance();
    if (!hub || !r.loginData.IsValid() || r.loginData.loginId.empty()) {
        // An account the client cannot use (no device id, or no account id to
        // log in with) is no registration.
        engine::Log::Error("profile: the registration gave no usable login identity");
        co_await Network::OpenErrorWindow(Network::WindowButtons::Ok, Network::ErrorTitle, Network::Error_0000);
        co_return;
    }
    // The new identity replaces any client of an earlier one.
    if (hub->Network()) engine::Log::Warning("profile: a server client existed before the registration; replaced");
    // The client and the player id are installed even if the screen closed during the request,
    // because the account exists by then. Only the last step needs the screen.
    hub->SetNetwork(std::make_unique<Network>(r.loginData.uuid, r.loginData.loginId));
    if (auto* data = hub->UserData()) data->Info.playerID = r.loginData.loginId;
    if (self && self->editProfile) self->editProfile->CompletionOfRegistration();
}
