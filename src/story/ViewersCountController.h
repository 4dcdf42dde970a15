#pragma once
// ViewersCountController: the story's viewer count, shown as if the story
// were a live stream. Seeded with the scenario's page count and the
// player's followers, it drifts a little every updateSyncTime seconds and
// climbs a share toward its target at each new page, so that after the last
// page it stands at the target. Each change shows as a signed number with
// an "Increase" or "Decrease" animation.
//
//   viewers->Initialize(pageCount, followers);
//   page->OnBeginText.Add([viewers](auto& p) { viewers->OnPageChanged(p); });

#include <functional>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
}
namespace engine::vn {
class AdvPage;
}

class ViewersCountController : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> countText;
    float updateSyncTime = 2;  // seconds between drifts
    engine::Ref<engine::Animator> fluctValueAnimation;
    engine::Ref<engine::ui::Text> fluctValueText;

    // Random numbers: a float in [a, b] (both ends possible) and an even
    // choice; by default from the controller's own generator.
    std::function<float(float, float)> randomRange;
    std::function<bool()> randomChoice;

    void Initialize(int pageNum, int followers);
    void SetFollowers(int followers);
    void OnPageChanged(const engine::vn::AdvPage& page);
    void SetMaxPage(int value) { maxPage = value; }

    void FluctViewers(float randMin, float randMax, bool record);
    void ShowFluctValue(float value);
    void UpdateViewers();

    /* STATE */
    float TargetViewers() const { return targetViewers; }
    float InitViewers() const { return initViewers; }
    float CurrentViewers() const { return currentViewers; }
    float UpdateTimer() const { return updateTimer; }
    float MinViewers() const { return minViewers; }
    float MaxViewers() const { return maxViewers; }
    int MaxPage() const { return maxPage; }

protected:
    void Update() override;

private:
    float RandomRange(float a, float b);
    bool RandomChoice();

    float targetViewers = 0;
    float initViewers = 0;
    float updateTimer = 0;
    float currentViewers = 0;
    float timerFluctViewers = 0;
    float minViewers = 0;
    float maxViewers = 0;
    int followers = 0;
    int maxPage = 0;
    std::mt19937 rng_{std::random_device{}()};
};
