#pragma once
// MiravoTimeUIController: the home screen's countdown to the next event-story
// delivery, as "HH:MM:SS". Once the delivery time has passed and the home
// screen is idle (menu closed, no dialog, its start sequence over), it asks
// the server to decide the event story and, when one is named, leaves for the
// story scene with it. It does so at most once per visit of the home screen.
//
//   countdown->SetTimeToDelivery(home.param.timeToDelivery);   // shows it
//   countdown->SetEnableTransition(true);                      // at the end of the home start

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"

namespace engine::ui {
class Text;
}
namespace TN::Network {
struct StoryEventDecisionResponseBody;
}

class MiravoTimeUIController : public engine::Component {
public:
    using DecisionResponse = std::optional<TN::Network::StoryEventDecisionResponseBody>;
    using DecisionRequest = std::function<engine::Task<DecisionResponse>()>;

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> miravoTimeText;

    // Empty text hides the countdown; otherwise it is shown and counts down
    // to that time. A text that is not a date and time is logged and hides it.
    void SetTimeToDelivery(const std::string& timeToDelivery);
    void SetEnableTransition(bool enable) { enableTransition = enable; }

    // "99:59:59" from 100 hours on, "00:00:00" at or below zero, else the
    // whole hours, minutes and seconds left with two digits each.
    static std::string GetRemainTimeString(double remainSeconds);

    // Asks for the event story and leaves for it (or for the title).
    engine::Task<void> LoadEventStoryAsync();

    std::optional<engine::DateTime> StartTime() const { return startTime; }
    bool EnableTransition() const { return enableTransition; }
    // The decision request; by default "story/event/decision" on the hub's client.
    DecisionRequest decisionRequest;

protected:
    void Awake() override;
    void Update() override;

private:
    bool IsHomeIdle() const;

    std::optional<engine::DateTime> startTime;
    bool enableTransition = false;
};
