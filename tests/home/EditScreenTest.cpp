// The interior edit screen: its cells and their order, the type and hashtag
// filters, the new-item badges, the return and enter decisions, the save
// with its "room/setting" body, and the hashtag panel.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "home/HashTagGroup.h"
#include "home/Home.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorEditCells.h"
#include "home/InteriorUIController.h"
#include "home/InteriorWindows.h"
#include "home/RoomFixture.h"
#include "ui/MenuRoot.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

using engine::Vec3;

// A reply of "item/interiors/list": the owned records and all tag ids.
std::string ListReply(const std::vector<UserStockInteriorItemInfo::OwnedItem>& items, std::vector<int> tags)
{
    // Starting from an explicit array matters when no items are given: the list is then sent as
    // [], while a default-constructed json would dump as null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& i : items)
        list.push_back({{"mstItemId", i.mstItemId}, {"usrItemId", i.usrItemId}, {"roomNo", i.roomNo},
                        {"isAlready", i.isAlready}, {"tagIds", i.tagIds}});
    // The reply is dumped to text here and that text is put into the outer object as a string, so
    // the inner JSON arrives escaped. The hand-written replies further down have the same shape.
    nlohmann::json reply = {{"error", {{"code", 200}, {"message", ""}}}, {"param", {{"itemList", list}, {"allTagIds", tags}}}};
    return nlohmann::json{{"path", "item/interiors/list"}, {"kind", "reply"}, {"reply", reply.dump()}}.dump();
}

// Each test starts with a loaded and settled room and the menu root shown. Refresh then feeds the
// screen a list of owned items, and Shown, Cell and Badge read back what the screen made of it.
class EditScreenTest : public tn_test::RoomTest {
protected:
    // The content tables and the player's network are set up before the room is loaded. The checks
    // here use EXPECT, since a fatal ASSERT returns from its function and cannot be used in a
    // constructor.
    EditScreenTest()
    {
        tn_test::LoadContentTables();
        Hub().SetNetwork(NewPlayer());
        LoadRoom(2);
        EXPECT_TRUE(SettleRoom());
        UI().PlaceMenuRoot()->SetActive(true);  // as edit mode shows it
    }
    // Builds or refreshes the list from a reply of the items given.
    void Refresh(const std::vector<UserStockInteriorItemInfo::OwnedItem>& items, std::vector<int> tags = {})
    {
        // The reply has to be in place before the list is requested on the next line. A call with
        // the same ids later in a test goes through the same path and so refreshes the existing
        // cells.
        server.Fault(ListReply(items, std::move(tags)));
        auto made = UI().CreateUserStockItemsUI();
        // The list is built over several frames, so the test steps until it is done and then
        // checks the result separately. A failed ASSERT leaves only this helper; the calling test
        // goes on.
        ASSERT_TRUE(RunUntil([&] { return made.IsDone(); }, 600));
        ASSERT_TRUE(made.Result());
    }
    // The ids of the shown cells in display order (0 for a default paper).
    std::vector<std::uint32_t> Shown()
    {
        // The order comes from the content's children, so this checks the layout order and not the
        // order of Cells(). Children without a cell component and inactive ones are skipped, which
        // is how a filter becomes visible to the tests.
        std::vector<std::uint32_t> ids;
        auto* content = UI().interiorItemScrollRect->Content()->Owner();
        for (auto& child : content->Children())
            if (auto* cell = child->GetComponent<InteriorItemContentMenuItem>(); cell && child->IsActiveSelf())
                ids.push_back(cell->ItemData.Id());
        return ids;
    }
    // Finds a cell whether it is shown or filtered out, and gives nullptr if there is none. The
    // default papers share id 0, so looking up 0 would give just the first of them.
    InteriorItemContentMenuItem* Cell(std::uint32_t id)
    {
        for (auto* c : UI().Cells())
            if (c->ItemData.Id() == id) return c;
        return nullptr;
    }
    // A text that is not there reads as "", so a comparison fails with a message instead of
    // following a null reference.
    static std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->GetText() : ""; }
    // Tells whether the tab at that index shows its mark. A tab of a type without a notice icon
    // counts as unmarked.
    static bool Badge(TabButtonGroup* group, size_t i)
    {
        auto* tab = dynamic_cast<TabButtonWithNoticeIcon*>(group->TabButtons()[i].Get());
        return tab && tab->NoticeIcon()->IsEnabled();
    }
    // The window of the edit screen that is open now, if any.
    template <typename W>
    bool Opens(engine::Ref<W> window)
    {
        // Waiting for the touch block to reach zero as well as for the window to open means the
        // window's buttons can be pressed right after this returns. A null window just runs out
        // the 120 steps and gives false.
        return RunUntil([&] { return window && !window->IsClosed() && Hub().TouchBlockCount() == 0; }, 120);
    }
};

}  // namespace

