/*
 * Paging state together with the widgets that show it: the owner fills in the references, calls
 * Initialize, and listens to onPageChanged for the pages the player turns to.
 */
#pragma once
// Back, "page/pages" and next of a paged list.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class PageControlUI : public engine::Component {
public:
    using PageChangeEvent = engine::Event<int>;

    engine::Ref<engine::ui::Button> nextPageButton;
    engine::Ref<engine::ui::Button> backPageButton;
    // Played at each turn of the page; left empty, turning is silent.
    std::optional<SoundInfo> pageChangeSoundInfo;
    engine::Ref<engine::ui::Text> pageNumText;
    std::shared_ptr<const engine::ui::Sprite> disableSprite;
    std::shared_ptr<const engine::ui::Sprite> enableSprite;

    int CurrentPageIndex() const { return currentPageIndex; }
    int MaxPageIndex() const { return maxPageIndex; }
    PageChangeEvent& onPageChanged();

    // Pages of `displayNum` elements (a count below 1 is taken as 1).
    void Initialize(int currentPageIndex, int elementNum, int displayNum);
    // Takes the index of the last page, not a number of pages or elements: 4 for five pages.
    void Initialize(int currentPageIndex, int maxPageIndex);
    // Initialize and Turn call it; call it directly after replacing a sprite or a widget
    // reference.
    void RefreshUI();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Turn(int page);

    int currentPageIndex = 0;
    int maxPageIndex = 0;
    std::unique_ptr<PageChangeEvent> m_onPageChanged;
};
