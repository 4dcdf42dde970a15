// The menu frame of the persistent scene: the fan-rank gauge with its "+N"
// pop, the header texts, the footer, the menu, and the screens' content laid
// out between header and footer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "master/FanranksMaster.h"
#include "savedata/UserData.h"
#include "shop/FrpAdditionPop.h"
#include "support/game/GameFixture.h"
#include "support/game/MasterRows.h"
#include "ui/MenuContentLayout.h"
#include "ui/MenuFooter.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/SafeAreaContentRect.h"
#include "ui/TopScreenLayer.h"

using engine::Color;
using engine::ui::RectTransform;

namespace {

using tn_test::FanrankRow;

// Boots the game on a small rank table and keeps pointers to the hub's menu frame, its header and
// its footer. The screen and the rank table are shared by the process, so both are reset before
// and after each test.
class MenuFrameTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        engine::ui::Screen::Reset();
        FanranksMaster::ResetInstance();
        // Each row gives a rank and the points at which it starts. The rows are in place before
        // Boot, so the game starts with them.
        tn_test::SetRows<FanranksMaster>(
            {FanrankRow(1, 0), FanrankRow(2, 400), FanrankRow(3, 900), FanrankRow(4, 1200), FanrankRow(5, 2000)});
        Boot(false);
        Frames(1);
        menu = Hub().MenuLayerRoot();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // these pointers unchecked.
        ASSERT_NE(menu, nullptr);
        header = menu->MenuHeader();
        footer = menu->MenuFooter();
        ASSERT_NE(header, nullptr);
        ASSERT_NE(footer, nullptr);
    }
    void TearDown() override
    {
        FanranksMaster::ResetInstance();
        engine::ui::Screen::Reset();
    }

    std::string RankText() { return header->FanrankText()->GetText(); }
    engine::ui::Image& Gauge() { return *header->fanrankFillImage.Get(); }
    // Returns the state of one group and checks that the other two agree, so a caller can treat
    // the three as one.
    bool GroupsShown()
    {
        bool stamina = header->staminaRoot->Owner()->IsActiveSelf();
        EXPECT_EQ(stamina, header->shopPointRoot->Owner()->IsActiveSelf());
        EXPECT_EQ(stamina, header->nTicketRoot->Owner()->IsActiveSelf());
        return stamina;
    }
    FrpAdditionPop& Pop() { return *header->frpAdditionPop.Get(); }
    // Counts from the recorded audio events, so recording has to be switched on before the action
    // under test.
    int FrpSoundsPlayed()
    {
        int n = 0;
        for (auto& e : audio_.Events())
            if (e.kind == engine::audio::AudioEvent::Kind::Play && e.clip == "se_get_frp") ++n;
        return n;
    }

    MenuRoot* menu = nullptr;
    MenuHeader* header = nullptr;
    MenuFooter* footer = nullptr;
};

// What the gauge shows at one moment; a run is collected first and judged afterwards.
struct Sample {
    float fill;
    std::string rank;
    Color color;
};

}  // namespace

/* ------------------------------------------------------------ the gauge */

