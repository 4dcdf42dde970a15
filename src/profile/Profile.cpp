/*
 * Runs the profile screen in its two modes, registration and viewing or editing an account.
 * Profile::Awake settles the mode; StartSequence then waits for the cities table and the scene,
 * fills the controller through UserRegistration or Initialize, and only after that starts the
 * music and fades in. EditProfile keeps row texts and values side by side: entering edit mode
 * copies both, cancelling writes the copy back, and OK compares with it to decide whether a
 * confirmation is needed. After a registration the completion button starts the login, which leads
 * to the introduction story or the title.
 */
#include "profile/Profile.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/DialogServices.h"
#include "master/CitiesMaster.h"
#include "profile/BusyScope.h"
#include "profile/DeviceDate.h"
#include "profile/EditProfileWindow.h"
#include "savedata/UserData.h"
#include "server/LoginFlow.h"
#include "server/PostLoginFlow.h"
#include "ui/TabButtons.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

using TN::Network::SceneResultCode;

namespace {

// The cities table is loaded before either road leads here; a screen that
// finds it missing goes on without the names after this bound.
constexpr double kCitiesWaitSeconds = 10;

TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

void SetShown(engine::Component* part, bool shown)
{
    if (part && part->Owner()) part->Owner()->SetActive(shown);
}

std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->GetText() : std::string(); }

void SetTextOf(const engine::Ref<engine::ui::Text>& text, std::string value)
{
    if (auto* t = text.Get()) t->SetText(std::move(value));
}

}  // namespace

/* PROFILE */

void Profile::Awake()
{
    // Registration mode is a new player for whom no server client exists yet.
    auto* data = Data();
    // Without a hub or user data this is false, so the screen falls back to profile mode.
    newPlay = data && data->StateInfo.IsNewPlayer && !data->StateInfo.LoggedIn();
}

void Profile::Start() { Spawn(StartSequence()); }

void Profile::OnClickCloseSound() { DialogServices::PlayButtonSound(DialogServices::ButtonSound::No); }

engine::Task<void> Profile::StartSequence()
{
    // The wait comes before the rows are filled because SetPlayerData turns the city id into a
    // name through this table.
    auto citiesWait = engine::WaitUntil([] { return CitiesMaster::Instance().Items != nullptr; },
                                        engine::WaitBound{kCitiesWaitSeconds, engine::DelayType::Realtime,
                                                          "profile: the cities table"});
    bool cities = co_await citiesWait;
    if (!cities) engine::Log::Error("profile: no cities table; the prefecture names stay empty");
    // A local of the coroutine, so it lives through the scene wait, the music and the fade until
    // the sequence ends.
    Common::TouchBlockRegion block;
    auto* hub = Common::Instance();
    if (auto* c = canvas.Get(); c && hub) c->SetWorldCamera(hub->UICamera());
    co_await Common::WaitForSceneReady(false, true);
    // The rows and buttons are set up before the fade, so the player does not see them change.
    if (auto* screen = editProfile.Get()) {
        if (newPlay)
            screen->UserRegistration();
        else
            screen->Initialize();
    }
    // The hub is asked for again after the wait instead of keeping the pointer from before it.
    hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr; audio && homeBgms)
        co_await audio->PlayBgm(homeBgms->GetCurrentTimeBgmClip(), 0.5f);
    if (auto* layer = hub ? hub->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
        co_await layer->FadeInAndOut()->FadeIn();
}

/* EDIT PROFILE: START AND FRAME */

bool EditProfile::NewPlay() const { return profile && profile->NewPlay(); }

