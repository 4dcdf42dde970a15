#pragma once
// The small parts of the interior edit screen: the stock list cells (one
// class for objects and one per paper kind, each able to stand for the
// default paper), the area tab button and the cost display.
//
//   cell->Initialize(mstItemId, notPlacedCount, ownedCount, true);   // counts and thumbnail
//   paperCell->Initialize(0, -1, -1, true);                          // the default paper

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "master/InteriorItemMaster.h"
#include "ui/ContentMenuItemBase.h"
#include "ui/TabButtons.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

class InteriorItemContentMenuItem : public ContentMenuItemBase {
public:
    using ContentMenuItemBase::Initialize;

    // The item the cell stands for; Id 0 is the default paper.
    InteriorItem ItemData;
    /* SET BY THE TEMPLATE */
    engine::Ref<engine::SceneObject> numRoot;    // remaining / total
    engine::Ref<engine::ui::Text> costText;
    engine::Ref<engine::ui::Text> maxNumText;
    engine::Ref<engine::ui::Image> noticeIcon;   // the new-item mark
    engine::Ref<engine::SceneObject> removeText; // shown on a default-paper cell

    engine::ui::Image* NoticeIcon() const { return noticeIcon.Get(); }
    bool IsNoticeIconEnabled() const;

    // The row of id (an id without a row is logged and shows an empty row),
    // then the counted form with its thumbnail.
    virtual void Initialize(std::uint32_t id, int unusedNum, int num, bool updateSprite);
    // The counted form: counts, cost, then the thumbnail and the remaining count.
    void Initialize(const std::string& path, int num, int maxNum, int cost, bool updateSprite);
    // The remove form: no counts, cost 0, the thumbnail only.
    void Initialize(const std::string& path, bool updateSprite) override;
    virtual void SetCost(int num);
    virtual void SetMaxItemNum(int num);
    void SetNoticeIconEnable(bool enabled);

protected:
    // The counted form of a row with its thumbnail path.
    void InitializeRow(const std::string& path, int unusedNum, int num, bool updateSprite);
};

// A paper cell: id 0 stands for the default paper of its surface.
template <::InteriorType Type>
class PaperContentMenuItem : public InteriorItemContentMenuItem {
public:
    using InteriorItemContentMenuItem::Initialize;
    void Initialize(std::uint32_t id, int unusedNum, int num, bool updateSprite) override;
    static InteriorItem DefaultRow();
};
using FloorPaperContentMenuItem = PaperContentMenuItem<::InteriorType::FloorPaper>;
using WallPaperContentMenuItem = PaperContentMenuItem<::InteriorType::WallPaper>;
using CeilPaperContentMenuItem = PaperContentMenuItem<::InteriorType::CeilPaper>;
extern template class PaperContentMenuItem<::InteriorType::FloorPaper>;
extern template class PaperContentMenuItem<::InteriorType::WallPaper>;
extern template class PaperContentMenuItem<::InteriorType::CeilPaper>;

class AreaTabButton : public TabButtonBase {
public:
    engine::Ref<engine::ui::Text> text;  // the label

    int Index() const { return index; }
    // Labels the tab "ルーム" followed by value + 1.
    void SetIndex(int value);

private:
    int index = 0;
};

class InteriorCostUI : public engine::Component {
public:
    engine::Ref<engine::ui::Text> currentCost;
    engine::Ref<engine::ui::Text> maxCost;
    engine::Color defaultColor = engine::Color::White();
    engine::Color overColor{1, 0, 0, 1};

    // The over colour exactly when max < current.
    void SetCost(int current, int max);

protected:
    void OnEnable() override;
};
