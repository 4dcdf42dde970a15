#pragma once
// The present box of the home screen: the presents the server holds for the
// player (tab 0) and the history of received ones (every other tab), a page
// of rows at a time. A row's button receives its present; ReceiveCurrentPage
// receives every present of the page on screen. After each receive the
// result window tells the outcome, once per refused present or once for
// success, and the list goes back to its first page.
//
//   if (co_await box->Initialize()) box->Open();       // the home screen
//   box->ReceiveCurrentPage().Forget();                // its collect-all button
//
// The server grants the presents: the balances afterwards are the answer's.
// A failed receive closes the box and goes back to the title.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"
#include "shop/CollectAllDialogButton.h"
#include "shop/PagedListWindow.h"
#include "server/bodies/SharedRecords.h"
#include "ui/audio/SoundInfo.h"

class TabButtonGroup;
class TextListScroller;
namespace engine::ui {
class Image;
class Sprite;
class Text;
}  // namespace engine::ui

enum class PresentBoxDialogResult { Close = 0, CollectAll = 1 };

class PresentBoxDialogButton : public CollectAllDialogButton<PresentBoxDialogResult> {};

// One row: an unreceived present (with its receive button and limit) or a received one.
class PresentBoxItemUI : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> numText;
    engine::Ref<TextListScroller> itemNameText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Text> presentTimeText;
    engine::Ref<engine::ui::Text> limitTimeText;
    engine::Ref<engine::SceneObject> limitTimeBg;
    engine::Ref<engine::ui::Button> receiveButton;

    engine::ui::Button* ReceiveButton() const { return receiveButton.Get(); }
    // The userPresentId of the present shown; -1 for a history row.
    int PresentId() const { return presentId; }

    // An unreceived present; an empty limit hides the limit.
    void Initialize(int userPresentId, const std::string& name, const std::string& description,
                    std::shared_ptr<const engine::ui::Sprite> icon, const std::string& countText,
                    const std::string& sentAt, const std::string& limitText);
    // A received present.
    void Initialize(const std::string& name, const std::string& description,
                    std::shared_ptr<const engine::ui::Sprite> icon, const std::string& countText,
                    const std::string& receivedAt);

    // "{0}年{1}月{2}日" of a date-time text; the empty text when it does not parse.
    static std::string ConvertPresentTimeFormat(const std::string& text);

protected:
    void OnDestroy() override;

private:
    void Fill(const std::string& name, const std::string& description, std::shared_ptr<const engine::ui::Sprite> icon,
              const std::string& countText, const std::string& time);

    int presentId = -1;
};

class ReceiveResultDialogButton : public DialogButton<CommonOKDialogResult> {};
class ReceiveResultDialog : public InteriorWindowBase<ReceiveResultDialogButton> {};

class PresentBoxDialog : public PagedListWindow<PresentBoxDialogButton> {
public:
    static constexpr const char* SuccessMessage = "獲得しました。";

    /* SET BY THE SCENE */
    std::vector<engine::Ref<PresentBoxItemUI>> presentBoxItemUIs;  // one page, in display order
    engine::Ref<TabButtonGroup> tabButtonGroup;  // 0 unreceived, otherwise the history
    std::vector<std::shared_ptr<const engine::ui::Sprite>> iconSprites;  // by present type 0..5
    std::string limitTextFormat = "{0}";
    engine::Ref<ReceiveResultDialog> receiveResultDialog;
    std::optional<SoundInfo> boxDoneSoundInfo;

    /* OPERATIONS */
    // Fetches the lists and shows tab 0; true when the window may be opened.
    engine::Task<bool> Initialize();
    // Receives every present of the page on screen.
    engine::Task<void> ReceiveCurrentPage();
    // One receive request and its result windows.
    engine::Task<void> ProcessRequest(std::vector<int> userPresentIds);
    // Back to page 0 of the current tab's list.
    void RefreshPageNum();
    // The rows of the current tab and page.
    void RefreshPresentBoxList();

    // The lists last answered.
    const std::vector<TN::Network::BeforePresentItem>& BeforeList() const { return beforeList; }
    const std::vector<TN::Network::AfterPresentItem>& AfterList() const { return afterList; }

    /* TEXTS */
    static std::string ItemTypeToPresentName(int type, int presentId);
    static std::string NumToString(int num);
    // The format with the time left until expireAt; empty when expireAt is no date.
    static std::string GetLimitText(const std::string& format, const std::string& expireAt);
    // The result window's text for a refused present.
    static std::string ErrorCodeDescription(int code);

protected:
    void Awake() override;

private:
    int CurrentTab() const;
    int RowCount() const { return static_cast<int>(presentBoxItemUIs.size()); }
    void OnReceiveButton(int row);
    std::shared_ptr<const engine::ui::Sprite> Icon(int type) const;
    engine::Task<void> ShowResult(std::string message);

    std::vector<TN::Network::BeforePresentItem> beforeList;
    std::vector<TN::Network::AfterPresentItem> afterList;
};
