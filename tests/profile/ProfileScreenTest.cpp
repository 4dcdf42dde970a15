// The profile screen without a server: the birth lists of each mode, the
// registration button's look, the registered profile as it is shown, the edit
// mode's cancel and unchanged OK, and the rows' dialogs with the confirmation.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "master/CitiesMaster.h"
#include "profile/BirthdayWindow.h"
#include "profile/DeviceDate.h"
#include "profile/EditProfileWindow.h"
#include "profile/NicknameWindow.h"
#include "profile/PrefecturesWindow.h"
#include "profile/Profile.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "support/game/DialogScript.h"
#include "support/game/GameFixture.h"
#include "support/game/MasterRows.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/Screenshots.h"
#include "ui/MenuRoot.h"
#include "ui/NativePicker.h"
#include "ui/TabButtons.h"
#include "ui/TopScreenLayer.h"

namespace {

// Builds a table row with just the two values set here; its other fields keep their defaults.
CitiesMasterData City(std::uint32_t id, const char* name)
{
    CitiesMasterData row;
    row.SetId(id);
    row.name = name;
    return row;
}

// std::tm counts years from 1900 and months from 0, so Day(2024, 5, 15) stores 124, 4 and 15. The
// remaining fields stay zero, including the weekday, which is not worked out.
std::tm Day(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return t;
}

// Opens the registration and profile screens on prepared user data and works them through widgets,
// scripted dialogs or a simulated player. A test first calls Registered or NewPlayer and then
// Open, because the screen takes its mode and values from the hub while it starts. The city table
// and the device's date are replaced by fixed ones, so list lengths and indices can be written as
// plain numbers.
class ProfileScreenTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        Boot(false);
        AddScene("ElsewhereStandIn");
        // A neutral group that Open can switch to between two visits to the same screen.
        AddGroup("Elsewhere", {"ElsewhereStandIn"});
        // Two cities share a name: a change between them is a change.
        tn_test::SetRows<CitiesMaster>(
            {City(1, "北海道"), City(13, "東京都"), City(17, "石川県"), City(40, "福岡県"), City(48, "東京都")});
        // The year list ends with the device's year, so a fixed date keeps its length from
        // changing with the calendar.
        DeviceDate::SetClock([] { return Day(2024, 5, 15); });
    }
    ~ProfileScreenTest() override
    {
        // The clock, the character draw and the city table are static. Left as they are, they
        // would carry this test's values into the next one.
        DeviceDate::SetClock(nullptr);
        EditConfirmationWindow::SetCharacterDraw(nullptr);
        CitiesMaster::ResetInstance();
    }

    // A player with an account (a server client, never asked here) and this profile.
    void Registered(const std::string& name, int cityId, int year, int month, int cardNo)
    {
        auto* data = Hub().UserData();
        // Has to run before Open. A screen that is already showing is not refreshed by this.
        data->StateInfo.IsNewPlayer = false;
        data->Info.membership = {name, cityId, {year, month}, cardNo, TN::Data::CatId::None};
        Hub().SetNetwork(std::make_unique<Network>(TN::Network::LoginData(engine::Guid::NewGuid(), "1234567")));
    }
    void NewPlayer()
    {
        Hub().UserData()->StateInfo.IsNewPlayer = true;
        // A test may have called Registered before, so the client is removed as well as the flag
        // being set.
        Hub().SetNetwork(nullptr);
    }
    // The screen of `group`, faded in; the previous screen is left first.
    EditProfile& Open(const char* group)
    {
        // Opening the group that is already current would let the wait below succeed at once on
        // the old screen. Going elsewhere first forces a new start, which the loops over several
        // profiles depend on.
        if (Loader().CurrentGroupName() != "Elsewhere") {
            Common::LoadScene("Elsewhere", false, false);
            EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Elsewhere"; }));
        }
        Common::LoadScene(group, false, false);
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == group; }));
        Frames(2);  // the start sequence runs
        EXPECT_TRUE(RunUntil([&] { return Ready(); }, 1200));
        EditProfile* screen = nullptr;
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<EditProfile>(true)) screen = found;
        EXPECT_NE(screen, nullptr);
        // The reference belongs to the loaded scene, so it is to be used only until the next Open.
        return *screen;
    }
    // Leaves the modal stack out on purpose of use: it also serves to wait for a dialog that has
    // finished opening. Idle adds the stack for the case where no dialog may remain.
    bool Ready() { return !Hub().IsEnableTouchBlock() && !TopScreenLayer::ScreenIsFading(); }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    bool Idle(EditProfile& screen)
    {
        // Busy covers the process behind a row or button, which can outlast its window. The empty
        // stack alone would not show that the screen is ready for the next press.
        return RunUntil([&] { return !screen.editProfileWindow->Busy() && !Stack().PeekContent() && Ready(); }, 2400);
    }
    std::vector<std::string> Played()
    {
        // Gives the names of the started clips in playing order and skips other audio events. A
        // test switches recording on first, at the point from which it wants to count.
        std::vector<std::string> clips;
        for (auto& e : audio_.Events())
            if (e.kind == engine::audio::AudioEvent::Kind::Play) clips.push_back(e.clip);
        return clips;
    }
    static std::string TextOf(const EditProfile::EditItems& row) { return row.text->GetText(); }
    tn_test::Screenshots shots{tn_test::Screenshots::FolderFrom("TN_PROFILE_SCREENSHOTS")};
    static void PickOnPicker(int index)
    {
        auto dialog = NativePicker::CurrentDialog();
        ASSERT_TRUE(dialog && dialog->IsShowing());
        // Chooses by position and confirms in one go, so one script step is enough here. The index
        // counts any placeholder in the list.
        dialog->SetValue(index);
        dialog->PressOk();
    }
};