TEST_F(EditScreenTest, CellsShowTheirCountsCostAndTheDefaultPapers)
{
    // Three records with the same mstItemId and different usrItemIds share one cell, which is why
    // the count below is 3 and not three cells of 1.
    Refresh({{1001, 1, 0, true, {}}, {1001, 2, 0, true, {}}, {1001, 3, 0, true, {}}, {4001, 4, -1, false, {}}});
    auto* table = Cell(1001);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TextOf(table->numText), "3");  // three owned, none placed yet in this room
    EXPECT_EQ(TextOf(table->maxNumText), "3");
    EXPECT_EQ(TextOf(table->costText), "10");
    // Each of the three pieces is placed by its own usrItemId. The cell is then initialized again
    // for 1001, leaving 3 - 3 = 0 to place, and a cell with nothing left cannot be pressed.
    for (int usr : {1, 2, 3}) Stock().PlaceItem({1001, usr, 0, 0, 0, 0});
    UI().InitializeUserStockItems(1001);
    EXPECT_EQ(TextOf(table->numText), "0");
    EXPECT_FALSE(table->ActionButton()->Interactable());

    // The three default papers exist once, each in its remove form.
    int defaults = 0;
    // Default papers are recognised by id 0, and they have no count: the remove text takes its
    // place, the cost is 0 and the thumbnail is the remove icon.
    for (auto* c : UI().Cells())
        if (c->ItemData.Id() == 0) {
            ++defaults;
            EXPECT_TRUE(c->removeText->IsActiveSelf());
            EXPECT_FALSE(c->numRoot->IsActiveSelf());
            EXPECT_EQ(TextOf(c->costText), "0");
            EXPECT_EQ(c->ItemData.Asset, "ThumbnailInteriorItem/icon_remove");
        }
    EXPECT_EQ(defaults, 3);
    // A second entry refreshes the cells and adds only new kinds.
    Refresh({{1001, 1, 0, true, {}}, {4001, 4, -1, false, {}}, {1002, 9, -1, false, {}}});
    // The first list made 1001, 4001 and the three defaults, five cells. The second brings one new
    // kind, 1002, so there are six; the defaults are not made again.
    EXPECT_EQ(UI().Cells().size(), 6u);
    EXPECT_NE(Cell(1002), nullptr);

    // The area tabs and the cost display.
    EXPECT_EQ(TextOf(dynamic_cast<AreaTabButton*>(UI().AreaTabButtonGroup()->TabButtons()[1].Get())->text), "ルーム2");
    auto* cost = UI().costUI.Get();
    // The limit itself is still allowed: 120 of 120 keeps the default colour, and 121 of 120 is
    // the first value to change it.
    cost->SetCost(120, 120);
    EXPECT_EQ(cost->currentCost->GetColor(), cost->defaultColor);
    cost->SetCost(121, 120);
    EXPECT_EQ(cost->currentCost->GetColor(), cost->overColor);
}

