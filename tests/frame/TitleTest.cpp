// The title screen without a server: what it shows, the logo performance,
// and the new player's road, which asks on each tap only for what is still
// missing of the terms, the privacy policy and the choice.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/input/WindowInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/CommonWindowAnimation.h"
#include "ui/TopScreenLayer.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Guid.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/title/Title.h"
#include "master/DownloadScene.h"
#include "profile/SupportDialogs.h"
#include "savedata/LoginData.h"
#include "savedata/UserData.h"
#include "server/AccountDialogs.h"
#include "server/RegistFlow.h"
#include "support/game/DialogScript.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"

namespace {

// Boots the game in SetUp but leaves the title scene to Open, so that a test can first write login
// data or start recording sounds. Ready then waits for the start button, Answer replies to one
// dialog, and Idle waits until the work of a tap is over. Tests put Idle between two taps because
// the title ignores a tap while the previous one is still being handled.
class TitleTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        // Set before the title loads, as its version text is made from this value.
        engine::Application::SetVersion("1.2.3");
        Boot(false);
    }
    // Returns void because gtest's ASSERT macros need it. Call it after preparing the login data,
    // which the title reads in its start routine.
    void Open()
    {
        Common::LoadScene("Title", false, false);
        // Loading spans several frames; the title object is looked for once the loader names the
        // group as current.
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }));
        title_ = Find<Title>();
        ASSERT_NE(title_, nullptr);
        Frames(2);  // the start routine has read the save file
    }
    // Gives the first match in the order of the loaded scenes, or null when none of them has a T.
    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    // The start button shows once the logo performance is over.
    bool Ready()
    {
        // Waits in two stages, each with its own limit: first for the skip button, which shows
        // that the performance has begun, then for the start button at its end. If the first wait
        // fails, the second is not tried.
        auto* skip = title_->titleStartDirecting->animationSkipButton.Get();
        return RunUntil([&] { return skip->Owner()->IsActiveSelf(); }, 1200) &&
               RunUntil([&] { return title_->homeButton->Owner()->IsActiveSelf(); }, 1200);
    }
    // Waits for a dialog of type D to rest on top of the stack, then answers it.
    template <typename D>
    bool Answer(std::function<void(D&)> act)
    {
        // A new script of one step for each call, so nothing is carried over from an earlier
        // answer. The limit of 600 belongs to this one dialog.
        tn_test::DialogScript script(Eng());
        return script.Then<D>(std::move(act)).Play(600);
    }
    bool Idle()
    {
        // Both conditions are needed: the road may still be working between two dialogs, when the
        // stack is empty, and a dialog may still be on the stack.
        return RunUntil([&] { return !title_->ProcessingFlag() && Stack().PeekContent() == nullptr; });
    }

    Title* title_ = nullptr;
};