TEST_F(MenuFrameTest, GaugeRunsTheWorkedExampleFrameByFrame)
{
    // Ranks 3, 4, 5 start at 900, 1200, 2000; from rank 3 with 1000 points to 1600.
    audio_.SetRecording(true);
    header->FanrankText()->SetText("3");  // the hub writes the rank before the change
    header->AddFanrankPoint(3, 1000, 1600);
    std::vector<Sample> samples;
    for (int frame = 0; frame <= 125; ++frame) {
        // Sampled before the frame runs, so samples[0] is the state straight after
        // AddFanrankPoint, which has already taken the first step. The 600 points are spread over
        // 120 frames, 5 a frame.
        samples.push_back({Gauge().FillAmount(), RankText(), Gauge().GetColor()});
        Frames(1);
    }

    EXPECT_NEAR(samples[0].fill, (1005.0f - 900) / 300, 1e-3f);  // one frame of 1/60 s
    int firstRank4 = -1;
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        // Sample i has had i + 1 steps: i = 0 gives 1005, i = 39 gives 1200 and i = 119 the full
        // 1600, where the value stays.
        double value = 1000 + 600 * std::min((i + 1) / 120.0, 1.0);
        const auto& s = samples[static_cast<size_t>(i)];
        if (s.rank == "4" && firstRank4 < 0) firstRank4 = i;
        // At i = 39 the value is 1200, exactly where rank 4 starts, and rounding may put the gauge
        // on either side. Rank and fill are not judged there, which is also why frame 40 is
        // accepted below.
        if (std::fabs(value - 1200) > 1e-2) {
            EXPECT_EQ(s.rank, value < 1200 ? "3" : "4");
            // The fill is the share of the way from the rank's own start to the next one: 300
            // points for rank 3, 800 for rank 4.
            double fill = value < 1200 ? (value - 900) / 300 : (value - 1200) / 800;
            EXPECT_NEAR(s.fill, fill, 1e-3);
        }
        // It flashes: red, white, red, ...
        EXPECT_EQ(s.color, i % 2 == 0 ? (Color{1, 0, 0, 1}) : Color::White());
    }
    EXPECT_TRUE(firstRank4 == 39 || firstRank4 == 40) << firstRank4;  // the frame whose value reaches 1200
    // The last sample lies past the 120 steps, so it shows what remains once the flashing is over.
    const auto& last = samples.back();
    EXPECT_NEAR(last.fill, 0.5f, 1e-4f);  // (1600 - 1200) / 800
    EXPECT_EQ(last.rank, "4");
    EXPECT_EQ(last.color, Color::White());
    EXPECT_EQ(Pop().pointText->GetText(), "+600");
    EXPECT_EQ(FrpSoundsPlayed(), 1);
}

TEST_F(MenuFrameTest, GainAcrossSeveralRanksInOneFrameEndsOnTheRightRank)
{
    // Replaces the rows from SetUp. Rank 5 is only 50 points long here, so one step can leap over
    // it entirely.
    tn_test::SetRows<FanranksMaster>(
        {FanrankRow(3, 900), FanrankRow(4, 1200), FanrankRow(5, 2000), FanrankRow(6, 2050), FanrankRow(7, 3000)});
    // Each case runs from 1000 points in rank 3 to its own target. Rank 7 has no next start to
    // measure against, so its fill is 0 even with 500 points beyond its own start.
    struct Case {
        int to;
        const char* rank;
        float fill;
    } cases[] = {
        {2010, "5", 0.2f},                 // past 4 into 5: (2010 - 2000) / 50
        {2100, "6", 50.0f / 950},          // past 4, 5 and 6
        {3500, "7", 0},                    // up to the highest rank
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.to);
        // The header is used again for each case, so the text has to go back to the starting rank.
        header->FanrankText()->SetText("3");
        header->AddFanrankPoint(3, 1000, c.to);
        Eng().Step(3.0);  // one long frame (a hitch) covers the whole animation
        Frames(1);
        EXPECT_EQ(RankText(), c.rank);
        EXPECT_NEAR(Gauge().FillAmount(), c.fill, 1e-4f);
        EXPECT_EQ(Gauge().GetColor(), Color::White());
    }
}

TEST_F(MenuFrameTest, GaugeAtTheHighestRankStaysEmpty)
{
    header->FanrankText()->SetText("5");
    // A fill other than 0 to begin with shows that the gauge is emptied and not merely left alone.
    Gauge().SetFillAmount(0.7f);
    header->AddFanrankPoint(5, 2000, 2600);
    // 130 frames outlast the 120 steps of the animation, so its end is covered too.
    for (int i = 0; i < 130; ++i) {
        Frames(1);
        ASSERT_EQ(Gauge().FillAmount(), 0) << i;
        ASSERT_EQ(RankText(), "5");
    }
    EXPECT_EQ(Gauge().GetColor(), Color::White());
}