// Registration adds a placeholder to both lists and starts on it, while the profile has plain
// lists. The same year or month can therefore have a different index in each mode.
TEST_F(ProfileScreenTest, TheBirthListsOfEachMode)
{
    NewPlayer();
    auto& registration = Open("UserRegist");
    // 1900 to 2024 makes 125 years, and the placeholder makes 126 entries.
    ASSERT_EQ(registration.YearData.size(), 2024u - 1900u + 2u);
    EXPECT_EQ(registration.YearData[0], "1900");
    EXPECT_EQ(registration.YearData[109], "2009");
    // The placeholder stands between 2009 and 2010. Up to 2009 the index is the year minus 1900;
    // from 2010 on it is one more, so 2010 is at 111 and 2024 at 125.
    EXPECT_EQ(registration.YearData[110], "ーーーー");
    EXPECT_EQ(registration.YearData[111], "2010");
    EXPECT_EQ(registration.YearData.back(), "2024");
    EXPECT_EQ(registration.YearInitialIndex, 110);
    // With the placeholder at index 0, a month's number is also its index.
    EXPECT_EQ(registration.MonthData.size(), 13u);
    EXPECT_EQ(registration.MonthData.front(), "ーー");
    EXPECT_EQ(registration.MonthData.back(), "12");
    EXPECT_EQ(registration.MonthInitialIndex, 0);

    Registered("ねこ", 13, 1990, 4, 42);
    auto& profile = Open("Profile");
    // Without a placeholder the index is the year minus 1900 throughout, so 1990 is at 90, and a
    // month stands at its number minus one.
    ASSERT_EQ(profile.YearData.size(), 2024u - 1900u + 1u);
    EXPECT_EQ(profile.YearData[90], "1990");
    EXPECT_EQ(profile.YearData.back(), "2024");
    EXPECT_EQ(profile.MonthData.size(), 12u);
    EXPECT_EQ(profile.MonthData[3], "4");

    // A device clock before the first placeholder year still gets the placeholder, last.
    DeviceDate::SetClock([] { return Day(2005, 1, 1); });
    NewPlayer();
    auto& early = Open("UserRegist");
    // 1900 to 2005 gives 106 years at indices 0 to 105, so the placeholder lands at 106. The list
    // ends before 2010, the year it would otherwise precede.
    ASSERT_EQ(early.YearData.size(), 2005u - 1900u + 2u);
    EXPECT_EQ(early.YearData[early.YearInitialIndex], "ーーーー");
    EXPECT_EQ(early.YearInitialIndex, static_cast<int>(early.YearData.size()) - 1);
}

