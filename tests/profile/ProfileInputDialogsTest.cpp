/*
 * Drives the nickname, birthday and prefecture dialogs through their real buttons, text field and
 * picker, and checks what each one accepts and reports. Make builds a window with its common
 * parts, and each derived fixture adds the controls and data of its own dialog. Choose then plays
 * one round of the picker for the birthday and prefecture tests. The device clock and the city
 * table are shared static state, so they are set before a window is built and put back after each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DialogFixture.h"
#include "engine/ui/InputField.h"
#include "master/CitiesMaster.h"
#include "profile/BirthdayWindow.h"
#include "profile/NicknameWindow.h"
#include "profile/PrefecturesWindow.h"
#include "ui/NativePicker.h"
#include "support/game/MasterRows.h"

using namespace tn_test;

namespace {

class ProfileInputDialogsTest : public DialogTest {
protected:
    // Both are static and outlive the test: a clock or a city list left behind would leak into the
    // next one.
    ~ProfileInputDialogsTest() override
    {
        BirthdayWindow::SetLocalClock(nullptr);
        CitiesMaster::ResetInstance();
    }

    // A window object with an OK button that carries its look switcher, a
    // cancel button, and whatever `wire` adds before the window wakes.
    template <typename W>
    W* Make(const std::function<void(W&, engine::SceneObject&)>& wire)
    {
        // Holds the new objects back from waking until Make returns, so the window wakes with its
        // buttons and the parts from `wire` in place. Anything a caller sets on the returned
        // pointer comes after that.
        engine::BuildScope build(Eng());
        auto* rect = engine::ui::CreateUiObject(*TestScene().CreateObject("Windows"), "Window");
        rect->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        auto* window = rect->Owner()->AddComponent<W>();
        window->windowAnimation = engine::Ref<CommonWindowAnimation>(rect->Owner()->AddComponent<CommonWindowAnimation>());
        auto* ok = engine::ui::CreateButton(*rect->Owner(), "Ok");
        auto* states = ok->Owner()->AddComponent<ChangeButtonStates>();
        states->button = engine::Ref<engine::ui::Button>(ok);
        window->okButton = engine::Ref<engine::ui::Button>(ok);
        auto* cancel = engine::ui::CreateButton(*rect->Owner(), "Cancel");
        window->cancelButton = engine::Ref<engine::ui::Button>(cancel);
        // Side by side, apart.
        ok->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({-250, -300});
        cancel->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({250, -300});
        wire(*window, *rect->Owner());
        return window;
    }

    // Presses the select button, checks the picker, scrolls it to `index` and presses its OK.
    void Choose(engine::ui::Button* select, const std::string& title, int expectedStart, int index)
    {
        select->Click();
        // The picker is reached through a global, not through the window. A failed assertion here
        // leaves only Choose, and the calling test goes on.
        auto dialog = NativePicker::CurrentDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Message(), title);
        EXPECT_EQ(dialog->Value(), expectedStart) << title;
        // `index` is a position in the picker's list, not a year, month or id; callers have to
        // convert.
        dialog->SetValue(index);
        dialog->PressOk();
        Frames(2);
    }
};

/* NICKNAME */

class NicknameTest : public ProfileInputDialogsTest {
protected:
    NicknameWindow* MakeNickname(const std::string& templateText = {})
    {
        return Make<NicknameWindow>([&](NicknameWindow& w, engine::SceneObject& root) {
            auto* field = engine::ui::CreateUiObject(root, "Field")->Owner()->AddComponent<engine::ui::InputField>();
            // The text goes in before the window wakes and without a change event, so any
            // filtering of it is the window's own work at start.
            field->SetTextWithoutNotify(templateText);
            w.SetNicknameInputField(field);
        });
    }
};

