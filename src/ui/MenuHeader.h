#pragma once
// MenuHeader: the header bar of the menu frame: stamina, shop points, tickets
// and the fan-rank gauge with its rank.
//
// The gauge animation (AddFanrankPoint) runs for AdditionTime seconds of game
// time from the old to the new fan-rank points, flashing red and white,
// raising the rank shown each time the points pass a rank's threshold, while
// the "+N" pop shows the points gained; the stamina, shop-point and ticket
// groups are hidden while the pop shows. Points given to AddFanrankPoint are
// totals, comparable with the fan-rank table's thresholds; SetFanrankPoint
// takes the values within the rank.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace TN::Data {
struct UserInfo;
}
class FrpAdditionPop;

class MenuHeader : public engine::Component {
public:
    static constexpr float AdditionTime = 2.0f;
    // The gauge waits this long at most (unscaled) for a fade to end, then logs and runs.
    static constexpr double kFadeWaitSeconds = 30.0;

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> dokidokiText;
    engine::Ref<engine::ui::Text> shopPointText;
    engine::Ref<engine::ui::Text> fanrankText;
    engine::Ref<engine::ui::Text> nTicketText;
    engine::Ref<engine::ui::Image> fanrankFillImage;
    engine::Ref<::FrpAdditionPop> frpAdditionPop;
    engine::Ref<engine::ui::RectTransform> staminaRoot;
    engine::Ref<engine::ui::RectTransform> shopPointRoot;
    engine::Ref<engine::ui::RectTransform> nTicketRoot;
    SoundInfo getFrpSoundInfo;

    engine::ui::Text* DokidokiText() const { return dokidokiText.Get(); }
    engine::ui::Text* ShopPointText() const { return shopPointText.Get(); }
    engine::ui::Text* FanrankText() const { return fanrankText.Get(); }
    engine::ui::Text* NTicketText() const { return nTicketText.Get(); }

    /* TEXTS */
    // Stamina "{0}/{1}", shop points, tickets; the rank only when updateFanrank.
    void UpdateInfo(const TN::Data::UserInfo& info, bool updateFanrank);
    // Stamina from the hub's current player data.
    void UpdateDokidokiInfo();

    /* GAUGE */
    // Fill = current / next within 0..1; 0 when next is 0.
    void SetFanrankPoint(int currentFanrankPoint, int nextFanrankPoint);
    // Fire and forget: the gauge animation from (prevFanrank, prevFanrankPoint)
    // to currentFanrankPoint. A rank missing from the fan-rank table ends it
    // (logged) with the gauge as it stands, white.
    void AddFanrankPoint(int prevFanrank, int prevFanrankPoint, int currentFanrankPoint);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<void> AddFanrankPointRoutine(int prevFanrank, int prevFanrankPoint, int currentFanrankPoint);
    void SetGroupsShown(bool shown);

    int popBeginId_ = 0;
    int popEndId_ = 0;
};