// The texts are set directly, without dialogs, so the test sees only the rule that joins the three
// rows to the button.
TEST_F(ProfileScreenTest, TheRegistrationButtonTurnsPinkOnlyOnceEveryRowHasText)
{
    NewPlayer();
    auto& screen = Open("UserRegist");
    auto* button = screen.userRegistrationButton.Get();
    auto* states = button->GetComponent<ChangeButtonStates>();
    auto* image = button->GetComponent<engine::ui::Image>();
    EXPECT_EQ(screen.bandText->GetText(), "あなたのプロフィールを入力してください");
    EXPECT_FALSE(screen.numberObj->IsActiveSelf());
    EXPECT_TRUE(screen.goToTitleButton->Owner()->IsActiveSelf());
    for (auto* row : {&screen.nicknameItems, &screen.prefecturesItems}) {
        // Any text counts as filled in; the button doesn't judge whether the value makes sense.
        // With one or two of the three rows filled it must stay gray.
        row->text->SetText("x");
        Frames(1);
        EXPECT_FALSE(button->Interactable());
        EXPECT_EQ(image->GetSprite(), states->graySprite);
    }
    screen.birthdayItems.text->SetText("2001年 4月");
    Frames(1);
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(image->GetSprite(), states->pinkSprite);
    // The rule is applied anew with later frames, so emptying one row disables the button again.
    screen.nicknameItems.text->SetText("");
    Frames(1);
    EXPECT_FALSE(button->Interactable());
}

// Walks the counter over its limit of ten and back, and compares the colour with whether OK can be
// pressed.
TEST_F(ProfileScreenTest, ANicknameTooLongForOkShowsItsCountInRed)
{
    NewPlayer();
    Open("UserRegist");
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.Tap("NicknameButton")) << player.Describe();
    ASSERT_TRUE(player.Tap("NicknameInputField")) << player.Describe();
    // The counter's text as it stands, with its colour.
    auto counter = [&] {
        // Reads the component's raw text with its colour tags. The player's TextOf gives what is
        // visible, so the same label reads "11/10" there.
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* o = scene->FindDeep("LetterCountText")) return o->GetComponent<engine::ui::Text>()->GetText();
        return std::string("(none)");
    };
    // An empty name is shown in red too, just like one that is too long.
    EXPECT_EQ(counter(), "<color=#FF0000>0</color>/10");
    // These are eleven characters but 33 bytes in UTF-8, so the expected 11 also shows that
    // characters are counted.
    ASSERT_TRUE(player.Type("あいうえおかきくけこさ"));
    Frames(2);
    shots.Shot("NicknameTooLong");
    EXPECT_EQ(player.TextOf("LetterCountText"), "11/10") << player.Describe();
    EXPECT_EQ(counter(), "<color=#FF0000>11</color>/10");
    EXPECT_FALSE(player.Find("OK")->reachable);
    ASSERT_TRUE(player.Backspace());
    Frames(2);
    EXPECT_EQ(counter(), "<color=#00FF00>10</color>/10");
    EXPECT_TRUE(player.WaitUntilTappable("OK", 10)) << player.Describe();
}

// The name passes through three widgets that draw text. In each one the tags must be readable as
// plain characters and must have no effect on the colour.
TEST_F(ProfileScreenTest, ANicknameIsShownAsItWasTypedNotAsMarkup)
{
    // A name that would paint a giant magenta X were its tags read.
    const std::string name = "<size=900><color=#ff00ff>X";
    Registered(name, 13, 1990, 4, 42);
    auto& screen = Open("Profile");
    tn_test::ScreenPlayer player(Eng());
    struct Place {
        const char* what;
        std::function<void()> open;
    } places[] = {
        {"the profile's row", [] {}},
        {"the nickname dialog's field", [&] {
             ASSERT_TRUE(player.Tap("EditButton")) << player.Describe();
             ASSERT_TRUE(player.Tap("NicknameButton")) << player.Describe();
             ASSERT_TRUE(player.WaitUntilTappable("キャンセル")) << player.Describe();
         }},
        {"the edit's confirmation", [&] {
             // Cancel the dialog, change the prefecture: OK opens the confirmation with the name.
             ASSERT_TRUE(player.Tap("キャンセル")) << player.Describe();
             ASSERT_TRUE(Idle(screen));
             // The row's text and the id are set together, as a finished prefecture dialog would
             // leave them. Without a change OK would act as a cancel and no confirmation would
             // open.
             screen.prefecturesItems.text->SetText("石川県");
             screen.PrefecturesId = 17;
             ASSERT_TRUE(player.Tap("OK")) << player.Describe();
             ASSERT_TRUE(RunUntil([&] { return player.Shows("この内容でよろしいですか？") && Ready(); }, 600)) << player.Describe();
         }},
    };
    for (const auto& place : places) {
        place.open();
        Frames(2);
        const auto picture = shots.Take(std::string("NicknameAsTyped-") + place.what);
        EXPECT_TRUE(player.Shows(name)) << place.what << "\n" << player.Describe();
        // The text alone could match even if it were painted wrongly, so the picture is searched
        // for the magenta that the tag asks for.
        EXPECT_EQ(tn_test::Screenshots::CountOf(picture, 0xff00ff), 0) << place.what;
    }
}

