// The home road against tn-devserver, from the title as a known player: the
// login, the home screen with its pop-up chain, the interior edit with an
// item placed from the stock list, dragged by touch and saved, and the way
// back home with the fan-rank-up window when the server says so; and an edit
// left by "return" that sends nothing.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>


#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/TutorialWindow.h"
#include "frame/title/Title.h"
#include "home/Home.h"
#include "home/HomeUIController.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorEditCells.h"
#include "home/InteriorUIController.h"
#include "home/InteriorWindows.h"
#include "home/RoomFixture.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"
#include "savedata/LoginData.h"
#include "server/RegistFlow.h"
#include "support/game/Screenshots.h"
#include "ui/MenuRoot.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using TN::Data::TutorialStepType;

constexpr int kTable = 1001;  // the floor item every new player owns

class HomeRoadTest : public tn_test::RoomTest {
protected:
    HomeRoadTest()
    {
        engine::ui::Screen::SetSize(1080, 1920);
        // A player who has seen the introduction and read the stories so far,
        // with the starter table in the stock; the title finds the saved identity.
        auto player = NewPlayer();
        auto step = static_cast<TutorialStepType>(static_cast<int>(TutorialStepType::IntroductionAdv));
        EXPECT_TRUE(Await(player->TutorialUpdateRequestAsync({step})));
        EXPECT_TRUE(Await(player->StoryDoneRequestAsync(1, 0)));
        EXPECT_TRUE(Await(player->StoryDoneRequestAsync(2, 0)));
        RegistFlow::SaveLoginData(TN::Data::LoginSaveData(player->loginData));
        Hub().SetNetwork(nullptr);
        server.Clear();
    }
    ~HomeRoadTest() override { engine::ui::Screen::Reset(); }

    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }

    // The title, its performance skipped, and a tap on the start button; the
    // download confirmation is answered "yes" when there is anything to fetch.
    void StartFromTheTitle()
    {
        Common::LoadScene("Title", false, false);
        ASSERT_TRUE(RunUntil([&] { return Find<Title>() && Loader().CurrentGroupName() == "Title"; }, 600));
        auto* title = Find<Title>();
        ASSERT_TRUE(RunUntil([&] { return title->homeButton->Owner()->IsActiveSelf(); }, 2400));
        title->homeButton->Click();
        ASSERT_TRUE(RunUntil([&] {
            if (auto* download = Find<DownloadScene>())
                if (auto* dialog = download->downloadConfirmDialog.Get(); dialog && !dialog->IsClosed())
                    for (auto& button : dialog->Buttons())
                        if (button->Result() == CommonYesNoDialogResult::Yes) button->ButtonUI()->Click();
            return Loader().CurrentGroupName() == "Home";
        }, 6000));
    }

    // Steps until the home screen's start is over, answering each window of
    // the chain; their names in order.
    std::vector<std::string> HomeChain()
    {
        return WindowsUntil([&] { return Find<Home>() && Find<Home>()->IsStartSequenceDone(); });
    }
    // Steps until `done` holds with no window left, answering each window
    // with its first button once it rests on the stack; their names in order.
    template <typename Done>
    std::vector<std::string> WindowsUntil(Done done)
    {
        std::vector<std::string> shown;
        DialogBase* answered = nullptr;
        RunUntil([&] {
            auto* top = Stack().PeekContent();
            if (top && top != answered && Hub().TouchBlockCount() == 0) {
                shown.push_back(top->Owner()->Name());
                answered = top;
                PressFirst(top);
            }
            if (!top) answered = nullptr;
            return done() && !top && Hub().TouchBlockCount() == 0;
        }, 4000);
        return shown;
    }
    // A tutorial is paged to its end and closed; any other window gets its first button.
    static void PressFirst(DialogBase* window)
    {
        if (auto* tutorial = dynamic_cast<TutorialWindow*>(window)) {
            auto* pages = tutorial->Pages();
            while (pages && pages->PageNum() < pages->NumberOfPages()) tutorial->nextButton->Click();
            tutorial->closeButton->Click();
            return;
        }
        for (auto* o : window->Owner()->GetComponentsInChildren<engine::ui::Button>())
            if (o->IsInteractable()) {
                o->Click();
                return;
            }
    }

    // The home screen's way into the edit mode, then its tutorial answered.
    void EnterEdit(std::vector<std::string> windows)
    {
        auto* button = ButtonNamed("InteriorButton");
        ASSERT_NE(button, nullptr);
        button->Click();
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Interior"; }, 1200));
        auto chain = WindowsUntil([&] {
            return Camera().CurrentCameraMode() == InteriorCameraController::CameraMode::Edit && !Camera().IsCameraMoving();
        });
        EXPECT_EQ(chain, windows);
    }

    // The button of that name on a loaded screen.
    engine::ui::Button* ButtonNamed(std::string_view name)
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            for (auto& root : scene->Roots())
                if (auto* found = root->FindDeep(name))
                    if (auto* button = found->GetComponent<engine::ui::Button>()) return button;
        return nullptr;
    }
    InteriorItemContentMenuItem* Cell(std::uint32_t id)
    {
        for (auto* c : UI().Cells())
            if (c->ItemData.Id() == id) return c;
        return nullptr;
    }
    Vec2 ScreenOf(Vec3 world)
    {
        Vec3 s = Camera().CurrentCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Taps the edit screen's button, answers its window with the button of
    // that index, and waits for the home screen.
    void LeaveEdit(const char* buttonName, engine::Ref<InteriorWindow> window, size_t answer)
    {
        ButtonNamed(buttonName)->Click();
        ASSERT_TRUE(RunUntil([&] { return window && !window->IsClosed() && Hub().TouchBlockCount() == 0; }, 600));
        window->Buttons()[answer]->ButtonUI()->Click();
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home"; }, 1200));
    }
    // The road leaves a picture of each screen in build/<preset>/test-output/home.
    void Shot(const std::string& name) { shots_.Shot(name); }
    tn_test::Screenshots shots_{std::filesystem::path(TN_BINARY_DIR) / "test-output" / "home"};
    nlohmann::json Interiors() { return nlohmann::json::parse(server.State()).at(0)["interiors"]; }
};

}  // namespace