TEST_F(TitleTest, NewPlayerSeesTheVersionButNoPlayerId)
{
    Open();
    EXPECT_EQ(title_->versionText->GetText(), "Ver.1.2.3");
    EXPECT_FALSE(title_->playerIdText->Owner()->IsActiveSelf());
    EXPECT_TRUE(title_->NewPlayFlag());
    EXPECT_TRUE(Hub().UserData()->StateInfo.IsNewPlayer);
    EXPECT_FALSE(Hub().UserData()->StateInfo.LoggedIn());
    EXPECT_NE(Find<DownloadScene>(), nullptr);  // the known player's road needs it
    ASSERT_TRUE(Ready());
    // The two buttons have changed places: the skip button is hidden once the start button shows.
    EXPECT_FALSE(title_->titleStartDirecting->animationSkipButton->Owner()->IsActiveSelf());
    EXPECT_TRUE(title_->titleStartDirecting->titleLogoAnimator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
}

TEST_F(TitleTest, KnownPlayerSeesExactlyTheSavedUserId)
{
    // Written before Open, which is what makes the title take the known player's road. The same ID
    // must then appear in the text and in the user data, with nothing put before or after it.
    RegistFlow::SaveLoginData(TN::Data::LoginSaveData(TN::Network::LoginData(engine::Guid::NewGuid(), "123456789")));
    Open();
    EXPECT_TRUE(title_->playerIdText->Owner()->IsActiveSelf());
    EXPECT_EQ(title_->playerIdText->GetText(), "123456789");
    EXPECT_EQ(Hub().UserData()->Info.playerID, "123456789");
    EXPECT_FALSE(title_->NewPlayFlag());
    EXPECT_NE(Hub().Network(), nullptr);
    EXPECT_TRUE(Hub().UserData()->StateInfo.LoggedIn());
}

// Four taps count. The first asks the terms, the second the terms and the privacy policy, the
// third the policy and the choice, the fourth the choice alone. Each consent given therefore has
// to outlast the road that was broken off after it.
TEST_F(TitleTest, NewPlayerIsAskedOnlyForWhatIsStillMissing)
{
    Open();
    ASSERT_TRUE(Ready());
    // Declined terms: the next tap asks them again.
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<TermsOfServiceWindow>([](auto& w) { w.disagreeButton->Click(); }));
    ASSERT_TRUE(Idle());
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<TermsOfServiceWindow>([](auto& w) { w.agreeButton->Click(); }));
    ASSERT_TRUE(Answer<PrivacyPolicyConfirmationWindow>([](auto& w) { w.disagreeButton->Click(); }));
    ASSERT_TRUE(Idle());
    // Terms agreed: the privacy policy comes first now.
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<PrivacyPolicyConfirmationWindow>([](auto& w) { w.agreeButton->Click(); }));
    ASSERT_TRUE(Answer<RegistrationTakeoverSelectionWindow>([&](auto& w) {
        title_->homeButton->Click();  // ignored while the road runs
        w.CancelButton()->Click();
    }));
    ASSERT_TRUE(Idle());
    // Both agreed: only the choice.
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<RegistrationTakeoverSelectionWindow>([](auto& w) { w.CancelButton()->Click(); }));
    ASSERT_TRUE(Idle());
    // Cancelling the choice leaves the player on the title; no other scene group was loaded.
    EXPECT_EQ(Loader().CurrentGroupName(), "Title");
}

TEST_F(TitleTest, SkippingThePerformanceEndsIt)
{
    Open();
    auto* directing = title_->titleStartDirecting.Get();
    ASSERT_TRUE(RunUntil([&] { return directing->animationSkipButton->Owner()->IsActiveSelf(); }));
    Frames(5);
    directing->animationSkipButton->Click();
    // The limit is 30 here against 1200 in Ready, so the button has to come soon after the click
    // and not at the performance's usual pace.
    ASSERT_TRUE(RunUntil([&] { return title_->homeButton->Owner()->IsActiveSelf(); }, 30));
    EXPECT_FALSE(directing->animationSkipButton->Owner()->IsActiveSelf());
}

}  // namespace

namespace {

// The title drawn off screen: what a player sees is where the hit test and
// the window's events find it.
class TitleDrawingTest : public TitleTest {
protected:
    // Each drawing test starts with the title open and its start button showing. A fatal failure
    // in here, also one inside Open, makes gtest leave out the test's body, so the bodies can use
    // renderer_ and title_ without checking them.
    void SetUp() override
    {
        TitleTest::SetUp();
        std::string error;
        renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
        ASSERT_NE(renderer_, nullptr) << error;
        Open();
        ASSERT_TRUE(Ready());
    }
    // Draws the state as it stands and runs no engine frame itself, so two calls with one change
    // between them differ by that change.
    engine::render::Picture Draw()
    {
        renderer_->Draw();
        return renderer_->ReadPixels();
    }
    // Screen points count y from the bottom, picture rows from the top: in a picture 100 high, y 0
    // is row 99 and y 99 is row 0. The point must lie inside the picture.
    static uint32_t At(const engine::render::Picture& p, engine::Vec2 screen)
    {
        return p.At(static_cast<int>(screen.x), p.height - 1 - static_cast<int>(screen.y));
    }
    // Found by its object name below the start button, so renaming that object breaks the drawing
    // tests.
    engine::ui::RectTransform* StartLabel()
    {
        return title_->homeButton->Owner()->Find("StartLabel")->GetComponent<engine::ui::RectTransform>();
    }
    // The number of pixels of `r` (screen pixels) that differ between two pictures.
    static int Differing(const engine::render::Picture& a, const engine::render::Picture& b, engine::Rect r)
    {
        // The edges are cut to whole pixels and the far ones are left out: a rectangle from x 10.6
        // to 20.2 is counted over the columns 10 to 19. It must lie within both pictures.
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
                n += At(a, {static_cast<float>(x), static_cast<float>(y)}) != At(b, {static_cast<float>(x), static_cast<float>(y)});
        return n;
    }
    // The proof that a tap arrived: for a new player the terms are the first dialog of the road.
    // Declining them ends that road again.
    bool TermsAsked()
    {
        return Answer<TermsOfServiceWindow>([](auto& w) { w.disagreeButton->Click(); });
    }