// Each case installs another membership and opens the screen anew, since the rows are filled when
// it starts.
TEST_F(ProfileScreenTest, TheRegisteredProfileIsShownWithItsMemberNumber)
{
    struct Case {
        int cityId;
        int cardNo;
        const char* prefecture;
        const char* number;
    } cases[] = {
        {0, 42, "選択なし", "0000042"},
        {13, 1234, "東京都", "0001234"},
        {99, 12345678, "", "12345678"},  // no such city: the row keeps the scene's text
        {-5, 7, "", "0000007"},          // a negative id names no city
    };
    for (const auto& c : cases) {
        Registered("ねこ", c.cityId, 1990, 4, c.cardNo);
        auto& screen = Open("Profile");
        EXPECT_EQ(TextOf(screen.nicknameItems), "ねこ");
        EXPECT_EQ(TextOf(screen.prefecturesItems), c.prefecture) << c.cityId;
        EXPECT_EQ(TextOf(screen.birthdayItems), "1990年 4月");
        EXPECT_EQ(screen.numberText->GetText(), c.number);
        // The id is kept as registered even if no city belongs to it; only the row's text differs.
        EXPECT_EQ(screen.PrefecturesId, c.cityId);
        EXPECT_TRUE(screen.numberObj->IsActiveSelf());
        EXPECT_FALSE(screen.bandImage->Owner()->IsActiveSelf());
        // The rest is view mode: no band, rows that don't react, and the edit button in place of
        // OK.
        EXPECT_FALSE(screen.nicknameItems.button->Interactable());
        EXPECT_TRUE(screen.editButton->Owner()->IsActiveSelf());
        EXPECT_FALSE(screen.okButton->Owner()->IsActiveSelf());
    }
}

// Goes through three ways out of edit mode. The decision whether something changed must look at
// the values behind the rows as well as at their texts.
TEST_F(ProfileScreenTest, CancelRestoresTheRowsAndAnUnchangedOkIsACancelButAnotherCityOfOneNameIsAChange)
{
    Registered("ねこ", 13, 1990, 4, 42);
    auto& screen = Open("Profile");
    audio_.SetRecording(true);
    screen.editButton->Click();
    EXPECT_TRUE(screen.bandImage->Owner()->IsActiveSelf());
    EXPECT_EQ(screen.bandText->GetText(), "変更したいところをタップしてください");
    EXPECT_TRUE(screen.prefecturesItems.button->Interactable());
    EXPECT_EQ(screen.prefecturesItems.lineImage->GetSprite(), screen.editLineSprite[0]);

    // Changed, then cancelled.
    screen.prefecturesItems.text->SetText("福岡県");
    // The id and nickname are changed behind the rows too, so the checks below show that cancel
    // restores the fields and not just the visible texts.
    screen.PrefecturesId = 40;
    screen.Nickname = "いぬ";
    screen.canselButton->Click();
    EXPECT_EQ(TextOf(screen.prefecturesItems), "東京都");
    EXPECT_EQ(screen.PrefecturesId, 13);
    EXPECT_EQ(screen.Nickname, "ねこ");
    EXPECT_FALSE(screen.okButton->Owner()->IsActiveSelf());
    EXPECT_EQ(screen.prefecturesItems.lineImage->GetSprite(), screen.editLineSprite[1]);

    // Changed back to the old text: no confirmation.
    screen.editButton->Click();
    screen.nicknameItems.text->SetText("いぬ");
    screen.nicknameItems.text->SetText("ねこ");
    screen.okButton->Click();
    Frames(30);
    EXPECT_EQ(Stack().PeekContent(), nullptr);
    EXPECT_TRUE(screen.editButton->Owner()->IsActiveSelf());
    // Four presses, four sounds: edit, cancel, edit, and an OK that sounds like a cancel because
    // nothing had changed.
    EXPECT_EQ(Played(), (std::vector<std::string>{"se_push", "se_no", "se_push", "se_no"}));

    // The other city of the same name: the texts agree, the value does not.
    screen.editButton->Click();
    // Cities 13 and 48 are both called 東京都. Comparing only the texts would miss this change and
    // drop it without asking.
    screen.PrefecturesId = 48;
    screen.okButton->Click();
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<EditConfirmationWindow*>(Stack().PeekContent()) != nullptr; }));
}