TEST_F(EditScreenTest, FiltersByTypeAndByHashtagsAndTheListOrder)
{
    // The fourth value of a record is isAlready, so 1002 is the one new item here. The last value
    // holds its tags, which the hashtag cases below search.
    Refresh({{1001, 1, -1, true, {1}}, {1002, 2, -1, false, {2}}, {1003, 3, -1, true, {2, 5}},
             {8001, 4, -1, true, {1}}, {2001, 5, -1, true, {3}}},
            {1, 2, 3, 5});
    // The floor group: new items first, then by id; the default floor paper only on its own sub-tab.
    EXPECT_EQ(Shown(), (std::vector<std::uint32_t>{1002, 1001, 1003, 8001}));
    // On the sub-tab for floor papers alone, the default paper (0) joins the list and stands
    // before the owned 8001.
    UI().FilterInteriorType({InteriorType::FloorPaper});
    EXPECT_EQ(Shown(), (std::vector<std::uint32_t>{0, 8001}));
    // With two types asked for at once the default wall paper stays out, just as the default floor
    // paper does in the whole floor group.
    UI().FilterInteriorType({InteriorType::Wall, InteriorType::WallPaper});
    EXPECT_EQ(Shown(), (std::vector<std::uint32_t>{2001}));

    // One search: the selected tags, whether an item must carry all of them (andSearch) or one is
    // enough, and the ids expected to remain.
    struct Case {
        std::vector<int> tags;
        bool andSearch;
        std::vector<std::uint32_t> shown;
    };
    // Item 1003 carries tags 2 and 5 while 1002 carries only 2, so {2, 5} gives 1003 alone with
    // the AND search and both without it. The last row finds tag 1 on floor items and tag 3 on the
    // wall item 2001, so a hashtag search is not bound to one type group.
    const Case cases[] = {
        {{}, true, {}},  {{}, false, {}},  // nothing selected: nothing shown
        {{2}, true, {1002, 1003}},  {{2, 5}, true, {1003}},  {{2, 5}, false, {1002, 1003}},
        {{1, 3}, false, {1001, 8001, 2001}},
    };
    for (const Case& c : cases) {
        UI().FilterInteriorHashTagIds(c.tags, c.andSearch);
        auto shown = Shown();
        // Both sides are sorted because these cases check which cells are shown, not their order;
        // the order was checked above.
        std::sort(shown.begin(), shown.end());
        auto expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.tags.size() << " " << c.andSearch;
    }
}

TEST_F(EditScreenTest, ANewKindMarksItsCellAndTabsUntilItIsUsed)
{
    // 3001 has isAlready false and is the new kind; 1001 is already known and serves as the
    // unmarked counterpart.
    Refresh({{1001, 1, -1, true, {}}, {3001, 2, -1, false, {}}});
    auto* main = UI().mainTabButtonGroup.Get();
    auto* floor = UI().subTypeGroups[0].Get();
    EXPECT_TRUE(Cell(3001)->IsNoticeIconEnabled());
    EXPECT_FALSE(Cell(1001)->IsNoticeIconEnabled());
    EXPECT_TRUE(Badge(floor, 2));  // the rug sub-tab
    EXPECT_FALSE(Badge(floor, 1));
    // The mark of one cell travels upwards: from the cell to its sub-tab, to tab 0 of the floor
    // group and to the first main tab. The sub-tab next to it and the second main tab stay clear.
    EXPECT_TRUE(Badge(floor, 0));
    EXPECT_TRUE(Badge(main, 0));
    EXPECT_FALSE(Badge(main, 1));
    // Placing it uses it: every mark goes.
    Stock().PlaceItem({3001, 2, 0, 0, 0, 0});
    // No refresh is made between placing the item and these checks, so the placement itself has to
    // clear the cell and all three tab marks.
    EXPECT_FALSE(Cell(3001)->IsNoticeIconEnabled());
    EXPECT_FALSE(Badge(floor, 2));
    EXPECT_FALSE(Badge(floor, 0));
    EXPECT_FALSE(Badge(main, 0));
}

// Enter compares the total cost with the limit first, then looks for overlapping items, and offers
// to save if neither applies. The layout costs 30 in every case; only the limit and the position
// of one table change.
TEST_F(EditScreenTest, EnterOpensTheWindowTheLayoutCalls)
{
    Refresh({{1001, 1, -1, false, {}}, {1002, 2, -1, false, {}}});
    auto* a = Place(1001, 1, {-8, 0, 4});
    Place(1002, 2, {8, 0, 4});  // costs 10 + 20
    struct Case {
        int limit;
        bool overlap;
        const char* window;
    };
    // With a total of 30, a limit of 29 opens the cost window even if items overlap as well, so
    // cost goes first. At exactly 30 the cost is accepted, and the overlap or the save decides.
    const Case cases[] = {{29, false, "CostOverWindow"}, {29, true, "CostOverWindow"}, {30, true, "InteriorErrorWindow"},
                          {30, false, "EditCompleteWindow"}, {31, false, "EditCompleteWindow"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + std::to_string(c.limit));
        InteriorCreator::SetCost(c.limit);
        // The other item stands at x 8. At x 7 the table is one unit from it and they overlap; at
        // x -8 they are 16 apart.
        a->SetPosition(c.overlap ? Vec3{7, 0, 4} : Vec3{-8, 0, 4}, 0);
        Frames(2);
        UI().OnEnterButton();
        auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
        // An open window is judged only once touches are no longer blocked, so the press on its
        // button further down is not swallowed.
        ASSERT_TRUE(RunUntil([&] { return stack.PeekContent() && Hub().TouchBlockCount() == 0; }, 120));
        EXPECT_EQ(stack.PeekContent()->Owner()->Name(), c.window);
        if (std::string(c.window) == "CostOverWindow") {
            // The window shows the cost of the current layout, 30, and not the limit of 29 that it
            // exceeds.
            EXPECT_EQ(UI().costOverWindow->CostUI()->currentCost->GetText(), "30");
        }
        auto* window = dynamic_cast<InteriorWindow*>(stack.PeekContent());
        window->Buttons().front()->ButtonUI()->Click();  // "OK", "キャンセル"
        // The stack has to be empty before the next case. Otherwise the next wait would end at
        // once on the window of this case.
        ASSERT_TRUE(RunUntil([&] { return !stack.PeekContent() && Hub().TouchBlockCount() == 0; }, 120));
    }
}