TEST_F(MenuFrameTest, GaugeWaitsWhileTheScreenIsCovered)
{
    auto* fade = Hub().TopScreenLayer()->FadeInAndOut();
    auto fadeOut = fade->FadeOut(false);
    // The cover has to be complete before points are added, or the gauge could start while the
    // screen still shows.
    ASSERT_TRUE(RunUntil([&] { return fadeOut.IsDone(); }, 120));
    // A marker the animation would not leave standing: its first step alone would set (1005 - 900)
    // / 300 = 0.35.
    Gauge().SetFillAmount(0.25f);
    header->FanrankText()->SetText("3");
    header->AddFanrankPoint(3, 1000, 1600);
    // Half the length of the animation, enough for the gauge to move visibly if it did not wait.
    Frames(60);
    EXPECT_EQ(Gauge().FillAmount(), 0.25f);  // nothing moves under the cover
    EXPECT_EQ(Pop().pointText->GetText(), "");
    // The groups give way only when the pop starts, and that waits along with the gauge.
    EXPECT_TRUE(GroupsShown());

    auto fadeIn = fade->FadeIn();
    ASSERT_TRUE(RunUntil([&] { return !fade->IsFading(); }, 120));
    Frames(1);
    EXPECT_NE(Gauge().FillAmount(), 0.25f);
    EXPECT_EQ(Pop().pointText->GetText(), "+600");
    // The whole run fits in after the cover has gone: the waiting time is not taken off the
    // animation.
    Frames(130);
    EXPECT_NEAR(Gauge().FillAmount(), 0.5f, 1e-4f);
    EXPECT_EQ(RankText(), "4");
}

TEST_F(MenuFrameTest, RankMissingFromTheTableStopsTheGaugeAndLogs)
{
    // Before it moves: no row for the rank itself.
    Gauge().SetFillAmount(0.4f);
    // The table holds ranks 1 to 5, so rank 9 has no start to measure from; neither the fill nor
    // the pop's text changes.
    header->AddFanrankPoint(9, 100, 200);
    Frames(5);
    EXPECT_EQ(Gauge().FillAmount(), 0.4f);
    EXPECT_EQ(Pop().pointText->GetText(), "");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "MenuHeader"));

    // On the way: the table lacks rank 5 below its highest, 6.
    log_.Clear();
    // On the way to 1600 the gauge passes 1200 and enters rank 4, whose fill needs the start of
    // rank 5. As rank 6 exists, rank 4 is not the highest, and the gap counts as an error.
    tn_test::SetRows<FanranksMaster>({FanrankRow(3, 900), FanrankRow(4, 1200), FanrankRow(6, 3000)});
    header->FanrankText()->SetText("3");
    header->AddFanrankPoint(3, 1000, 1600);
    Frames(130);
    EXPECT_EQ(RankText(), "4");
    EXPECT_EQ(Gauge().GetColor(), Color::White());  // not left red
    // The log was cleared before this step, so the entry cannot be the one from rank 9.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "MenuHeader"));

    // No table at all.
    log_.Clear();
    FanranksMaster::ResetInstance();
    header->AddFanrankPoint(3, 1000, 1600);
    Frames(2);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "MenuHeader"));
}

TEST_F(MenuFrameTest, GroupsHideWhilePopsShowAndReturnAfterTheLast)
{
    EXPECT_TRUE(GroupsShown());
    header->AddFanrankPoint(3, 1000, 1100);
    // No frame has run since the call, so the groups are hidden by AddFanrankPoint itself.
    EXPECT_FALSE(GroupsShown());
    Eng().RunFor(1.0);
    header->AddFanrankPoint(3, 1100, 1150);  // replaces the running pop once it has let go
    Frames(1);
    EXPECT_EQ(Pop().pointText->GetText(), "+50");
    // That makes 6 s since the first gain and 5 s since the second. Groups that are still hidden
    // show that the second pop has a full time of its own.
    Eng().RunFor(5.0);  // the first pop would have ended by now
    EXPECT_FALSE(GroupsShown());
    Eng().RunFor(1.0);  // 5 s up, plus coming in and going out
    EXPECT_TRUE(GroupsShown());
    EXPECT_FALSE(Pop().IsShowing());
}

