#pragma once
// The home screen's parts the player touches, and two of its windows.
//
//   HomeUIController        the four home buttons: present box, notice page,
//                           missions, weather report; the present box and the
//                           missions stay open while the player collects, and
//                           the present mark follows what the box holds when
//                           it closes
//   HomeBannerUIController  the banner carousel: a picture per login banner,
//                           paged by dragging with a short snap to a page,
//                           page icons, and a tap that opens the missions
//                           (type 0) or the notice page
//   RoomUpgradeDialog       the room grew (areas and cost limit), or only
//                           its cost limit did
//   NewProductsDialog       the shop has new products
//
// The carousel's page is the one under its window, clamped to the banners
// shown (not the icons made by an earlier, longer list); a carousel of zero
// width reads page 0.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"
#include "server/bodies/AccountBodies.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine::ui
class NoticeDialog;
class MissionDialog;
class PresentBoxDialog;
class WeatherReportDialog;

class HomeUIController : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Button> presentBoxButton;
    engine::Ref<engine::ui::Button> noticeButton;
    engine::Ref<engine::ui::Button> missionButton;
    engine::Ref<engine::ui::Button> weatherReportButton;
    engine::Ref<PresentBoxDialog> presentBoxDialog;
    engine::Ref<NoticeDialog> noticeDialog;
    engine::Ref<MissionDialog> missionDialog;
    engine::Ref<WeatherReportDialog> weatherReportDialog;
    std::optional<SoundInfo> pushButtonSoundInfo;
    // The mark on the present-box button (the home screen's); shown after the
    // box closes exactly while it still holds presents.
    engine::Ref<engine::ui::Image> presentNoticeIcon;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> OpenPresentBox();
    engine::Task<void> OpenWeatherReport();
    engine::Task<void> CollectMissions();
};

class HomeBannerUIController : public engine::Component,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler,
                               public engine::ui::IPointerClickHandler {
public:
    using Banner = TN::Network::LoginResponseBody::Banner;

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Image> bannerImage;  // the first picture; its width is one page
    engine::assets::TemplateReference bannerImageTemplate;  // the further pictures
    float snapTime = 0.1f;
    engine::Ref<engine::ui::Image> pageIcon;  // the first icon
    engine::assets::TemplateReference pageIconTemplate;
    std::shared_ptr<const engine::ui::Sprite> pageOnSprite;
    std::shared_ptr<const engine::ui::Sprite> pageOffSprite;
    engine::Ref<NoticeDialog> noticeDialog;
    engine::Ref<MissionDialog> missionDialog;

    // Builds the pictures and icons (the lists only grow; the surplus is hidden).
    void Initialize(const std::vector<Banner>& banners);
    int GetCurrentPageIndex() const;
    void SetCurrentPageIndex(int pageIndex);
    bool IsDragging() const { return dragging; }
    float SnapTimer() const { return snapTimer; }
    // The content's horizontal position (drag and snap move it).
    float ContentX() const;
    void SetContentX(float x);
    const std::vector<engine::Ref<engine::ui::Image>>& BannerImages() const { return bannerImageList; }
    const std::vector<engine::Ref<engine::ui::Image>>& PageIcons() const { return pageIconList; }

    void OnBeginDrag(const engine::ui::PointerEventData& data) override;
    void OnDrag(const engine::ui::PointerEventData& data) override;
    void OnEndDrag(const engine::ui::PointerEventData& data) override;
    void OnPointerClick(const engine::ui::PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float PageWidth() const;

    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::vector<engine::Ref<engine::ui::Image>> bannerImageList;
    std::vector<engine::Ref<engine::ui::Image>> pageIconList;
    float widthHalf = 0;
    float snapX = 0;
    float startX = 0;
    float snapTimer = 0;
    std::vector<Banner> banners;
    bool dragging = false;
};

class RoomUpgradeDialogButton : public DialogButton<CommonOKDialogResult> {};

class RoomUpgradeDialog : public InteriorWindowBase<RoomUpgradeDialogButton> {
public:
    engine::Ref<engine::SceneObject> roomUpgradeRoot;
    engine::Ref<engine::SceneObject> costUpgradeRoot;
    engine::Ref<engine::ui::Text> roomUpgradeText;
    std::vector<engine::Ref<engine::ui::Text>> costUpgradeTexts;  // 0: with the rooms; 1: the cost alone
    std::string roomUpgradeTextFormat;
    std::string costUpgradeTextFormat;

    // The room count grew: the room layout with both texts.
    void Initialize(int prevRoomNum, int currentRoomNum, int prevCostNum, int currentCostNum);
    // Only the cost limit grew.
    void Initialize(int prevCostNum, int currentCostNum);
};

class NewProductsDialogButton : public DialogButton<CommonOKDialogResult> {};
class NewProductsDialog : public InteriorWindowBase<NewProductsDialogButton> {};