TEST_F(EditScreenTest, SaveSendsThePlacementAndGoesHomeWithTheFanRankUp)
{
    Refresh({{1001, 1, -1, false, {}}, {4001, 2, -1, false, {}}});
    // 5.5 and 2.25 are exact in binary floating point, so the request body below can be compared
    // as text without rounding digits.
    auto* table = Place(1001, 1, {5.5f, 0, 2.25f});
    std::uint32_t old = 0;
    // The paper goes to room 1 while the table stands in room 0, so the body has to carry a room
    // number for each item.
    ASSERT_TRUE(Creator().ReplaceWallPaper(InteriorCreator::PlacedItem{4001, 2, 1, 0, 0, 0}, 1, old));
    (void)table;
    server.Clear();
    // The reply feeds both results checked below: curFollower becomes the player's follower count,
    // and isFanrankUp becomes the flag in the argument for the home scene.
    server.Fault(R"({"path":"room/setting","kind":"reply","reply":"{\"error\":{\"code\":200,\"message\":\"\"},\"param\":{\"curFollower\":120,\"isFanrankUp\":true,\"newStoryId\":0,\"newLiveId\":0}}"})");
    UI().OnEnterButton();
    ASSERT_TRUE(Opens(UI().editCompleteWindow));
    UI().editCompleteWindow->Buttons()[1]->ButtonUI()->Click();  // "保存する"
    // The argument is read as soon as it appears, before the change of scene is waited for,
    // because the home screen takes it away when it starts.
    ASSERT_TRUE(RunUntil([&] { return Hub().SceneArgumentAs<Home::SceneArgument>() != nullptr; }, 600));
    EXPECT_TRUE(Hub().SceneArgumentAs<Home::SceneArgument>()->fanRankUp);
    EXPECT_EQ(Data().Info.followers, 120);
    auto calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().path, "room/setting");
    // The body is compared character by character, so the order of the keys and the form of the
    // numbers count too: a zero has to be written 0.0. The wall paper has no position of its own
    // and sends zeros.
    EXPECT_EQ(calls.back().body,
              R"({"itemList":[{"usrItemId":1,"roomNo":0,"pos":{"x":5.5,"y":0.0,"z":2.25}},)"
              R"({"usrItemId":2,"roomNo":1,"pos":{"x":0.0,"y":0.0,"z":0.0}}]})");
    // The scene may still be loading or may already be there when this is first asked; either one
    // counts.
    EXPECT_TRUE(RunUntil([&] { return Loader().LoadingName() == "Home" || Loader().CurrentGroupName() == "Home"; }, 600));
}

TEST_F(EditScreenTest, AFailedSaveGoesToTheTitleAndAnEmptyRoomSendsNothing)
{
    Refresh({{1001, 1, -1, false, {}}});
    Place(1001, 1, {0, 0, 4});
    // The request is answered with a bare code 503 instead of a reply, so nothing of a home visit
    // may follow: the game loads "Logo" and no home argument is left behind.
    server.Fault(R"({"path":"room/setting","kind":"code","code":503,"message":"x"})");
    UI().OnEnterButton();
    ASSERT_TRUE(Opens(UI().editCompleteWindow));
    UI().editCompleteWindow->Buttons()[1]->ButtonUI()->Click();
    EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 1200));
    EXPECT_EQ(Hub().SceneArgumentAs<Home::SceneArgument>(), nullptr);
}