TEST_F(MenuFrameTest, SetFanrankPointFillsWithinTheRank)
{
    // The fill is current / next held between 0 and 1: 150 of 100 gives 1 and -20 gives 0. With
    // next at 0 there is nothing to divide by, and the fill is 0.
    struct Case {
        int current, next;
        float fill;
    } cases[] = {{0, 0, 0}, {50, 100, 0.5f}, {150, 100, 1}, {-20, 100, 0}, {30, 0, 0}};
    for (auto c : cases) {
        header->SetFanrankPoint(c.current, c.next);
        EXPECT_EQ(Gauge().FillAmount(), c.fill) << c.current << "/" << c.next;
    }
}

/* ------------------------------------------------------------ texts */

TEST_F(MenuFrameTest, HeaderTextsShowThePlayersValues)
{
    TN::Data::UserInfo info;
    info.currentDokidoki = 3;
    info.maxDokidoki = 5;
    info.shopPoint = 12345;
    info.nTicket = 7;
    info.fanrank = 4;
    // Differs from the rank 4 in info, so it shows which of the two calls writes the rank.
    header->FanrankText()->SetText("2");
    header->UpdateInfo(info, false);
    EXPECT_EQ(header->DokidokiText()->GetText(), "3/5");
    EXPECT_EQ(header->ShopPointText()->GetText(), "12345");
    EXPECT_EQ(header->NTicketText()->GetText(), "7");
    EXPECT_EQ(RankText(), "2");  // left to the hub
    header->UpdateInfo(info, true);
    EXPECT_EQ(RankText(), "4");

    // This update reads the hub's user data and not the info passed before, so the values are
    // changed there.
    Hub().UserData()->Info.currentDokidoki = 1;
    Hub().UserData()->Info.maxDokidoki = 6;
    header->UpdateDokidokiInfo();
    EXPECT_EQ(header->DokidokiText()->GetText(), "1/6");
}

/* ------------------------------------------------------------ footer and menu */

TEST_F(MenuFrameTest, FooterButtonsAskForTheGreetingVoiceAndTheBadgeMarksANewSong)
{
    auto& state = Hub().UserData()->StateInfo;
    ASSERT_EQ(footer->playVoiceTransitionButtons.size(), 4u);
    for (auto& ref : footer->playVoiceTransitionButtons) {
        SCOPED_TRACE(ref->Owner()->Name());
        int screenListener = 0;
        auto id = ref->OnClick().Add([&] { ++screenListener; });
        // Lowered in each round, so that every button has to raise the flag by itself.
        state.IsPlayEnterVoice = false;
        ref->Click();
        EXPECT_TRUE(state.IsPlayEnterVoice);
        EXPECT_EQ(screenListener, 1);
        // The listener refers to a counter that ends with this round, so it must be gone before
        // the next click.
        ref->OnClick().Remove(id);
    }
    footer->UpdateInfo(true);
    EXPECT_TRUE(footer->liveNew->IsEnabled());
    footer->UpdateInfo(false);
    EXPECT_FALSE(footer->liveNew->IsEnabled());

    // Gone, the footer leaves the buttons without its listener.
    auto button = footer->playVoiceTransitionButtons[0];
    // The button was copied out of the footer's list beforehand, since the list goes with the
    // footer while the button stays.
    engine::Destroy(footer);
    Frames(1);
    state.IsPlayEnterVoice = false;
    button->Click();
    EXPECT_FALSE(state.IsPlayEnterVoice);
}