TEST_F(NicknameTest, FilterKeepsOnlyPlainSingleCharacters)
{
    auto* window = MakeNickname();
    struct Case {
        const char* input;
        const char* kept;
    } cases[] = {
        {"a😀b", "ab"},                           // beyond the BMP
        {"★♪", ""},                                // other symbols
        {"+¥^", "+¥^"},                            // Sm, Sc, Sk stay
        {"e\u0301x", "x"},                         // a letter with its combining accent goes together
        {"\u00e9", "\u00e9"},                      // the precomposed letter stays
        {"か\u3099が", "が"},                       // kana with a combining voiced mark; precomposed stays
        {"\u0301a", "a"},                          // a leading mark stands alone
        {"a\tb\nc\u200dd\ue000e", "abcde"},        // control, format, private use
        {"\u0378z", "z"},                          // unassigned
        {"\xed\xa0\x80q\xffr", "qr"},              // a lone surrogate and a broken byte
        {" \u3000Ｔａｍａ ﾀﾏ漢", " \u3000Ｔａｍａ ﾀﾏ漢"},  // spaces, full- and half-width, kanji
    };
    for (const auto& c : cases) EXPECT_EQ(window->CheckNickname(c.input, NicknameWindow::NUMBER_OF_BYTES), c.kept) << c.input;
    // The check looks through the whole string, so one symbol after a plain letter is enough.
    EXPECT_TRUE(NicknameWindow::IsOtherSymbol("a★"));
    EXPECT_FALSE(NicknameWindow::IsControlCharacter("a b"));
    EXPECT_TRUE(NicknameWindow::IsSeparationSymbolMark("e\u0301"));
}

TEST_F(NicknameTest, TypingFiltersAtOnceAndTheEndOfEditingCutsToTen)
{
    auto* window = MakeNickname();
    auto* field = window->NicknameInputField();
    auto* ok = window->OkButton();
    EXPECT_FALSE(ok->Interactable());  // empty
    field->SetText("a😀");
    EXPECT_EQ(field->GetText(), "a");
    EXPECT_TRUE(ok->Interactable());

    // Too long a text is not cut while editing, it only disables OK. The cut to ten comes with the
    // end of editing, called directly here and through the field's deactivation further down.
    field->SetText("あいうえおかきくけこさ");  // eleven while editing
    EXPECT_FALSE(ok->Interactable());
    window->FinishedEnteringTheNickname(field->GetText());
    EXPECT_EQ(field->GetText(), "あいうえおかきくけこ");
    EXPECT_TRUE(ok->Interactable());

    field->ActivateInputField();
    // Ten characters plus three spaces make thirteen, and the cut drops the spaces again.
    field->Type("   ");  // only spaces is a nickname
    field->DeactivateInputField();
    EXPECT_EQ(field->GetText(), "あいうえおかきくけこ");  // past ten: cut again
    // Spaces are not trimmed before the length check, so three of them enable OK, while an empty
    // text does not.
    field->SetText("   ");
    EXPECT_TRUE(ok->Interactable());
    field->SetText("");
    EXPECT_FALSE(ok->Interactable());
}

TEST_F(NicknameTest, StoredNicknameIsFilteredAndOkAndCancelReport)
{
    // Filtering comes before the cut: 13 characters lose two symbols, and the remaining 11 are cut
    // to 10. Cutting first would have left only 8.
    auto* window = MakeNickname("た★ま😀ちゃんちゃんちゃん");
    EXPECT_EQ(window->NicknameInputField()->GetText(), "たまちゃんちゃんちゃ");
    EXPECT_TRUE(window->OkButton()->Interactable());
    window->NicknameInputField()->SetText("ミケ♪");  // the opener's current nickname
    EXPECT_EQ(window->NicknameInputField()->GetText(), "ミケ");

    using R = NicknameWindow::DialogResult;
    auto result = Layer().PushWithWaitResult<R>(window);
    // Waits until the window is on the layer and input is no longer blocked, since the tap below
    // goes through the screen position rather than straight to the button.
    ASSERT_TRUE(RunUntil([&] { return Layer().Contains(window) && !Blocked(); }));
    Tap(window->OkButton()->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
    ASSERT_TRUE(RunUntil([&] { return result.IsDone(); }));
    EXPECT_EQ(result.Result(), R::Ok);
    EXPECT_EQ(window->Index(), 0);
    // Puts Index back to -1, the value for no answer yet, so that the cancel result below cannot
    // be a leftover from OK. OK reports 0 and cancel 1.
    window->ResetState();
    EXPECT_EQ(window->Index(), -1);
    window->CancelButton()->Click();
    EXPECT_EQ(window->Result(), R::Cancel);
    EXPECT_EQ(window->Index(), 1);
    auto sounds = SoundNames();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "button:yes"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "button:no"), sounds.end());
}

/* BIRTHDAY */