// One script is used for several dialogs in turn: steps are added, a button opens the window, and
// Play runs until they are used up. Idle then waits for the row's process before the row is
// checked.
TEST_F(ProfileScreenTest, TheRowsDialogsGiveTheirValueOnOkOnly)
{
    Registered("ねこ", 0, 1990, 4, 42);
    auto& screen = Open("Profile");
    screen.editButton->Click();
    tn_test::DialogScript script(Eng());
    // Typed, then cancelled: the row keeps its name.
    engine::Ref<NicknameWindow> nickname;
    script.Then<NicknameWindow>([&](NicknameWindow& w) {
        // Kept beyond the step to see later whether the window was destroyed: the Ref turns false
        // once its object is gone.
        nickname = engine::Ref<NicknameWindow>(&w);
        EXPECT_EQ(w.NicknameInputField()->GetText(), "ねこ");
        w.NicknameInputField()->SetText("いぬ");
        w.CancelButton()->Click();
    });
    screen.nicknameItems.button->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    EXPECT_EQ(TextOf(screen.nicknameItems), "ねこ");
    EXPECT_EQ(screen.Nickname, "ねこ");
    EXPECT_FALSE(nickname);  // released

    // No prefecture: the dialog says so, and OK with it keeps "選択なし".
    script.Then<PrefecturesWindow>([&](PrefecturesWindow& w) {
        EXPECT_EQ(w.PrefecturesSelectText()->GetText(), "ーー選択なしーー");
        EXPECT_FALSE(w.PrefecturesDropdown()->Owner()->IsActiveSelf());
        EXPECT_EQ(w.PrefecturesId, 0);
        w.OkButton()->Click();
    });
    screen.prefecturesItems.button->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    EXPECT_EQ(TextOf(screen.prefecturesItems), "選択なし");

    // The registered birth is where the birthday dialog opens; OK writes it back.
    script.Then<BirthdayWindow>([&](BirthdayWindow& w) {
        // The profile's lists have no placeholder, so 1990 is at 1990 - 1900 = 90 and April at 4 -
        // 1 = 3.
        EXPECT_EQ(w.YearIndex, 90);
        EXPECT_EQ(w.MonthIndex, 3);
        EXPECT_EQ(w.YearSelectText()->GetText(), "1990年");
        EXPECT_EQ(w.MonthSelectText()->GetText(), "4月");
        w.MonthSelectButton()->Click();
        // Index 6 is July in this list. Only the month is touched, so the year must come back
        // unchanged with OK.
        PickOnPicker(6);
    });
    script.Then<BirthdayWindow>([&](BirthdayWindow& w) { w.OkButton()->Click(); });
    screen.birthdayItems.button->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    EXPECT_EQ(TextOf(screen.birthdayItems), "1990年 7月");
    EXPECT_EQ(screen.Year, 1990);
    EXPECT_EQ(screen.Month, 7);

    // A cancelled confirmation sends nothing (there is no server) and the
    // screen stays in edit mode with its rows.
    script.Then<EditConfirmationWindow>([](EditConfirmationWindow& w) {
        EXPECT_EQ(w.BirthdayText(), "1990年 7月");
        w.CancelButton()->Click();
    });
    screen.okButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    EXPECT_TRUE(screen.okButton->Owner()->IsActiveSelf());
    EXPECT_EQ(TextOf(screen.birthdayItems), "1990年 7月");
    // The row already says July while the user data still has April. The membership is not changed
    // by the dialogs or by a cancelled confirmation.
    EXPECT_EQ(Hub().UserData()->Info.membership.birth.month, 4);
}