void EditProfile::Start()
{
    const std::tm today = DeviceDate::Now();
    // tm_year counts from 1900: a value of 124 means 2024.
    const int currentYear = today.tm_year + 1900;
    const bool registration = NewPlay();
    YearData.clear();
    bool placeholder = false;
    for (int y = YEAR_NUM_MIN; y <= currentYear; ++y) {
        // In registration the placeholder takes the place just before 2010. Position 0 is 1900, so
        // the placeholder lands on 110 and 2010 on 111; years from 2010 on therefore sit one
        // position later than in profile mode.
        if (registration && y == INITIAL_YEAR) {
            YearInitialIndex = static_cast<int>(YearData.size());
            YearData.emplace_back(YearPlaceholder);
            placeholder = true;
        }
        YearData.push_back(std::to_string(y));
    }
    // A device clock before the initial year still needs the placeholder, or
    // the first year would count as chosen.
    if (registration && !placeholder) {
        // With a clock in 2005 the list holds the 106 years 1900 to 2005, and the placeholder
        // follows at position 106.
        YearInitialIndex = static_cast<int>(YearData.size());
        YearData.emplace_back(YearPlaceholder);
    }
    MonthData.clear();
    // The placeholder shifts the months: in registration position 1 is January, in profile mode
    // position 0 is.
    if (registration) MonthData.emplace_back(MonthPlaceholder);
    for (int m = 1; m <= 12; ++m) MonthData.push_back(std::to_string(m));
    MonthInitialIndex = 0;

    if (auto* button = userRegistrationButton.Get())
        changeButtonStates = engine::Ref<ChangeButtonStates>(button->GetComponent<ChangeButtonStates>());
    Bind(userRegistrationCompleteButton.Get(), &EditProfile::OnUserRegistrationCompleteButtonClick);
    // Stays hidden until CompletionOfRegistration shows it.
    SetShown(userRegistrationCompleteButton.Get(), false);
}

void EditProfile::Update()
{
    // Only the registration button depends on the rows being filled, so profile mode has nothing
    // to do per frame.
    if (!NewPlay()) return;
    auto* states = changeButtonStates.Get();
    if (!states) return;
    using States = ChangeButtonStates;
    // The shown texts decide, not the values, so a row counts as filled as soon as its text is
    // set; clearing one turns the button grey again on the next frame.
    const bool filled = !TextOf(nicknameItems.text).empty() && !TextOf(prefecturesItems.text).empty() &&
                        !TextOf(birthdayItems.text).empty();
    states->Switching(filled ? States::ButtonColor::Pink : States::ButtonColor::Gray, States::TextColor::White, filled);
}

void EditProfile::Bind(engine::ui::Button* button, std::function<void(EditProfile&)> handler)
{
    if (!button) return;
    // The mode methods may run more than once, and a second handler would make one click act
    // twice. The first handler bound to a button stays; a later one for the same button is
    // ignored.
    for (auto& b : bound_)
        if (b.Get() == button) return;
    bound_.emplace_back(button);
    engine::Ref<EditProfile> self(this);
    // The handler holds a reference rather than `this`, so a click after the screen is gone does
    // nothing.
    button->OnClick().Add([self, handler = std::move(handler)] {
        if (auto* screen = self.Get()) handler(*screen);
    });
}

/* MODES */

void EditProfile::UserRegistration()
{
    // Empties the rows in this mode, which leaves the registration button grey until all three
    // have been filled in.
    SetPlayerData();
    SetAppearanceDuringEditing(nicknameItems, true);
    SetAppearanceDuringEditing(prefecturesItems, true);
    SetAppearanceDuringEditing(birthdayItems, true);
    SetTextOf(bandText, RegistrationBandText);
    SetShown(bandImage.Get(), true);
    if (auto* number = numberObj.Get()) number->SetActive(false);
    for (auto* b : {editButton.Get(), closeButton.Get(), okButton.Get(), canselButton.Get()}) SetShown(b, false);
    for (auto* b : {userRegistrationButton.Get(), goToTitleButton.Get()}) SetShown(b, true);
    Bind(userRegistrationButton.Get(), [](EditProfile& screen) {
        if (auto* window = screen.editProfileWindow.Get()) window->OpenConfirmationWindow().Forget();
    });
    Bind(goToTitleButton.Get(), &EditProfile::OnClickGoToTitle);
    if (auto* window = editProfileWindow.Get()) window->Initialize();
}