std::tm Today(int year, int month)
{
    // std::tm counts years from 1900 and months from 0, so May 2026 is stored as 126 and 4.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = 15;
    return t;
}

class BirthdayTest : public ProfileInputDialogsTest {
protected:
    static constexpr int kYear = 2026;

    // Builds the dialog in one of two modes. With newPlay the lists contain placeholders and the
    // positions start on them; without it the positions come from a stored birth, as year - 1900
    // and month - 1.
    BirthdayWindow* MakeBirthday(bool newPlay, int yearIndex, int monthIndex, int todayMonth = 5)
    {
        // Set before the window exists, so it never sees the real date. The month is captured by
        // value because the clock is called after this function has returned.
        BirthdayWindow::SetLocalClock([todayMonth] { return Today(kYear, todayMonth); });
        auto* window = Make<BirthdayWindow>([&](BirthdayWindow& w, engine::SceneObject& root) {
            w.yearSelectButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(root, "Year"));
            w.monthSelectButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(root, "Month"));
            w.yearSelectText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "YearText"));
            w.monthSelectText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "MonthText"));
        });
        // The lists as the profile screen builds them.
        for (int y = 1900; y <= kYear; ++y) {
            // The years 1900 to 2009 fill positions 0 to 109, so the placeholder lands on 110 and
            // 2010 moves to 111. From there on a position is year - 1899 instead of year - 1900.
            if (newPlay && y == 2010) window->YearData.push_back("ーーーー");
            window->YearData.push_back(std::to_string(y));
        }
        // With the placeholder at 0 a month's position equals its number; without it, the position
        // is the month minus one.
        if (newPlay) window->MonthData.push_back("ーー");
        for (int m = 1; m <= 12; ++m) window->MonthData.push_back(std::to_string(m));
        window->YearInitialIndex = newPlay ? 110 : 0;
        window->MonthInitialIndex = 0;
        window->NewPlay = newPlay;
        window->YearIndex = yearIndex;
        window->MonthIndex = monthIndex;
        // The index may still be out of range here, for example -1900 for a stored year of 0, so
        // it is clamped before the list access. 126 is the position of 2026, the last year.
        window->YearSelectText()->SetText(newPlay ? "ーーーー" : window->YearData[static_cast<size_t>(std::clamp(yearIndex, 0, 126))] + "年");
        window->MonthSelectText()->SetText(newPlay ? "ーー" : std::to_string(monthIndex + 1) + "月");
        // Comes last because the lists, positions and mode above are its input.
        window->Initialize();
        return window;
    }
    int YearEntry(const BirthdayWindow& w, const std::string& year)
    {
        // A year missing from the list would give the list's size, which is no valid position, so
        // callers pass only years it holds.
        return static_cast<int>(std::find(w.YearData.begin(), w.YearData.end(), year) - w.YearData.begin());
    }
};

TEST_F(BirthdayTest, RegistrationStartsOnThePlaceholdersAndNeedsARealYearAndMonth)
{
    auto* w = MakeBirthday(true, 110, 0);
    ASSERT_EQ(w->YearData[110], "ーーーー");
    EXPECT_EQ(w->YearData[109], "2009");
    EXPECT_EQ(w->YearData[111], "2010");
    EXPECT_FALSE(w->OkButton()->Interactable());

    // A real year alone is not enough: OK stays off until neither list stands on its placeholder.
    Choose(w->YearSelectButton(), "生まれた年", 110, YearEntry(*w, "1990"));
    EXPECT_EQ(w->YearSelectText()->GetText(), "1990年");
    EXPECT_FALSE(w->OkButton()->Interactable());  // month still on the placeholder
    Choose(w->MonthSelectButton(), "生まれた月", 0, 4);
    EXPECT_EQ(w->MonthIndex, 4);
    EXPECT_EQ(w->MonthSelectText()->GetText(), "4月");
    EXPECT_TRUE(w->OkButton()->Interactable());

    // The picker opens on the placeholder again, and choosing it switches OK off.
    Choose(w->YearSelectButton(), "生まれた年", 110, 110);
    EXPECT_EQ(w->YearIndex, 110);
    EXPECT_EQ(w->YearSelectText()->GetText(), "ーーーー");
    EXPECT_FALSE(w->OkButton()->Interactable());
}

