/*
 * Fills the cells of the stock list, labels the area tabs and shows the room's cost. A cell given
 * an id keeps a copy of its master row in ItemData, then goes through InitializeRow to the counted
 * form, which sets cost and total before the base class gets the thumbnail and the remaining
 * count. Paper cells take the remove form for the default paper and otherwise choose the thumbnail
 * root by their surface. Child widgets are optional and are tested before use.
 */
#include "home/InteriorEditCells.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "home/InteriorCreator.h"

/* ------------------------------------------------------------ cells */

bool InteriorItemContentMenuItem::IsNoticeIconEnabled() const
{
    auto* icon = noticeIcon.Get();
    // The mark's state lives in the icon object's active flag, which SetNoticeIconEnable sets; a
    // cell without an icon counts as unmarked.
    return icon && icon->Owner()->IsActiveSelf();
}

void InteriorItemContentMenuItem::Initialize(std::uint32_t id, int unusedNum, int num, bool updateSprite)
{
    auto row = InteriorItemMaster::Instance().FindItem(id);
    ItemData = row ? *row : InteriorItem{};
    // Without a row the cell still keeps the asked id, so a search by ItemData.Id() finds it.
    if (!row) ItemData.SetId(id);
    InitializeRow(InteriorItemMaster::InteriorItemThumbnailPathRoot + ItemData.Asset, unusedNum, num, updateSprite);
}

void InteriorItemContentMenuItem::InitializeRow(const std::string& path, int unusedNum, int num, bool updateSprite)
{
    // ItemData must be filled before this call, because the cost is read from it.
    Initialize(path, unusedNum, num, ItemData.Cost, updateSprite);
}

void InteriorItemContentMenuItem::Initialize(const std::string& path, int num, int maxNum, int cost, bool updateSprite)
{
    if (auto* root = numRoot.Get()) root->SetActive(true);
    if (auto* remove = removeText.Get()) remove->SetActive(false);
    SetCost(cost);
    SetMaxItemNum(maxNum);
    ContentMenuItemBase::Initialize(path, num, updateSprite);
}

void InteriorItemContentMenuItem::Initialize(const std::string& path, bool updateSprite)
{
    if (auto* root = numRoot.Get()) root->SetActive(false);
    if (auto* remove = removeText.Get()) remove->SetActive(true);
    SetCost(0);
    // The qualified name reaches the base version; a plain call would enter this override again
    // without end.
    ContentMenuItemBase::Initialize(path, updateSprite);
}

void InteriorItemContentMenuItem::SetCost(int num)
{
    if (auto* t = costText.Get()) t->SetText(std::to_string(num));
}

void InteriorItemContentMenuItem::SetMaxItemNum(int num)
{
    if (auto* t = maxNumText.Get()) {
        // A negative total hides the label, while 0 is still shown.
        t->Owner()->SetActive(num >= 0);
        t->SetText(std::to_string(num));
    }
}

void InteriorItemContentMenuItem::SetNoticeIconEnable(bool enabled)
{
    if (auto* icon = noticeIcon.Get()) icon->Owner()->SetActive(enabled);
}

template <::InteriorType Type>
InteriorItem PaperContentMenuItem<Type>::DefaultRow()
{
    InteriorItem row;
    row.Name = Type == ::InteriorType::FloorPaper  ? "デフォルト壁紙(床)"
               : Type == ::InteriorType::WallPaper ? "デフォルト壁紙"
                                                   : "デフォルト壁紙(天井)";
    row.Asset = InteriorItemMaster::DefaultPaperThumbnailPath;
    // The list's type filter compares this field even for a default paper, so it must be set here.
    row.InteriorType = Type;
    return row;
}

template <::InteriorType Type>
void PaperContentMenuItem<Type>::Initialize(std::uint32_t id, int unusedNum, int num, bool updateSprite)
{
    if (id == InteriorItemMaster::DefaultPaperId) {
        this->ItemData = DefaultRow();
        InteriorItemContentMenuItem::Initialize(std::string(InteriorItemMaster::DefaultPaperThumbnailPath), updateSprite);
        return;
    }
    auto row = InteriorItemMaster::Instance().FindItem(id);
    this->ItemData = row ? *row : InteriorItem{};
    if (!row) this->ItemData.SetId(id);
    const char* root = Type == ::InteriorType::FloorPaper  ? InteriorItemMaster::FloorPaperThumbnailPathRoot
                       : Type == ::InteriorType::WallPaper ? InteriorItemMaster::WallPaperThumbnailPathRoot
                                                           : InteriorItemMaster::CeilPaperThumbnailPathRoot;
    this->InitializeRow(root + this->ItemData.Asset, unusedNum, num, updateSprite);
}

// The template's members are defined in this .cpp, so these lines supply the code that the
// header's extern declarations refer to.
template class PaperContentMenuItem<::InteriorType::FloorPaper>;
template class PaperContentMenuItem<::InteriorType::WallPaper>;
template class PaperContentMenuItem<::InteriorType::CeilPaper>;

/* ------------------------------------------------------------ tab and cost */

void AreaTabButton::SetIndex(int value)
{
    index = value;
    if (auto* t = text.Get()) t->SetText("ルーム" + std::to_string(value + 1));
}

void InteriorCostUI::SetCost(int current, int max)
{
    if (auto* t = currentCost.Get()) {
        t->SetText(std::to_string(current));
        t->SetColor(max < current ? overColor : defaultColor);
    }
    if (auto* t = maxCost.Get()) t->SetText(std::to_string(max));
}

// Enabling reads both figures afresh; while the display stays enabled, a change appears only
// through another SetCost.
void InteriorCostUI::OnEnable() { SetCost(InteriorCreator::GetUserItemTotalCost(), InteriorCreator::Cost()); }