TEST_F(EditScreenTest, AnEmptyInventorySavesWithoutARequest)
{
    // The stock is replaced by an empty one, so there is no item to put in the request. The player
    // still gets the usual save window and still arrives at home.
    InteriorCreator::SetResponseUserInteriorItems(std::make_shared<UserStockInteriorItemInfo>());
    server.Clear();
    UI().OnEnterButton();
    ASSERT_TRUE(Opens(UI().editCompleteWindow));
    UI().editCompleteWindow->Buttons()[1]->ButtonUI()->Click();
    EXPECT_TRUE(RunUntil([&] { return Loader().LoadingName() == "Home" || Loader().CurrentGroupName() == "Home"; }, 600));
    // Other requests may be made on the way home; the one that must not appear is "room/setting".
    for (const auto& path : CallPaths()) EXPECT_NE(path, "room/setting");
}

TEST_F(EditScreenTest, ReturnAsksAccordingToTheChangesAndYesRestoresTheSnapshot)
{
    Refresh({{1001, 1, -1, false, {}}});
    auto* table = Place(1001, 1, {-8, 0, 4});
    // The snapshot holds the table at x -8. Leaving is judged against it, and it is what "yes"
    // brings back at the end.
    Creator().SaveBeforeEditing();
    UI().OnReturnButton();
    ASSERT_TRUE(Opens(UI().cancelReturnWindow));
    EXPECT_EQ(UI().cancelReturnWindow->Description(), "ハウスに戻りますか？");
    UI().cancelReturnWindow->Buttons()[0]->ButtonUI()->Click();  // "いいえ": nothing happens
    ASSERT_TRUE(RunUntil([&] { return UI().cancelReturnWindow->IsClosed() && Hub().TouchBlockCount() == 0; }, 120));
    // An empty loading name shows that no change of scene was started by the refusal.
    EXPECT_EQ(Loader().LoadingName(), "");

    // The move is made on an item that is still being edited, so the return button has to commit
    // it before the comparison with the snapshot can notice the change from -8 to -4.
    Creator().SelectEditingItem(table);
    table->SetPosition({-4, 0, 4}, 0);
    UI().OnReturnButton();  // commits the edited item first
    ASSERT_TRUE(Opens(UI().cancelReturnWindow));
    EXPECT_EQ(UI().cancelReturnWindow->Title(), "インテリア設定");
    EXPECT_EQ(UI().cancelReturnWindow->Description(), "決定せずに戻ると\n家具レイアウトが保存されません。\nよろしいですか？");
    UI().cancelReturnWindow->Buttons()[1]->ButtonUI()->Click();  // "はい"
    ASSERT_TRUE(RunUntil([&] { return Loader().LoadingName() == "Home" || Loader().CurrentGroupName() == "Home"; }, 600));
    // The stock has x -8 again and not the committed -4. Using at(0) makes an empty list fail the
    // test with an exception.
    EXPECT_EQ(Stock().GetPlaceItemList().at(0).posX, -8);
}

TEST_F(EditScreenTest, HashtagPanelChipsSwitchAndLayout)
{
    Refresh({{1001, 1, -1, true, {1}}, {1002, 2, -1, true, {2}}}, {1, 2});
    auto& tags = *UI().hashTagGroup;
    UI().mainTabButtonGroup->ChangeTab(3, false, true);  // the search tab
    auto* a = tags.FindToggle(1);
    auto* b = tags.FindToggle(2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->TagText()->GetText(), "#ナチュラル");
    // Switching a toggle on from code takes the same path as a tap: the tag joins the enabled ids
    // and gets its chip.
    a->Toggle()->SetIsOn(true);
    b->Toggle()->SetIsOn(true);
    EXPECT_EQ(tags.GetEnableHashTagIds(), (std::vector<int>{1, 2}));  // in the order the toggles were made
    auto* chips = tags.FindChip(2)->Owner()->Parent();
    EXPECT_EQ(chips->Child(0), tags.FindChip(2)->Owner());  // the newest selection first
    // A tap on a chip deselects its tag and filters again.
    tags.FindChip(2)->disableButton->Click();
    // The chip is the other end of the same selection: its button switches the toggle off. The
    // chip is hidden and not removed, so FindChip still gives it afterwards.
    EXPECT_FALSE(b->Toggle()->IsOn());
    EXPECT_FALSE(tags.FindChip(2)->Owner()->IsActiveSelf());
    // Entering again adds only the new tag.
    Refresh({{1001, 1, -1, true, {1}}, {1003, 3, -1, true, {2, 5}}}, {1, 2, 5});
    EXPECT_NE(tags.FindToggle(5), nullptr);
    // The selection of tag 1 survives the second list. Tag 2 was deselected by its chip and does
    // not come back.
    EXPECT_EQ(tags.GetEnableHashTagIds(), std::vector<int>{1});
    // The AND switch moves its handle to +x and back to -x.
    auto* handle = tags.andToggleHandleImage->GetRectTransform();
    // The absolute value gives the distance from the middle whichever side the handle starts on,
    // so both positions can be checked against one number.
    float x = std::abs(handle->AnchoredPosition().x);
    tags.andSearchToggle->SetIsOn(true);
    EXPECT_EQ(handle->AnchoredPosition().x, x);
    tags.andSearchToggle->SetIsOn(false);
    EXPECT_EQ(handle->AnchoredPosition().x, -x);
}