TEST_F(MenuFrameTest, MenuButtonOpensTheMenuAndASceneChangeClosesIt)
{
    // The scene and its group serve the load further down.
    AddScene("A");
    AddGroup("GroupA", {"A"});
    menu->EnableMenuLayer();
    // Enabling the layer brings up the frame only; the menu itself stays closed until asked for.
    EXPECT_FALSE(menu->MenuEnabled());
    EXPECT_FALSE(menu->menuRootCanvas->IsEnabled());

    // A tap on the header's menu button, through the hit test.
    auto at = menu->menuButton->GetComponent<RectTransform>()->WorldRect().Center();
    // A queued tap needs two frames, one for the press and one for the release that makes it a
    // click.
    Eng().GetInput().QueueTap(at, 0);
    Frames(2);
    EXPECT_TRUE(menu->MenuEnabled());
    EXPECT_TRUE(menu->menuRootCanvas->IsEnabled());
    EXPECT_TRUE(menu->backgroundImage->IsEnabled());
    for (auto& p : menu->particles) EXPECT_TRUE(p->IsActiveSelf());
    menu->ToggleMenu();
    EXPECT_FALSE(menu->MenuEnabled());
    EXPECT_FALSE(menu->backgroundImage->IsEnabled());
    for (auto& p : menu->particles) EXPECT_FALSE(p->IsActiveSelf());

    // While a group loads, the frame takes no touches and the menu is closed.
    menu->SetMenuEnable(true);
    bool sawLoading = false;
    Loader().Loading.Add([&](const std::string&, const std::string&) { sawLoading = true; });
    Loader().Load("GroupA");
    // Stops as soon as Loading has been raised, so the checks that follow see the frame in the
    // middle of the load.
    ASSERT_TRUE(RunUntil([&] { return sawLoading; }, 10));
    EXPECT_FALSE(menu->graphicRaycaster->IsEnabled());
    EXPECT_FALSE(menu->MenuEnabled());
    // The same point opened the menu before; with the raycaster off the tap finds nothing.
    Eng().GetInput().QueueTap(at, 0);
    Frames(2);
    EXPECT_FALSE(menu->MenuEnabled());
    ASSERT_TRUE(SettleLoads());
    EXPECT_TRUE(menu->graphicRaycaster->IsEnabled());
}

// Every screen draws its own opaque ground over the whole screen on a
// canvas of its own; the frame still stands in front of it and takes the
// taps on its bars.
TEST_F(MenuFrameTest, AnOpaqueScreenLeavesTheFrameInFrontAndTappable)
{
    std::string error;
    auto renderer = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    ASSERT_NE(renderer, nullptr) << error;
    menu->EnableMenuLayer();
    const Color ground{0.1f, 0.8f, 0.2f, 1};  // no colour of the frame's
    // The last value is the highest order still below the frame's own; at an equal order the
    // sorting would no longer tell which stands in front.
    for (int order : {0, 10, MenuRoot::kMenuLayerSortingOrder - 1}) {
        SCOPED_TRACE(order);
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "ScreenCanvas", order);
        auto* image = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Ground")->Owner()->AddComponent<engine::ui::Image>();
        image->SetColor(ground);
        int screenTaps = 0;
        // The button covers the whole ground, so a tap the frame does not take is counted here.
        auto* screenButton = image->Owner()->AddComponent<engine::ui::Button>();
        screenButton->OnClick().Add([&] { ++screenTaps; });
        Frames(2);

        renderer->Draw();
        const auto picture = renderer->ReadPixels();
        auto colourAt = [&](RectTransform* r) {
            const auto c = r->WorldRect().Center();
            // World y grows upwards and picture rows run downwards, so the row is flipped: in a
            // picture 1920 high, y = 1800 is row 119.
            return picture.At(static_cast<int>(c.x), picture.height - 1 - static_cast<int>(c.y));
        };
        const auto middle = engine::ui::Screen::Size() * 0.5f;
        // The middle needs no flip, as the ground has one colour on both sides of it.
        const uint32_t groundPixel = picture.At(static_cast<int>(middle.x), static_cast<int>(middle.y));
        // The shift drops alpha from the low byte. The rest is the ground's colour in bytes: 0.1 ×
        // 255 rounds to 0x1a, 0.8 × 255 is 0xcc and 0.2 × 255 is 0x33.
        EXPECT_EQ(groundPixel >> 8, 0x1acc33u) << std::hex << groundPixel;  // the screen's ground in the middle
        EXPECT_NE(colourAt(menu->HeaderTransform()), groundPixel);
        EXPECT_NE(colourAt(menu->FooterTransform()), groundPixel);

        // A tap beside the bars reaches the screen, one on the header's menu button the frame.
        Eng().GetInput().QueueTap(middle, 0);
        Frames(2);
        EXPECT_EQ(screenTaps, 1);
        Eng().GetInput().QueueTap(menu->menuButton->GetComponent<RectTransform>()->WorldRect().Center(), 0);
        Frames(2);
        EXPECT_TRUE(menu->MenuEnabled());
        // The next order needs a closed menu and no older screen, or its picture and taps would
        // meet what this round left.
        menu->SetMenuEnable(false);
        engine::Destroy(canvas->Owner());
        Frames(1);
    }
}

