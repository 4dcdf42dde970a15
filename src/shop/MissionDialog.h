#pragma once
// The mission window of the home screen: the player's missions in three tabs
// (0 daily, 1 normal, 2 event), a page of rows at a time, a point gauge that
// daily and normal missions fill together and event missions alone, and the
// collect buttons. Collecting adds the missions' points to the gauge; each
// gauge reward the server grants plays as a gauge filling up and a reward
// window, after which the gauge starts again from empty.
//
//   missionDialog->OpenWithInitialize(0);        // the home screen's mission button
//   missionDialog->DoneMissions().Forget();      // its collect-all button
//
// Mission rewards are the one place where the client adds to a balance
// itself (the answer sends no totals): coins and tickets, capped.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"
#include "server/bodies/GameBodies.h"
#include "shop/CollectAllDialogButton.h"
#include "shop/PagedListWindow.h"
#include "ui/audio/SoundInfo.h"

class TabButtonGroup;
namespace engine {
class Animator;
namespace ui {
class Graphic;
class Image;
class Slider;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine

enum class MissionDialogResult { Close = 0, CollectAll = 1 };
class MissionDialogButton : public CollectAllDialogButton<MissionDialogResult> {};

// One mission row.
class MissionDialogItemUI : public engine::Component {
public:
    enum class State { NotAchieved = 0, Achieved = 1, Done = 2 };

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::ui::Image> iconBg;
    engine::Ref<engine::ui::Text> itemNumText;  // the gauge points, "{0}P"
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Slider> progressMeter;
    engine::Ref<engine::ui::Graphic> progressFill;  // the meter's fill, shown while not achieved
    engine::Ref<engine::ui::Image> meterBgImage;
    engine::Ref<engine::ui::Text> progressValueText;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<engine::Animator> checkMarkAnimator;  // states "Enter", "End", "Off"
    // By row state 0..2.
    std::vector<std::shared_ptr<const engine::ui::Sprite>> iconRootBgSprites;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> itemBgSprites;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> itemButtonSprites;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> progressMeterSprites;

    engine::ui::Button* DoneButton() const { return button.Get(); }

    void SetMissionData(int id, int curCnt, int maxCnt, int status, const std::string& finishAt);
    // The meter, the "{0}/{1}" text and the state's look.
    void SetProgress(int value, int maxValue, int status);
    // Fire and forget: the looks of the state, then, once the row is shown,
    // the check mark's state (a later call replaces a waiting one).
    void ChangeUISprites(int state);

protected:
    void OnDestroy() override;

private:
    engine::Task<void> PlayCheckMark(int state, engine::CancellationToken token);

    std::optional<engine::CancellationSource> checkMark_;
};

// The reward beside the gauge and in the reward window.
class MissionRewardItemUI : public engine::Component {
public:
    /* SET BY THE SCENE */
    std::vector<std::shared_ptr<const engine::ui::Sprite>> sprites;  // by reward type
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> numText;
    engine::Ref<engine::ui::Image> completeImage;

    void SetMissionReward(int type, int itemId, int num);
    // The complete mark in place of the icon and count.
    void SetComplete(bool complete);
    static std::string NumToString(int num) { return "×" + std::to_string(num); }
};

class MissionRewardDialogButton : public DialogButton<CommonOKDialogResult> {};

class MissionRewardDialog : public InteriorWindowBase<MissionRewardDialogButton> {
public:
    // Reward types of the mission answers (not the present types).
    static constexpr int kRewardShopPoint = 0;
    static constexpr int kRewardNTicket = 1;

    engine::Ref<MissionRewardItemUI> missionRewardItemUI;

    // Shows the reward and adds coins or tickets to the player's own values, capped.
    void Initialize(int type, int itemId, int num);
};

class MissionDialog : public PagedListWindow<MissionDialogButton> {
public:
    using MissionData = TN::Network::MissionData;
    using MissionGauge = TN::Network::MissionGauge;

    // The list order: achieved first, then not achieved, then collected (an
    // unknown status before all), each by id.
    class MissionDataComparer {
    public:
        static int GetStatusPriority(int status);
        int Compare(const MissionData& a, const MissionData& b) const;
        bool operator()(const MissionData& a, const MissionData& b) const { return Compare(a, b) < 0; }
    };

    /* SET BY THE SCENE */
    engine::Ref<TabButtonGroup> missionTabButtonGroup;
    std::vector<engine::Ref<engine::SceneObject>> missionRoot;  // one container per tab
    std::vector<engine::Ref<MissionDialogItemUI>> dailyItems;
    std::vector<engine::Ref<MissionDialogItemUI>> normalItems;
    std::vector<engine::Ref<MissionDialogItemUI>> limitedItems;  // the event tab
    engine::Ref<engine::ui::Text> remainGaugeText;  // its scene text is the format, "{0}" the points left
    engine::Ref<engine::ui::Text> completeGaugeText;
    engine::Ref<engine::ui::Slider> missionPointGauge;
    engine::Ref<MissionRewardItemUI> missionRewardItemUI;
    engine::Ref<engine::ui::Text> limitedMissionEmptyText;
    engine::Ref<engine::SceneObject> missionGaugeRoute;
    std::optional<SoundInfo> missionDoneSoundInfo;
    std::optional<SoundInfo> gaugeUpSoundInfo;
    std::optional<SoundInfo> gaugeMaxSoundInfo;
    engine::Ref<MissionRewardDialog> missionRewardDialog;

    int InitTab = 0;

    /* OPERATIONS */
    // Fire and forget: selects the tab, fetches the list and opens the window.
    void OpenWithInitialize(int initTabIndex);
    // Fetches the list and shows it on InitTab; true when the window may be opened.
    engine::Task<bool> Initialize();
    // Collects every achieved mission of the current tab (all pages).
    engine::Task<void> DoneMissions();
    // One collect request and its presentation.
    engine::Task<void> DoneMissions(std::vector<int> achievedIds);

    void DisplayMissionList(int tabIndex, int pageIndex);
    void UpdateGaugeUI(bool complete);
    void UpdateGaugeUI(int curPoint, int maxPoint, const std::vector<TN::Network::MissionReward>& rewardList,
                       bool complete);
    // Moves the gauge to target, a hundredth per frame, under a touch block.
    engine::Task<void> UpdateGaugeUIAsync(float target);
    void ResetGaugeUI();

    /* THE LISTS */
    // Nullopt when the tab's list has no mission there.
    std::optional<MissionData> GetMissionData(int tabIndex, int pageIndex, int rowIndex, int maxRow) const;
    const std::vector<MissionData>& GetMissionDatas(int tabIndex) const;
    void SetMissionDatas(int tabIndex, std::vector<MissionData> list);
    void SetMissionGauge(bool eventGauge, MissionGauge gauge);
    const MissionGauge& GaugeOf(int tabIndex) const;
    bool IsCompleteEventMission() const;
    bool IsAnyAchievableMission(int tabIndex) const;
    int CurrentTab() const;
    // The filled part of a gauge, 0 for a gauge without points to fill.
    static float GaugeRatio(const MissionGauge& gauge);

protected:
    void Awake() override;

private:
    const std::vector<engine::Ref<MissionDialogItemUI>>& RowsOf(int tabIndex) const;
    void OnTabChanged();
    void OnCollectOne(int tabIndex, int rowIndex);
    void RefreshCollectAll(int tabIndex);

    TN::Network::MissionListResponseBody::Body missionListData;
    MissionDataComparer missionDataComparer;
    std::string gaugeTextFormat;
};