// Unlike the profile, registration doesn't open the dialog on the value already chosen. The second
// visit starts empty although the row shows a birth.
TEST_F(ProfileScreenTest, ARegistrationBirthdayStartsFromThePlaceholdersEveryTime)
{
    NewPlayer();
    auto& screen = Open("UserRegist");
    tn_test::DialogScript script(Eng());
    script.Then<BirthdayWindow>([&](BirthdayWindow& w) {
        w.YearSelectButton()->Click();
        PickOnPicker(101);  // 2001 (before the placeholder)
    });
    script.Then<BirthdayWindow>([&](BirthdayWindow& w) {
        w.MonthSelectButton()->Click();
        PickOnPicker(4);  // April (after the placeholder)
    });
    script.Then<BirthdayWindow>([&](BirthdayWindow& w) {
        EXPECT_TRUE(w.OkButton()->Interactable());
        w.OkButton()->Click();
    });
    screen.birthdayItems.button->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    EXPECT_EQ(TextOf(screen.birthdayItems), "2001年 4月");

    script.Then<BirthdayWindow>([&](BirthdayWindow& w) {
        EXPECT_EQ(w.YearSelectText()->GetText(), "ーーーー");
        EXPECT_EQ(w.MonthSelectText()->GetText(), "ーー");
        // With both placeholders selected there is no birth to take over, so OK is disabled and
        // cancel is the way out. The row keeps the earlier choice.
        EXPECT_FALSE(w.OkButton()->Interactable());
        w.CancelButton()->Click();
    });
    screen.birthdayItems.button->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    EXPECT_EQ(TextOf(screen.birthdayItems), "2001年 4月");
}

TEST_F(ProfileScreenTest, TheConfirmationsCatSpeaksOnOpeningAndAnswers)
{
    Registered("ねこ", 13, 1990, 4, 42);
    auto& screen = Open("Profile");
    // Fixes the draw of the character, which otherwise would not be known here. The drawn number
    // is also the ending of the voice clips' names.
    EditConfirmationWindow::SetCharacterDraw([] { return 3; });
    screen.editButton->Click();
    screen.PrefecturesId = 40;
    screen.prefecturesItems.text->SetText("福岡県");
    // Recording starts after the edit button's press, so its sound is not in the list.
    audio_.SetRecording(true);
    tn_test::DialogScript script(Eng());
    script.Then<EditConfirmationWindow>([&](EditConfirmationWindow& w) {
        EXPECT_EQ(w.CharacterNum(), 3);
        EXPECT_EQ(w.PrefecturesText(), "福岡県");
        w.CancelButton()->Click();
    });
    screen.okButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Idle(screen));
    auto played = Played();
    // Only looks for whether a clip was started; the order and other sounds don't matter here.
    auto has = [&](const char* clip) { return std::find(played.begin(), played.end(), clip) != played.end(); };
    EXPECT_TRUE(has("voice_profile_confirm_3"));
    EXPECT_TRUE(has("se_no"));
    EXPECT_TRUE(has("voice_profile_no_3"));
    EXPECT_FALSE(has("voice_profile_yes_3"));
}

}  // namespace

namespace {

// Stored births outside the lists must lead to a valid index, since the dialog reads its texts
// from the lists by that index.
TEST_F(ProfileScreenTest, ARegisteredBirthOutsideTheListsOpensOnTheNearestEntry)
{
    struct Case {
        int year, month;
        int yearIndex, monthIndex;
        const char* yearText;
        const char* monthText;
    } cases[] = {
        {0, 0, 0, 0, "1900年", "1月"},         // no birth stored
        {2030, 13, 124, 11, "2024年", "12月"},  // after the device's year
    };
    for (const auto& c : cases) {
        Registered("ねこ", 13, c.year, c.month, 42);
        auto& screen = Open("Profile");
        screen.editButton->Click();
        tn_test::DialogScript script(Eng());
        script.Then<BirthdayWindow>([&](BirthdayWindow& w) {
            EXPECT_EQ(w.YearIndex, c.yearIndex) << c.year;
            EXPECT_EQ(w.MonthIndex, c.monthIndex) << c.month;
            EXPECT_EQ(w.YearSelectText()->GetText(), c.yearText);
            EXPECT_EQ(w.MonthSelectText()->GetText(), c.monthText);
            // Cancel closes the dialog without taking over the moved value, and the next case
            // opens the screen anew with its own membership.
            w.CancelButton()->Click();
        });
        screen.birthdayItems.button->Click();
        ASSERT_TRUE(script.Play());
        ASSERT_TRUE(Idle(screen));
    }
}

}  // namespace