// Show works as a switch: from rest or during the closing it plays "Enter", and on a panel that is
// opening it plays "Exit". Hide closes an open panel and leaves one at rest alone.
TEST_F(EditScreenTest, ThePanelOpensFromRestOrWhileClosingAndClosesWhileOpen)
{
    auto& tags = *UI().hashTagGroup;
    auto* animator = tags.animator.Get();
    struct Case {
        const char* state;
        bool open;
        const char* after;
    };
    const Case cases[] = {{"Reset", true, "Enter"}, {"Exit", true, "Enter"}, {"Enter", true, "Exit"},
                          {"Loop", false, "Exit"},  {"Reset", false, "Reset"}};
    for (const Case& c : cases) {
        // The state is set directly, so a case does not depend on the one before it. No frame
        // passes before the result is read, so the change has to happen within the call.
        animator->Play(c.state);
        c.open ? tags.Show() : tags.Hide();
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(c.after)) << c.state << " " << c.open;
    }
}

TEST_F(EditScreenTest, TogglesAreLaidOutInRowsFromTheTop)
{
    Refresh({{1001, 1, -1, true, {1}}}, {1, 2, 3, 4, 5});
    auto& tags = *UI().hashTagGroup;
    auto* root = tags.toggleButtonRoot.Get();
    // The width of 600 decides where rows break. The height of 100 is only a starting value, since
    // the layout sets its own at the end.
    root->SetSizeDelta({600, 100});
    tags.padding = {20, 20, 10, 30};
    tags.spacing = {16, 12};
    // With 20 of padding on each side a row ends at 580. The second toggle starts at 20 + 250 + 16
    // = 286 and ends at 536; a third would start at 552 and end at 802, so it wraps. Each new row
    // lies 72 + 12 = 84 lower: -10, -94, -178, -262.
    std::vector<float> widths = {250, 250, 250, 700, 100};
    for (int id = 1; id <= 5; ++id) tags.FindToggle(id)->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({widths[id - 1], 72});
    auto layout = tags.UpdateUI();
    // The layout finishes over later frames, so the positions may be read only once it is done.
    ASSERT_TRUE(RunUntil([&] { return layout.IsDone(); }, 30));
    auto at = [&](int id) { return tags.FindToggle(id)->GetComponent<engine::ui::RectTransform>()->AnchoredPosition(); };
    EXPECT_EQ(at(1), (engine::Vec2{20, -10}));
    EXPECT_EQ(at(2), (engine::Vec2{286, -10}));
    EXPECT_EQ(at(3), (engine::Vec2{20, -94}));    // no room left in the first row
    EXPECT_EQ(at(4), (engine::Vec2{20, -178}));   // wider than a row: alone on the next
    EXPECT_EQ(at(5), (engine::Vec2{20, -262}));
    EXPECT_EQ(root->Size().y, 262 + 72 + 30);     // the rows and the bottom padding
}

TEST_F(EditScreenTest, TheErrorWindowsPlayTheErrorSound)
{
    auto* audio = Hub().AudioManager();
    auto error = Hub().WindowSounds()->errorWindowSe.clip;
    // Without this check a missing clip would compare equal to a source that has no clip, and the
    // test would pass without a sound.
    ASSERT_NE(error, nullptr);
    UI().interiorErrorWindow->PlayOpenWindowSe();
    bool played = false;
    auto sources = audio->GetAudioSourceArray(AudioManager::AudioSourceName_SeMenu);
    ASSERT_TRUE(sources);
    // The sound may land on whichever source was free, so one match among all the menu sources is
    // enough.
    for (auto* source : *sources) played = played || source->Clip() == error;
    EXPECT_TRUE(played);
}