void EditProfile::Initialize()
{
    SetPlayerData();
    // Starts in view mode: rows fixed, edit and close shown, OK and cancel hidden.
    SetEditEnable(false);
    if (auto* data = Data()) SetTextOf(numberText, CardNumberText(data->Info.membership.cardNo));
    if (auto* number = numberObj.Get()) number->SetActive(true);
    Bind(editButton.Get(), &EditProfile::OnClickEditEnable);
    Bind(okButton.Get(), &EditProfile::OnClickOkButton);
    Bind(canselButton.Get(), &EditProfile::OnClickEditCansel);
    if (auto* window = editProfileWindow.Get()) window->Initialize();
}

void EditProfile::SetPlayerData()
{
    int cityId = PrefecturesUnselectedId;
    // Registration empties only the texts here and keeps the unselected city id; Year and Month
    // are not touched.
    if (NewPlay()) {
        SetTextOf(nicknameItems.text, "");
        SetTextOf(prefecturesItems.text, "");
        SetTextOf(birthdayItems.text, "");
    } else if (auto* data = Data()) {
        const auto& membership = data->Info.membership;
        SetTextOf(nicknameItems.text, membership.name);
        cityId = membership.cityId;
        // Id 0 has a wording of its own and needs no table row. An id the table does not hold
        // leaves the text alone, though the id itself is still kept below.
        if (cityId == PrefecturesUnselectedId)
            SetTextOf(prefecturesItems.text, NotSelectPrefecture);
        else if (auto name = CityName(cityId))
            SetTextOf(prefecturesItems.text, *name);
        SetTextOf(birthdayItems.text, BirthdayText(membership.birth.year, membership.birth.month));
        Year = membership.birth.year;
        Month = membership.birth.month;
    }
    // Read back from the row, so the value to be sent equals the text that is shown.
    Nickname = TextOf(nicknameItems.text);
    PrefecturesId = cityId;
}

void EditProfile::SetAppearanceDuringEditing(EditItems& editItems, bool enable)
{
    if (auto* b = editItems.button.Get()) b->SetInteractable(enable);
    SetShown(editItems.editImage.Get(), enable);
    // Index 0 is the editable line and 1 the fixed one; the scene builder fills the array in that
    // order.
    if (auto* line = editItems.lineImage.Get()) line->SetSprite(editLineSprite[enable ? 0 : 1]);
}

void EditProfile::SetEditEnable(bool enable)
{
    SetAppearanceDuringEditing(nicknameItems, enable);
    SetAppearanceDuringEditing(prefecturesItems, enable);
    SetAppearanceDuringEditing(birthdayItems, enable);
    SetTextOf(bandText, EditBandText);
    SetShown(bandImage.Get(), enable);
    // Close and cancel share one place on the screen, as do edit and OK, so exactly one of the two
    // pairs may be visible.
    for (auto* b : {editButton.Get(), closeButton.Get()}) SetShown(b, !enable);
    for (auto* b : {okButton.Get(), canselButton.Get()}) SetShown(b, enable);
    for (auto* b : {userRegistrationButton.Get(), goToTitleButton.Get()}) SetShown(b, false);
}

// Fixes the rows and removes both registration buttons, which leaves the completion button as the
// one way on.
void EditProfile::CompletionOfRegistration()
{
    SetAppearanceDuringEditing(nicknameItems, false);
    SetAppearanceDuringEditing(prefecturesItems, false);
    SetAppearanceDuringEditing(birthdayItems, false);
    SetShown(bandImage.Get(), false);
    for (auto* b : {goToTitleButton.Get(), userRegistrationButton.Get()}) SetShown(b, false);
    SetShown(userRegistrationCompleteButton.Get(), true);
}

/* HANDLERS */