    // Belongs to the derived fixture, so it is destroyed before the members of the base fixture.
    std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace

TEST_F(TitleDrawingTest, TheStartButtonIsDrawnWhereTheHitTestFindsItAndATapThereReachesIt)
{
    engine::Rect label = StartLabel()->WorldRect();
    engine::Vec2 centre = label.Center();
    // Asked while the button is active, before it is switched off for the second picture.
    EXPECT_EQ(engine::ui::RaycastTop(centre), title_->homeButton->Owner());
    auto shown = Draw();
    title_->homeButton->Owner()->SetActive(false);
    auto background = Draw();
    title_->homeButton->Owner()->SetActive(true);
    // More than nine tenths of the label's pixels must change when the button goes. For a label of
    // 400 by 100 that is more than 36000 pixels, so a few letters in the right place would not be
    // enough.
    EXPECT_GT(Differing(shown, background, label), label.width * label.height * 0.9f);
    // Equal widths mean that one screen unit is one pixel, on which the comparison by screen
    // rectangle rests.
    EXPECT_EQ(shown.width, engine::ui::Screen::Width());

    // Queued as input at a position instead of calling Click, so the hit test itself has to find
    // the button.
    Eng().GetInput().QueueTap(centre);
    EXPECT_TRUE(TermsAsked());
}

TEST_F(TitleDrawingTest, TheDownloadsProgressIsDrawnClearOfTheStartLabel)
{
    // The download's screen as it shows over the title: half done.
    auto* download = Find<DownloadScene>();
    ASSERT_NE(download, nullptr);
    auto* canvas = download->Owner()->GetComponent<engine::ui::Canvas>();
    // Nothing is being downloaded here, so the canvas is switched on and the values are set by
    // hand.
    canvas->SetEnabled(true);
    download->downloadBar->SetValue(0.5f);
    download->currentSize->SetText("50.00%");
    // One frame lets the layout take over the new value before the rectangles are read.
    Frames(1);
    const engine::Rect label = StartLabel()->WorldRect();
    // Rectangles that merely touch do not overlap: with one ending at x 100 and the other starting
    // there, 100 < 100 is false.
    auto overlap = [&](engine::Rect r) {
        return r.x < label.XMax() && label.x < r.XMax() && r.y < label.YMax() && label.y < r.YMax();
    };
    // The fill covers the share done of the bar, and nothing beside it.
    const engine::Rect bar = download->downloadBar->GetComponent<engine::ui::RectTransform>()->WorldRect();
    auto* fillObject = download->downloadBar->Owner()->Find("Fill");
    ASSERT_NE(fillObject, nullptr);
    const engine::Rect fill = fillObject->GetComponent<engine::ui::RectTransform>()->WorldRect();
    EXPECT_NEAR(fill.x, bar.x, 1);
    EXPECT_NEAR(fill.y, bar.y, 1);
    EXPECT_NEAR(fill.height, bar.height, 1);
    // The value 0.5 must give half the bar's width; a bar 600 wide has a fill of 300, give or take
    // one pixel.
    EXPECT_NEAR(fill.width, bar.width / 2, 1);
    // Taken once with both parts showing. Each part is therefore switched on again before the next
    // is hidden, or the second comparison would contain the first change as well.
    const auto withProgress = Draw();
    for (auto* part : {download->downloadBar->GetComponent<engine::ui::RectTransform>(),
                       download->currentSize->GetComponent<engine::ui::RectTransform>()}) {
        EXPECT_FALSE(overlap(part->WorldRect())) << part->Owner()->Name();
        // And it is drawn: what lies there changes when it goes.
        part->Owner()->SetActive(false);
        EXPECT_GT(Differing(withProgress, Draw(), part->WorldRect()), 100) << part->Owner()->Name();
        part->Owner()->SetActive(true);
    }
    canvas->SetEnabled(false);
}

// Goes the whole way from SDL's event queue through WindowInput into the engine's input, where the
// other tests queue their taps directly.
TEST_F(TitleDrawingTest, AClickThroughTheWindowEventsDoesWhatATapDoes)
{
    engine::input::WindowInput events(Eng().GetInput());
    engine::Vec2 centre = StartLabel()->WorldRect().Center();
    // Pushes one button event, hands it over with Pump and runs a frame so that the engine acts on
    // it. The ASSERT inside ends this lambda, not the test.
    auto push = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(centre.x);
        // For example, on a screen 1920 high a centre at y 300 is sent as 1620.
        e.button.y = engine::ui::Screen::Height() - static_cast<int>(centre.y);  // the window counts from the top
        // SDL returns 1 for a queued event, 0 for one dropped by a filter and a negative number
        // for an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        events.Pump();
        Frames(1);
    };
    // Press and release go in separate frames, which lets the held button be seen between them.
    push(SDL_MOUSEBUTTONDOWN);
    EXPECT_TRUE(Eng().GetInput().IsMouseButtonPressed(0));
    push(SDL_MOUSEBUTTONUP);
    EXPECT_TRUE(TermsAsked());
}

TEST_F(TitleDrawingTest, TheFadeOutCoversTheScreenAtItsEnd)
{
    auto* fade = Hub().TopScreenLayer()->FadeInAndOut();
    auto covering = fade->FadeOut(false);
    Frames(8);  // half way: the title still shows through
    auto mid = Draw();
    engine::Vec2 centre = StartLabel()->WorldRect().Center();
    // The colours are packed with alpha in the lowest byte, so this value is opaque black. Half
    // way through the fade the label's centre must still be something else.
    EXPECT_NE(At(mid, centre), 0x000000ffu);
    ASSERT_TRUE(RunUntil([&] { return covering.IsDone(); }));
    auto covered = Draw();
    size_t lit = 0;
    // Steps four bytes at a time, one pixel each, and counts a pixel when any of its three colour
    // bytes is not zero. Alpha is left out.
    for (size_t i = 0; i < covered.rgba.size(); i += 4)
        lit += covered.rgba[i] != 0 || covered.rgba[i + 1] != 0 || covered.rgba[i + 2] != 0;
    EXPECT_EQ(lit, 0u);
}

TEST_F(TitleDrawingTest, AWindowOpeningByItsAnimationIsSmallerAtItsFirstFrameThanAtItsLast)
{
    auto* canvas = engine::ui::CreateRootCanvas(*title_->Owner()->GetScene(), "WindowCanvas", 50);
    auto* window = engine::ui::CreateImage(*canvas->Owner(), "Window");
    window->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({800, 600});
    // Plain magenta can be counted exactly in the picture.
    window->SetColor({1, 0, 1, 1});
    auto* animator = window->Owner()->AddComponent<engine::Animator>();
    animator->SetController(CommonWindowAnimation::MakeController(0.25, 0.2));
    auto* animation = window->Owner()->AddComponent<CommonWindowAnimation>();
    // The window is built in code here, so the reference to its animator has to be filled in by
    // hand.
    animation->windowAnimator = engine::Ref<engine::Animator>(animator);
    Frames(1);
    // The width of the magenta run across the screen's middle row.
    auto width = [&] {
        auto p = Draw();
        int n = 0;
        // Needs an exact match: an edge pixel blended with the background is not counted, hence
        // the tolerance of 2 at the end.
        for (int x = 0; x < p.width; ++x) n += p.At(x, p.height / 2) == 0xff00ffffu;
        return n;
    };
    auto opening = animation->Open();
    Frames(1);
    // Measured one frame after the opening starts, before the wait below lets the animation run
    // out.
    int first = width();
    ASSERT_TRUE(RunUntil([&] { return opening.IsDone(); }));
    int last = width();
    // With a final width of 800, the first frame must show fewer than 600 magenta pixels.
    EXPECT_LT(first, last * 0.75);
    EXPECT_NEAR(last, 800, 2);
}

// Built on TitleTest and not on the drawing fixture, whose SetUp already opens the title: the
// recording has to run before Open to catch the music and the title call.
TEST_F(TitleTest, TheTitleHasItsMusicOneTitleCallAndItsTapSound)
{
    audio_.SetRecording(true);
    RegistFlow::SaveLoginData(TN::Data::LoginSaveData(TN::Network::LoginData(engine::Guid::NewGuid(), "123456789")));
    Open();
    ASSERT_TRUE(Ready());
    // Counts the started clips of one source by the beginning of their names, so it does not
    // matter which of the title calls was chosen.
    auto played = [&](const std::string& pool, const std::string& prefix) {
        int n = 0;
        for (auto& e : audio_.Events())
            if (e.kind == engine::audio::AudioEvent::Kind::Play && e.source == pool && e.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    };
    EXPECT_EQ(played("BGM_Menu", "bgm_title"), 1);
    EXPECT_EQ(played("Voice_Menu", "voice_title_call_"), 1);  // one call per visit
    EXPECT_EQ(played("SE_Menu", "se_title_tap"), 0);
    title_->homeButton->Click();  // a known player's tap (the login then fails: no server)
    Frames(2);
    // The count was 0 before the click, so this one sound comes from the tap.
    EXPECT_EQ(played("SE_Menu", "se_title_tap"), 1);
}

TEST_F(TitleDrawingTest, TheSupportMenuOpensWithItsSoundAndATapWhereEachButtonIsDrawnReachesIt)
{
    // Starts when the title is already open, so the counts below begin with the tap on the support
    // button.
    audio_.SetRecording(true);
    // Compares the whole clip name, unlike the count by prefix in the music test.
    auto sounds = [&](const char* clip) {
        int n = 0;
        for (auto& e : audio_.Events()) n += e.kind == engine::audio::AudioEvent::Kind::Play && e.clip == clip;
        return n;
    };
    auto centre = [](engine::ui::Button* b) { return b->GetComponent<engine::ui::RectTransform>()->WorldRect().Center(); };
    // A window of type W on top, opened and no longer blocking touches.
    auto settled = [&]<typename W>(W*& found) {
        return RunUntil([&] {
            found = dynamic_cast<W*>(Stack().PeekContent());
            return found && !Hub().IsEnableTouchBlock() && !Hub().TopScreenLayer()->TouchBlock();
        });
    };
    // Two frames, so that the queued tap is worked off before the caller looks at the result.
    auto tap = [&](engine::Vec2 at) {
        Eng().GetInput().QueueTap(at);
        Frames(2);
    };

    tap(centre(title_->supportWindowButton.Get()));
    SupportWindow* menu = nullptr;
    ASSERT_TRUE(settled(menu));
    EXPECT_EQ(sounds("se_window_open"), 1);
    // One picture serves all seven buttons; it is taken after the menu has settled, so their
    // positions are final.
    auto drawn = Draw();
    for (auto* b : {menu->DeleteCacheButton(), menu->TakeOverButton(), menu->ContactUsButton(), menu->TermsOfServiceButton(),
                    menu->PrivacyPolicyButton(), menu->LicenseButton(), menu->CancelButton()}) {
        ASSERT_NE(b, nullptr);
        const auto at = centre(b);
        // The button itself must be the topmost hit at its centre; a label or panel taking touches
        // in front of it would fail here.
        EXPECT_EQ(engine::ui::RaycastTop(at), b->Owner()) << b->Owner()->Name();
        EXPECT_NE(At(drawn, at), 0x000000ffu) << b->Owner()->Name();  // drawn there
    }

    // The terms by position, closed by position: back in the menu.
    tap(centre(menu->TermsOfServiceButton()));
    TermsOfServiceWindow* terms = nullptr;
    ASSERT_TRUE(settled(terms));
    ASSERT_TRUE(terms->CloseButton()->Owner()->IsActiveSelf());
    tap(centre(terms->CloseButton()));
    // Looks the menu up again, which shows that closing the terms brought a menu back to the top,
    // and refreshes the pointer for the last tap.
    ASSERT_TRUE(settled(menu));
    EXPECT_GE(sounds("se_window_close"), 1);

    // Taken just before the cancel tap, so the last check concerns the menu's own closing, however
    // many close sounds came earlier.
    const int closes = sounds("se_window_close");
    tap(centre(menu->CancelButton()));
    ASSERT_TRUE(RunUntil([&] { return Stack().PeekContent() == nullptr; }));
    EXPECT_EQ(sounds("se_window_close"), closes + 1);
}