TEST_F(BirthdayTest, NoMonthAfterTheCurrentMonthOfTheCurrentYear)
{
    // Today is fixed to May 2026, so 2026/5 is the last month accepted and 2026/6 the first
    // refused. December 2025 shows that the month is limited only within the current year.
    struct Case {
        bool newPlay;
        const char* year;
        int month;
        bool enabled;
    } cases[] = {
        {true, "2026", 6, false}, {true, "2026", 5, true},  {true, "2026", 1, true},  {true, "2025", 12, true},
        {false, "2026", 6, false}, {false, "2026", 5, true}, {false, "2025", 12, true}, {false, "1900", 1, true},
    };
    for (const auto& c : cases) {
        auto* w = MakeBirthday(c.newPlay, c.newPlay ? 110 : 0, 0);
        Choose(w->YearSelectButton(), "生まれた年", c.newPlay ? 110 : 0, YearEntry(*w, c.year));
        // June is position 6 in a list with a placeholder and position 5 in one without.
        int monthIndex = c.newPlay ? c.month : c.month - 1;
        Choose(w->MonthSelectButton(), "生まれた月", 0, monthIndex);
        EXPECT_EQ(w->OkButton()->Interactable(), c.enabled) << c.newPlay << " " << c.year << "/" << c.month;
        // The text follows the choice even when the date is refused; only the OK button shows the
        // refusal.
        EXPECT_EQ(w->MonthSelectText()->GetText(), std::to_string(c.month) + "月");
    }
}

TEST_F(BirthdayTest, ProfileModeOpensOnTheStoredBirthAndKeepsTheListsBounds)
{
    // April 1990 is year position 90 and month position 3. Both are real entries from the start,
    // so OK is enabled without any picking.
    auto* w = MakeBirthday(false, 1990 - 1900, 4 - 1);
    EXPECT_EQ(w->YearSelectText()->GetText(), "1990年");
    EXPECT_TRUE(w->OkButton()->Interactable());
    EXPECT_EQ(w->TodayNow().tm_mon, 4);
    Choose(w->YearSelectButton(), "生まれた年", 90, 90);
    Choose(w->MonthSelectButton(), "生まれた月", 3, 3);
    EXPECT_EQ(w->YearSelectText()->GetText(), "1990年");
    EXPECT_EQ(w->MonthSelectText()->GetText(), "4月");
    w->OkButton()->Click();
    EXPECT_EQ(w->Result(), BirthdayWindow::DialogResult::Ok);
    EXPECT_EQ(w->Index(), 0);

    // A stored birth of 0/0 or after the device's year stays inside the lists.
    auto* none = MakeBirthday(false, 0 - 1900, 0 - 1);
    EXPECT_EQ(none->YearIndex, 0);
    EXPECT_EQ(none->MonthIndex, 0);
    // Year position 130 is lowered to 126, the last of 127 entries, and month position 12 to 11.
    // The picker opened below has to start on the corrected month.
    auto* later = MakeBirthday(false, 2030 - 1900, 12);
    EXPECT_EQ(later->YearIndex, static_cast<int>(later->YearData.size()) - 1);
    EXPECT_EQ(later->MonthIndex, 11);
    Choose(later->MonthSelectButton(), "生まれた月", 11, 11);
}

/* PREFECTURES */

class PrefecturesTest : public ProfileInputDialogsTest {
protected:
    // Fills the city table in the given order, repeats included, and names each row after its id.
    // Call it before MakePrefectures, because the window's entry lists are already built when that
    // returns.
    void SetCities(const std::vector<int>& ids)
    {
        std::vector<CitiesMasterData> rows;
        for (int id : ids) {
            CitiesMasterData row;
            row.SetId(static_cast<std::uint32_t>(id));
            row.name = "city" + std::to_string(id);
            rows.push_back(row);
        }
        tn_test::SetRows<CitiesMaster>(std::move(rows));
    }
    PrefecturesWindow* MakePrefectures(int id)
    {
        auto* window = Make<PrefecturesWindow>([&](PrefecturesWindow& w, engine::SceneObject& root) {
            w.prefecturesSelectButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(root, "Select"));
            w.prefecturesSelectText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "SelectText"));
        });
        // Set after the window woke, so the lists do not depend on it; the picker looks up its
        // start position when it is opened.
        window->PrefecturesId = id;
        return window;
    }
};