void EditProfile::OnClickEditEnable()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    SetEditEnable(true);
    // The copy is taken on entering edit mode, before any dialog can change a row; SetEditEnable
    // above touches neither the row texts nor the values. Cancel and the test for changes both
    // rely on it.
    originalNickname = TextOf(nicknameItems.text);
    originalPrefectures = TextOf(prefecturesItems.text);
    originalBirthday = TextOf(birthdayItems.text);
    originalPrefecturesId = PrefecturesId;
    originalYear = Year;
    originalMonth = Month;
}

void EditProfile::OnClickEditCansel()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    SetEditEnable(false);
    // Texts and values are restored together; restoring just one side would show one profile and
    // send another.
    SetTextOf(nicknameItems.text, originalNickname);
    SetTextOf(prefecturesItems.text, originalPrefectures);
    SetTextOf(birthdayItems.text, originalBirthday);
    Nickname = originalNickname;
    PrefecturesId = originalPrefecturesId;
    Year = originalYear;
    Month = originalMonth;
}

void EditProfile::OnClickOkButton()
{
    // Unchanged means the texts and the values: two cities of one name are
    // still a change.
    const bool unchanged = TextOf(nicknameItems.text) == originalNickname &&
                           TextOf(prefecturesItems.text) == originalPrefectures &&
                           TextOf(birthdayItems.text) == originalBirthday && PrefecturesId == originalPrefecturesId &&
                           Year == originalYear && Month == originalMonth;
    // Nothing to send: the screen leaves edit mode by the cancel path, including its sound,
    // without opening the confirmation.
    if (unchanged) {
        OnClickEditCansel();
        return;
    }
    if (auto* window = editProfileWindow.Get()) window->OpenConfirmationWindow().Forget();
}

void EditProfile::OnClickEndOfEditing() { SetEditEnable(false); }

void EditProfile::OnUserRegistrationCompleteButtonClick()
{
    if (loginRunning_) return;
    Spawn(AllLoginProcess());
}

engine::Task<void> EditProfile::AllLoginProcess()
{
    // Lives in the coroutine, so it spans both login flows. When the flag could not be taken,
    // another run is already under way and this one ends at once.
    BusyScope running(*this, &EditProfile::loginRunning_);
    if (!running.Taken()) co_return;
    auto* hub = Common::Instance();
    auto* network = hub ? hub->Network() : nullptr;
    LoginFlow login(network);
    auto result = co_await login.Execute();
    // Any login result but success leads to the title. The post-login step below is more lenient
    // and goes there only when told to.
    if (result != SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }
    hub = Common::Instance();
    PostLoginFlow postLogin(hub ? hub->Network() : nullptr);
    result = co_await postLogin.Execute();
    if (result == SceneResultCode::Success)
        Common::LoadIntroductionAdv();
    else if (result == SceneResultCode::ReturnToTitle)
        Common::ReturnToTitle();
    // Failed or Error: the completion button stays for another try.
}

void EditProfile::OnClickGoToTitle()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    Common::LoadScene("Title", true, true);
}

/* TEXTS */

std::string EditProfile::CardNumberText(int cardNo)
{
    // Seven digits at least; a sign goes in front of them.
    const long long magnitude = cardNo < 0 ? -static_cast<long long>(cardNo) : cardNo;
    // The width applies to the digits alone: 123 gives 0000123 and -5 gives -0000005. Widening
    // before the negation matters for the smallest int, whose magnitude does not fit an int.
    return fmt::format("{}{:07d}", cardNo < 0 ? "-" : "", magnitude);
}

std::string EditProfile::BirthdayText(int year, int month) { return fmt::format("{}年 {}月", year, month); }

std::optional<std::string> EditProfile::CityName(int cityId)
{
    // Row ids are compared as unsigned, so a negative id would otherwise turn into a large
    // positive number in the cast.
    if (cityId < 0) return std::nullopt;
    auto items = CitiesMaster::Instance().Items;
    if (!items) return std::nullopt;
    for (const auto& row : *items)
        if (row.Id() == static_cast<std::uint32_t>(cityId)) return row.name;
    return std::nullopt;
}
