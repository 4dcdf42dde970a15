/*
 * Exercises a list cell against a real asset catalog: its remaining count drives a button and a
 * label, its thumbnail arrives by key, and its destruction clears the button's listeners. The
 * fixture builds the cell by hand under a root canvas and wires its image, button and text, and
 * the tests then work through cell_. The asset store is shared by the whole process, so the
 * fixture resets it before adding its folder and catalog and again at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "support/EngineFixture.h"
#include "ui/ContentMenuItemBase.h"
#include "ui/assets/InteriorAssetLoader.h"

using engine::assets::AssetStore;

namespace {

class ContentMenuItemTest : public tn_test::EngineTest {
protected:
    ContentMenuItemTest()
    {
        // The placeholder bundles the build makes: "Remote/Banner" is a PNG.
        std::string folder = TN_BINARY_DIR "/content/assets/Android";
        std::stringstream text;
        text << std::ifstream(folder + "/catalog_1.0.json").rdbuf();
        AssetStore::Shared().Reset();
        AssetStore::Shared().SetContentFolder(folder);
        auto catalog = engine::assets::Catalog::Parse(text.str(), "");
        EXPECT_TRUE(catalog);
        // ASSERT_TRUE returns from its function and so cannot stand in a constructor; after a
        // failed parse the setup goes on without a catalog.
        if (catalog) AssetStore::Shared().AddCatalog(std::move(*catalog));

        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "List", 0);
        auto* cellObject = engine::ui::CreateUiObject(*canvas->Owner(), "Cell")->Owner();
        cell_ = cellObject->AddComponent<ContentMenuItemBase>();
        cell_->thumbnailImage = engine::Ref<engine::ui::Image>(engine::ui::CreateImage(*cellObject, "Thumb"));
        cell_->actionButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*cellObject, "Action"));
        cell_->numText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(*cellObject, "Num"));
    }
    ~ContentMenuItemTest() override
    {
        InteriorAssetLoader::Clear();
        AssetStore::Shared().Reset();
    }
    ContentMenuItemBase* cell_;
};

}  // namespace

TEST_F(ContentMenuItemTest, RemainingCountDrivesTheButtonAndTheLabel)
{
    // The cases run in order on one cell. A count of -1 hides the label, and the "0" expected
    // there may just as well be left from the case before.
    struct Case {
        int num;
        bool interactable, shown;
        const char* text;
    } cases[] = {{3, true, true, "3"}, {0, false, true, "0"}, {-1, false, false, "0"}};
    for (auto c : cases) {
        cell_->SetRemainItemNum(c.num);
        EXPECT_EQ(cell_->ActionButton()->IsInteractable(), c.interactable) << c.num;
        EXPECT_EQ(cell_->numText->Owner()->IsActiveSelf(), c.shown) << c.num;
        EXPECT_EQ(cell_->numText->GetText(), c.text) << c.num;
    }
}

TEST_F(ContentMenuItemTest, ThumbnailArrivesByKeyAndAFailedLoadLeavesItAsItWas)
{
    cell_->Initialize("Remote/Banner", 2, true);
    ASSERT_TRUE(RunUntil([&] { return cell_->thumbnailImage->GetSprite() != nullptr; }, 120));
    auto sprite = cell_->thumbnailImage->GetSprite();
    cell_->Initialize("Remote/Missing", false);  // no load at all
    cell_->LoadSprite("Remote/Missing");
    // Ten frames give the failing load time to end before the old sprite is compared.
    Frames(10);
    EXPECT_EQ(cell_->thumbnailImage->GetSprite(), sprite);
}

TEST_F(ContentMenuItemTest, DestroyingTheCellRemovesTheButtonListeners)
{
    int clicks = 0;
    cell_->ActionButton()->OnClick().Add([&] { ++clicks; });
    auto* button = cell_->ActionButton();
    engine::Destroy(cell_);
    Frames(1);
    button->Click();
    // The counting listener was added from outside the cell, so 0 means that the cell's end clears
    // more than the listeners it added itself.
    EXPECT_EQ(clicks, 0);
}
