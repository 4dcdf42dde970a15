/*
 * Opens the system message window on the error layer, presses its buttons and compares the result
 * with what each button set promises. ShowAsync makes a window, delivers the choice and releases
 * the window after its pop, whereas PushWithWaitResult takes a window the test keeps and can push
 * again. A press sets both the index and the result, and the next opening clears them. The last
 * test draws every button set in the booted game and measures how well its texts stand out.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Renderer.h"
#include "support/game/GameFixture.h"
#include "support/game/Legibility.h"
#include "support/game/ScreenPlayer.h"

using namespace tn_test;
using engine::LogLevel;
using Result = SystemWindow::DialogResult;
using Buttons = SystemWindow::WindowButtons;

namespace {

class SystemWindowTest : public DialogTest {
protected:
    // The buttons' sprites are the shipped pictures.
    SystemWindowTest()
    {
        auto& store = engine::assets::AssetStore::Shared();
        // The store is one object shared by the whole process, so it is emptied here and again in
        // the destructor; otherwise catalogues would carry over from one test to another.
        store.Reset();
        store.SetContentFolder(TN_BINARY_DIR "/content");
        store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs");
    }
    ~SystemWindowTest() override { engine::assets::AssetStore::Shared().Reset(); }
    // Takes the last dialog on the error layer and gives nullptr when there is none or when it is
    // of another type, so it can be polled before the window has appeared.
    SystemWindow* ShownWindow()
    {
        auto dialogs = ErrorLayer().Dialogs();
        return dialogs.empty() ? nullptr : dynamic_cast<SystemWindow*>(dialogs.back());
    }
    static engine::Vec2 Centre(const SystemWindowButton& b)
    {
        return b.GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    }
    // Gives an empty name for a button without a sprite, so a comparison fails with a readable
    // message instead of reading through a null pointer.
    static std::string SpriteOf(const SystemWindowButton& b)
    {
        return b.image->GetSprite() ? b.image->GetSprite()->Name() : "";
    }
};

// Caption colour expected on buttons that answer Cancel; the Ok and Retry captions are white.
const engine::Color kCancelColour = engine::ui::Color32{94, 29, 54, 255}.ToColor();

}  // namespace

TEST_F(SystemWindowTest, TheFourButtonSetsShowTheirButtonsCaptionsAndResults)
{
    struct Row {
        Buttons set;
        const char* first;
        Result firstResult;
        const char* firstSprite;
        engine::Color firstColour;
        const char* second;  // nullptr: hidden
        Result secondResult;
    };
    const Row rows[] = {
        {Buttons::Ok, "OK", Result::Ok, "SystemButtonOk", engine::Color::White(), nullptr, Result::None},
        {Buttons::Reboot, "タイトルへ", Result::Ok, "SystemButtonOk", engine::Color::White(), nullptr, Result::None},
        {Buttons::CancelRetry, "キャンセル", Result::Cancel, "SystemButtonCancel", kCancelColour, "リトライ",
         Result::Retry},
        // Reads "to the title" but is drawn and answers as a cancel button.
        {Buttons::RebootRetry, "タイトルへ", Result::Cancel, "SystemButtonCancel", kCancelColour, "リトライ",
         Result::Retry},
        // Not a set: the OK set, so that the window can be closed at all.
        {static_cast<Buttons>(7), "OK", Result::Ok, "SystemButtonOk", engine::Color::White(), nullptr,
         Result::None},
    };
    for (const auto& row : rows) {
        // The window is opened afresh for each button to be pressed, as one press ends it. Rows
        // without a second button skip the second pass, so the five rows give seven openings.
        for (int pressed : {0, 1}) {
            if (pressed == 1 && !row.second) continue;
            SCOPED_TRACE(std::string(row.first) + (row.second ? std::string(" / ") + row.second : "") +
                         ", pressing button " + std::to_string(pressed + 1));
            // Cleared for each opening, so the later comparison sees exactly one error sound and
            // one close sound from this window.
            sounds_.clear();
            auto choice = SystemWindow::ShowAsync(ErrorLayer(), row.set, "エラー", "通信に失敗しました。");
            ASSERT_TRUE(RunUntil([&] { return ShownWindow() && !Blocked(); }));
            auto* window = ShownWindow();
            // Watches the window's object without relying on the window pointer, which must not be
            // used once the object has been released.
            engine::Ref<engine::SceneObject> instance(window->Owner());
            EXPECT_EQ(window->Owner()->Name(), "エラー");
            EXPECT_EQ(window->Title(), "エラー");
            EXPECT_EQ(window->ContentText(), "通信に失敗しました。");
            // A 900 by 1000 window centred on a 1080 by 1920 screen: (1080 - 900) / 2 = 90 and
            // (1920 - 1000) / 2 = 460.
            EXPECT_EQ(window->GetComponent<engine::ui::RectTransform>()->WorldRect(),
                      (engine::Rect{90, 460, 900, 1000}));

            auto* first = window->Button1();
            auto* second = window->Button2();
            EXPECT_TRUE(first->Owner()->IsActiveSelf());
            EXPECT_EQ(first->Text()->GetText(), row.first);
            EXPECT_EQ(SpriteOf(*first), row.firstSprite);
            EXPECT_EQ(first->Text()->GetColor(), row.firstColour);
            EXPECT_EQ(window->Button1Result, row.firstResult);
            EXPECT_EQ(second->Owner()->IsActiveSelf(), row.second != nullptr);
            if (row.second) {
                EXPECT_EQ(second->Text()->GetText(), row.second);
                EXPECT_EQ(SpriteOf(*second), "SystemButtonRetry");
                EXPECT_EQ(second->Text()->GetColor(), engine::Color::White());
                EXPECT_EQ(window->Button2Result, row.secondResult);
            }

            Tap(kOutside);  // the background never closes this window
            EXPECT_FALSE(choice.IsDone());
            // The index is -1 until a button is pressed, then 0 for the first button and 1 for the
            // second.
            EXPECT_EQ(window->Index(), -1);
            Tap(Centre(pressed == 0 ? *first : *second));
            EXPECT_EQ(window->Index(), pressed);
            ASSERT_TRUE(RunUntil([&] { return choice.IsDone(); }));
            EXPECT_EQ(choice.Result(), pressed == 0 ? row.firstResult : row.secondResult);
            EXPECT_EQ(SoundNames(), (std::vector<std::string>{"error", "close"}));
            Frames(1);
            EXPECT_FALSE(instance) << "the window is released after its pop";
            EXPECT_FALSE(LayerShown(ErrorLayer()));
        }
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "未実装"));
}

TEST_F(SystemWindowTest, EachOpeningResetsTheSizeAndWaitsForANewPress)
{
    auto* instance = engine::assets::ObjectTemplates::Shared().Instantiate(SystemWindow::kTemplateKey, TestScene());
    auto* window = instance->GetComponent<SystemWindow>();
    window->ConfigureButtons(Buttons::CancelRetry);
    // A size that differs from the standard one, so finding kWindowSize after the push shows that
    // the opening set it again.
    window->SetWindowSize({300, 300});

    auto first = ErrorLayer().PushWithWaitResult(window);
    ASSERT_TRUE(RunUntil([&] { return ShownWindow() && !Blocked(); }));
    EXPECT_EQ(window->GetComponent<engine::ui::RectTransform>()->SizeDelta(), SystemWindow::kWindowSize);
    Tap(Centre(*window->Button2()));
    // The result is there as soon as the tap has been handled, while the window is still on the
    // layer. PushWithWaitResult does not close it, so the test has to pop it before pushing it
    // again.
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(first.Result(), Result::Retry);
    EXPECT_EQ(window->Index(), 1);
    auto pop = ErrorLayer().Pop(*window);
    ASSERT_TRUE(RunUntil([&] { return pop.IsDone(); }));
    EXPECT_EQ(window->Result(), Result::Retry);  // the pop does not reset

    auto second = ErrorLayer().PushWithWaitResult(window);
    ASSERT_TRUE(RunUntil([&] { return ShownWindow() && !Blocked(); }));
    // After the pop the window still held Retry, so it is the new opening that clears the press.
    // Without that, the second wait could end at once with the old answer; the thirty frames below
    // give it time to do so.
    EXPECT_EQ(window->Index(), -1);
    Frames(30);
    EXPECT_FALSE(second.IsDone());
    Tap(Centre(*window->Button1()));
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), Result::Cancel);
    EXPECT_EQ(window->Index(), 0);

    // None changes the sprite only; a type without a sprite keeps the old one.
    auto* button = window->Button1();
    button->SetType(Result::None);
    EXPECT_EQ(SpriteOf(*button), "SystemButtonNone");
    EXPECT_EQ(button->Text()->GetColor(), kCancelColour);
    // With only two sprites left there is none for Retry: the picture stays as it was and a
    // warning is logged, yet the caption colour still changes to white.
    button->sprites.resize(2);
    button->SetType(Result::Retry);
    EXPECT_EQ(SpriteOf(*button), "SystemButtonNone");
    EXPECT_EQ(button->Text()->GetColor(), engine::Color::White());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no sprite"));
    ErrorLayer().CloseAll();
}

// As the running game shows it on the hub's error stack, every button set
// can be read: the title, the message and each caption stand out from the
// panel or the button behind them; the window is answered by a tap.
TEST_F(GameTest, EveryButtonSetOfTheSystemWindowCanBeRead)
{
    Boot(false);
    std::string error;
    auto renderer = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    ASSERT_TRUE(renderer) << error;
    tn_test::ScreenPlayer player(Eng());
    auto& layer = *Hub().MenuLayerRoot()->ErrorModalLayer();
    struct Row {
        Buttons set;
        std::vector<std::string> captions;
    } rows[] = {
        {Buttons::Ok, {"OK"}},
        {Buttons::Reboot, {"タイトルへ"}},
        {Buttons::CancelRetry, {"キャンセル", "リトライ"}},
        {Buttons::RebootRetry, {"タイトルへ", "リトライ"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.captions.front());
        auto choice = SystemWindow::ShowAsync(layer, row.set, "エラー", "通信に失敗しました。\nもう一度お試しください。");
        // Waits until the first caption can be tapped, so the texts are measured on an open window
        // and not partway through its animation.
        ASSERT_TRUE(player.WaitUntilTappable(row.captions.front())) << player.Describe();
        std::vector<std::string> measured;
        for (const auto& t : tn_test::MeasureTexts(*renderer, *layer.PeekContent()->Owner())) {
            EXPECT_GE(t.contrast, tn_test::kMinContrast) << t.text << " (" << t.glyphPixels << " pixels)";
            measured.push_back(t.text);
        }
        // The whole list is compared, in order, so a text that was not drawn or measured fails
        // here instead of slipping past the contrast check in the loop above.
        std::vector<std::string> expected{"エラー", "通信に失敗しました。\nもう一度お試しください。"};
        expected.insert(expected.end(), row.captions.begin(), row.captions.end());
        EXPECT_EQ(measured, expected);
        // The last caption is Retry in the two-button sets and the only button in the others.
        // Waiting for the choice afterwards ends this window's question before the next row opens
        // its own.
        ASSERT_TRUE(player.Tap(row.captions.back())) << player.Describe();
        ASSERT_TRUE(RunUntil([&] { return choice.IsDone(); }));
    }
}
