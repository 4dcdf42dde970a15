/*
 * Keeps a page index counted from zero and the index of the last page, and shows both in the label
 * and in the state of the two buttons. Initialize sets them without raising an event; a click goes
 * through Turn, which does. Start adds the click listeners and OnDestroy removes them.
 */
#include "ui/PageControlUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/Selectable.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundPlayers.h"

PageControlUI::PageChangeEvent& PageControlUI::onPageChanged()
{
    // Made on first use, so others can subscribe before Start has run.
    if (!m_onPageChanged) m_onPageChanged = std::make_unique<PageChangeEvent>();
    return *m_onPageChanged;
}

void PageControlUI::Initialize(int current, int elementNum, int displayNum)
{
    if (displayNum < 1) displayNum = 1;
    currentPageIndex = current;
    // An index, not a count: 20 elements at 10 a page give 19 / 10 = 1, and 21 give 2.
    maxPageIndex = (elementNum - 1) / displayNum;  // toward zero: no elements is one page
    RefreshUI();
}

void PageControlUI::Initialize(int current, int maxPage)
{
    currentPageIndex = current;
    maxPageIndex = maxPage;
    RefreshUI();
}

void PageControlUI::RefreshUI()
{
    if (auto* t = pageNumText.Get()) t->SetText(fmt::format("{}/{}", currentPageIndex + 1, maxPageIndex + 1));
    auto apply = [&](engine::ui::Button* b, bool on) {
        if (!b) return;
        b->SetInteractable(on);
        if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic()))
            image->SetSprite(on ? enableSprite : disableSprite);
    };
    // With a single page both indices are 0, so both buttons are off.
    apply(backPageButton.Get(), currentPageIndex != 0);
    apply(nextPageButton.Get(), currentPageIndex != maxPageIndex);
}

void PageControlUI::Start()
{
    if (auto* b = nextPageButton.Get()) b->OnClick().Add([this] { Turn(std::min(currentPageIndex + 1, maxPageIndex)); });
    if (auto* b = backPageButton.Get()) b->OnClick().Add([this] { Turn(std::max(currentPageIndex - 1, 0)); });
}

void PageControlUI::Turn(int page)
{
    currentPageIndex = page;
    RefreshUI();
    // Raised after the index and label are updated, so a listener that reads CurrentPageIndex gets
    // the new page.
    onPageChanged().Invoke(currentPageIndex);
    if (pageChangeSoundInfo)
        if (auto* audio = SoundPlayerHub::audioManager.Get()) audio->Play(*pageChangeSoundInfo, -1);
}

void PageControlUI::OnDestroy()
{
    if (m_onPageChanged) m_onPageChanged->Clear();
    // The click listeners capture this and must not outlive it. Clear drops the button's other
    // listeners too.
    if (auto* b = nextPageButton.Get()) b->OnClick().Clear();
    if (auto* b = backPageButton.Get()) b->OnClick().Clear();
}