TEST_F(HomeRoadTest, TitleHomeEditMoveSaveAndHomeWithTheFanRankUp)
{
    StartFromTheTitle();
    // The first home visit: only the home tutorial is still to be seen.
    EXPECT_EQ(HomeChain(), (std::vector<std::string>{"TutorialWindow"}));
    EXPECT_TRUE(TN::Data::HasFlag(Data().StateInfo.TutorialStep, TutorialStepType::Home));
    // The login's banners show their pictures: the shipped ones outlive the asset download.
    auto* banners = Find<HomeBannerUIController>();
    ASSERT_EQ(banners->BannerImages().size(), 2u);
    for (const auto& image : banners->BannerImages()) {
        auto sprite = image->GetSprite();
        EXPECT_TRUE(sprite && sprite->Pixels());
    }
    Shot("Home");

    EnterEdit({"TutorialWindow"});
    // The starter table from the stock list stands at the middle of the view;
    // a finger drags it to the right, and the tick commits it.
    auto* cell = Cell(kTable);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->numText->GetText(), "1");
    cell->ActionButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return InteriorCreator::EditingItem() != nullptr && !Camera().IsCameraMoving(); }, 600));
    auto* table = InteriorCreator::EditingItem();
    Vec3 start = table->Owner()->GetTransform().localPosition;
    auto& input = Eng().GetInput();
    input.QueueTouchDown(0, ScreenOf(start + Vec3{0, 0.7f, 0}));
    Frames(2);
    ASSERT_EQ(Camera().DraggingFingerId(), 0);
    input.QueueTouchMove(0, ScreenOf(start + Vec3{3, 0, 0}));
    Frames(2);
    input.QueueTouchUp(0, ScreenOf(start + Vec3{3, 0, 0}));
    Frames(2);
    Vec3 moved = table->Owner()->GetTransform().localPosition;
    EXPECT_GT(moved.x, start.x + 1);
    Shot("InteriorMoving");
    UI().commitButton->Click();
    ASSERT_TRUE(RunUntil([&] { return InteriorCreator::EditingItem() == nullptr && Hub().TouchBlockCount() == 0; }, 600));
    EXPECT_EQ(cell->numText->GetText(), "0");
    Shot("Interior");

    // Saved: the server keeps the place, and the home screen has nothing to say.
    server.Clear();
    LeaveEdit("EnterButton", UI().editCompleteWindow, 1);  // "保存する"
    ASSERT_FALSE(CallPaths().empty());
    EXPECT_EQ(CallPaths().front(), "room/setting");
    auto stored = Interiors().at(0);  // usrItemId, mstItemId, roomNo, x, y, z
    EXPECT_EQ(stored[1], kTable);
    EXPECT_EQ(stored[2], 0);
    EXPECT_FLOAT_EQ(stored[3].get<float>(), moved.x);
    EXPECT_FLOAT_EQ(stored[5].get<float>(), moved.z);
    EXPECT_TRUE(HomeChain().empty());
    ASSERT_EQ(Stock().GetPlaceItemList().size(), 1u);
    EXPECT_FLOAT_EQ(Stock().GetPlaceItemList()[0].posX, moved.x);

    // Once more, with a reply that says the fan rank went up.
    EnterEdit({});
    server.Fault(R"({"path":"room/setting","kind":"reply","reply":"{\"error\":{\"code\":200,\"message\":\"\"},)"
                 R"(\"param\":{\"curFollower\":30,\"isFanrankUp\":true,\"newStoryId\":0,\"newLiveId\":0}}"})");
    LeaveEdit("EnterButton", UI().editCompleteWindow, 1);
    EXPECT_EQ(HomeChain(), (std::vector<std::string>{"FanrankUpDialog"}));
    Shot("HomeAfterTheSave");
}

TEST_F(HomeRoadTest, AnEditLeftByReturnSendsNothingAndKeepsTheRoom)
{
    StartFromTheTitle();
    HomeChain();
    EnterEdit({"TutorialWindow"});
    Cell(kTable)->ActionButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return InteriorCreator::EditingItem() != nullptr && Hub().TouchBlockCount() == 0; }, 600));
    server.Clear();
    LeaveEdit("ReturnButton", UI().cancelReturnWindow, 1);  // "はい"
    EXPECT_TRUE(HomeChain().empty());
    for (const auto& path : CallPaths()) EXPECT_NE(path, "room/setting");
    EXPECT_EQ(Interiors().at(0)[2], -1);  // the table is still in the stock
    EXPECT_TRUE(Stock().GetPlaceItemList().empty());
}
