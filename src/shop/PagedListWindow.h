#pragma once
// The shape the present box and the mission window share: a window of the
// InteriorWindowBase family with a paged list of rows, whose second button
// collects everything, and click listeners on its rows that go with it.

#include <functional>

#include "frame/Common.h"
#include "frame/InteriorWindowBase.h"
#include "shop/ClickListeners.h"
#include "ui/PageControlUI.h"

template <typename TButton>
class PagedListWindow : public InteriorWindowBase<TButton> {
public:
    /* SET BY THE SCENE */
    engine::Ref<PageControlUI> pageControlUI;

    // The collect-all button (the window's second); nullptr when there is none.
    TButton* CollectAllButton() const { return this->buttons.size() > 1 ? this->buttons[1].Get() : nullptr; }
    int CurrentPage() const
    {
        auto* pages = pageControlUI.Get();
        return pages ? pages->CurrentPageIndex() : 0;
    }

protected:
    // Calls `shown` with the new page at every page change.
    void WatchPages(std::function<void(int)> shown)
    {
        if (auto* pages = pageControlUI.Get()) pageListener_ = pages->onPageChanged().Add(std::move(shown));
    }
    void OnDestroy() override
    {
        rowListeners_.Clear();
        if (auto* pages = pageControlUI.Get()) pages->onPageChanged().Remove(pageListener_);
        InteriorWindowBase<TButton>::OnDestroy();
    }

    // After a failed request: closes the window, waits (bounded) until it is
    // closed and goes back to the title.
    engine::Task<void> CloseAndReturnToTitle()
    {
        engine::Ref<PagedListWindow> self(this);
        this->Close();
        auto closed = engine::WaitUntil([self] { return !self || self->IsClosed(); },
                                        engine::WaitBound(kWindowOpenWaitSeconds, engine::DelayType::Unscaled,
                                                          this->Owner()->Name() + " closing"));
        co_await closed;
        Common::ReturnToTitle();
    }

    ClickListeners rowListeners_;

private:
    int pageListener_ = 0;
};
