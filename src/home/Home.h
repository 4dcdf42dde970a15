#pragma once
// Home: the home screen. When it starts it asks the server for the player's
// state ("home"), sizes and builds the room, fills its marks, banners,
// follower count and menu bars, plays the time-of-day music and a greeting,
// fades in, and then runs its chain of pop-ups: the weather report and the
// notice page on the first visit after a login with a login bonus, the home
// tutorial, the fan-rank-up and room-upgrade windows, the hand-off to an
// unread story, the new-song window and the new-products window. At its end the event-story
// countdown may start the event story by itself.
//
//   Common::Instance()->SetSceneArgument(Home::SceneArgument{true});   // show the fan-rank-up
//   Common::LoadScene("Home", true, true);
//
// The waits of the chain: a window that does not come on its stack within
// kWindowOpenSeconds is passed over (logged); the wait for the cats to
// finish a gift is bounded by kCatWaitSeconds. A fan rank the table does not
// have keeps the room grade and cost limit as they were and shows no upgrade.

#include <memory>
#include <optional>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/ISceneArgument.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui
struct HomeBgms;
struct RandomAudioClips;
class FollowerUIController;
class HomeBannerUIController;
class MiravoTimeUIController;
class FanrankUpDialog;
class RoomUpgradeDialog;
class NewProductsDialog;
class WeatherReportDialog;
class NewLiveDialog;
class NoticeDialog;
class DialogBase;

class Home : public engine::Component {
public:
    struct SceneArgument : SceneArgumentRecord<SceneArgument> {
        SceneArgument() = default;
        explicit SceneArgument(bool fanRankUp) : fanRankUp(fanRankUp) {}
        bool fanRankUp = false;  // the home screen starts with its fan-rank-up presentation
    };

    static constexpr double kWindowOpenSeconds = 5;
    static constexpr double kCatWaitSeconds = 10;

    /* SET BY THE SCENE */
    engine::Ref<FollowerUIController> followerUIController;
    engine::Ref<engine::ui::Image> presentNoticeIcon;
    engine::Ref<engine::ui::Image> notificateNoticeIcon;
    engine::Ref<engine::ui::Image> missionNoticeIcon;
    engine::Ref<HomeBannerUIController> homeBannerUIController;
    engine::Ref<MiravoTimeUIController> miravoTimeUIController;
    engine::Ref<FanrankUpDialog> fanrankUpDialog;
    engine::Ref<RoomUpgradeDialog> roomUpgradeDialog;
    engine::Ref<NewProductsDialog> newProductsDialog;
    engine::Ref<NewLiveDialog> newLiveDialog;
    engine::Ref<WeatherReportDialog> weatherReportDialog;
    engine::Ref<engine::ui::Canvas> canvas;
    std::shared_ptr<const HomeBgms> homeBgms;
    engine::Ref<NoticeDialog> noticeDialog;
    std::shared_ptr<const RandomAudioClips> enterVoiceClips;
    engine::assets::TemplateReference tutorialTemplate;

    // True once the start sequence has run to its end (or left the screen).
    bool IsStartSequenceDone() const { return startDone_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<void> StartSequence();

    bool startDone_ = false;
};