/* ------------------------------------------------------------ content between header and footer */

class MenuContentTest : public MenuFrameTest {
protected:
    void SetUp() override
    {
        // The base resets the screen, so the phone's profile can only be applied after it. The
        // inherited TearDown resets the screen again.
        MenuFrameTest::SetUp();
        // The phone's screen as the app runs on it: the frame lays itself out again.
        engine::ui::Screen::Apply(engine::ui::DeviceProfiles::TallNotchHomeBar);
        Frames(2);
    }

    // A screen's content under its own canvas, laid out for the frame.
    RectTransform* ScreenContent(bool useHeader, bool useFooter)
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "ScreenCanvas");
        auto* scaler = canvas->Owner()->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetScreenMatchMode(engine::ui::CanvasScaler::ScreenMatchMode::Expand);
        auto* screen = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Screen");
        auto* content = engine::ui::CreateStretchedUiObject(*screen->Owner(), "Content");
        auto* area = screen->Owner()->AddComponent<SafeAreaContentRect>();
        // Both components sit on the screen object and act on its child, whose rectangle the tests
        // read.
        area->contentRectTransform = engine::Ref<RectTransform>(content);
        auto* layout = screen->Owner()->AddComponent<MenuContentLayout>();
        // The two flags are set before Adjust, which lays the content out by them.
        layout->useHeader = useHeader;
        layout->useFooter = useFooter;
        layout->Adjust();
        Frames(2);
        return content;
    }
};

TEST_F(MenuContentTest, ContentFitsBetweenTheFramesBarsOnTheScreen)
{
    // These two rectangles hide the fixture's header and footer pointers for the rest of the test.
    auto header = menu->HeaderTransform()->WorldRect();
    auto footer = menu->FooterTransform()->WorldRect();
    // The bars cover the notch and the home bar.
    EXPECT_NEAR(header.YMax(), 2532, 0.05f);
    // The header's lower edge has to lie below 2532 - 141 = 2391, so the bar reaches past the
    // notch and leaves room for its own content.
    EXPECT_LT(header.y, 2532 - 141);
    EXPECT_NEAR(footer.y, 0, 0.05f);
    EXPECT_GT(footer.YMax(), 102);

    auto both = ScreenContent(true, true)->WorldRect();
    EXPECT_NEAR(both.YMax(), header.y, 0.05f);
    EXPECT_NEAR(both.y, footer.YMax(), 0.05f);
    auto headerOnly = ScreenContent(true, false)->WorldRect();
    EXPECT_NEAR(headerOnly.YMax(), header.y, 0.05f);
    // With no footer asked for, the content runs down to the screen's edge and does not stop above
    // the home bar.
    EXPECT_NEAR(headerOnly.y, 0, 0.05f);
}

TEST_F(MenuContentTest, WithoutAHubTheContentTakesTheWholeScreen)
{
    auto* hub = &Hub();
    // The hub's address is kept so that it can be put back before the fixture is torn down.
    Common::SetInstance(nullptr);
    // Both bars are asked for, but without a hub there is no frame to measure them by, so nothing
    // is taken off.
    auto content = ScreenContent(true, true)->WorldRect();
    Common::SetInstance(hub);
    EXPECT_NEAR(content.y, 0, 0.05f);
    EXPECT_NEAR(content.YMax(), 2532, 0.05f);
}