TEST_F(PrefecturesTest, NoSelectionStandsBeforeCitySeventeen)
{
    std::vector<int> ids;
    for (int i = 1; i <= 47; ++i) ids.push_back(i);
    SetCities(ids);
    auto* w = MakePrefectures(13);
    // 47 cities plus the entry for no selection, which has id 0. It stands at position 16, so
    // cities 1 to 16 sit at id - 1 and cities from 17 on at their own id.
    ASSERT_EQ(w->PrefecturesNameDatas.size(), 48u);
    EXPECT_EQ(w->PrefecturesNameDatas[15], "city16");
    EXPECT_EQ(w->PrefecturesNameDatas[16], "ーー選択なしーー");
    EXPECT_EQ(w->PrefecturesIdDatas[16], 0);
    EXPECT_EQ(w->PrefecturesNameDatas[17], "city17");
    EXPECT_EQ(w->PrefecturesIdDatas[47], 47);

    Choose(w->PrefecturesSelectButton(), "住まい", 12, 16);  // opens on id 13; picks no selection
    EXPECT_EQ(w->PrefecturesId, 0);
    EXPECT_EQ(w->PrefecturesSelectText()->GetText(), "ーー選択なしーー");
    Choose(w->PrefecturesSelectButton(), "住まい", 16, 30);
    EXPECT_EQ(w->PrefecturesId, 30);
    EXPECT_EQ(w->PrefecturesSelectText()->GetText(), "city30");
    w->OkButton()->Click();
    EXPECT_EQ(w->Result(), PrefecturesWindow::DialogResult::Ok);
}

TEST_F(PrefecturesTest, StartPositionAndOkWithoutPicking)
{
    // The rows are neither sorted nor made unique: the window's list becomes 5, 0, 17, 5, 9, with
    // the 0 placed just before 17.
    SetCities({5, 17, 5, 9});
    // The first match wins, so the second 5 is never returned. An unknown id and an empty list
    // both give 0, so a result of 0 does not prove that the id was found.
    EXPECT_EQ(PrefecturesWindow::GetIndex({5, 0, 17, 5}, 5), 0);
    EXPECT_EQ(PrefecturesWindow::GetIndex({5, 0, 17, 5}, 17), 2);
    EXPECT_EQ(PrefecturesWindow::GetIndex({5, 0, 17, 5}, 99), 0);
    EXPECT_EQ(PrefecturesWindow::GetIndex({}, 1), 0);

    auto* w = MakePrefectures(9);
    EXPECT_EQ(w->PrefecturesIdDatas, (std::vector<int>{5, 0, 17, 5, 9}));
    w->OkButton()->Click();  // the opener's id comes back untouched
    EXPECT_EQ(w->PrefecturesId, 9);
    EXPECT_EQ(w->Index(), 0);
    w->ResetState();
    w->PrefecturesId = 99;
    Choose(w->PrefecturesSelectButton(), "住まい", 0, 4);  // an id no entry has: the first entry
    EXPECT_EQ(w->PrefecturesId, 9);

    // The hidden list control takes the same entries.
    auto* dropdown = engine::ui::CreateUiObject(*w->Owner(), "Dropdown")->Owner()->AddComponent<engine::ui::Dropdown>();
    // Position 2 in this list is id 17. The value is set without an event, so only the direct call
    // below changes the window's selection.
    dropdown->AddOptions(w->PrefecturesNameDatas);
    dropdown->SetValueWithoutNotify(2);
    w->SetPrefecturesId(*dropdown);
    EXPECT_EQ(w->PrefecturesId, 17);
    EXPECT_EQ(w->PrefecturesSelectText()->GetText(), "city17");

}

TEST_F(PrefecturesTest, WithoutCitySeventeenNoSelectionComesFirst)
{
    // With no city 17 to stand before, the entry for no selection goes to the front, and id 0 is
    // found at position 0.
    SetCities({1, 2});
    auto* w = MakePrefectures(0);
    EXPECT_EQ(w->PrefecturesIdDatas, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(w->PrefecturesNameDatas.front(), "ーー選択なしーー");
    EXPECT_EQ(PrefecturesWindow::GetIndex(w->PrefecturesIdDatas, 0), 0);
    w->CancelButton()->Click();
    EXPECT_EQ(w->Result(), PrefecturesWindow::DialogResult::Cancel);
    EXPECT_EQ(w->Index(), 1);
}

}  // namespace
