#pragma once
// FrpAdditionPop: the "+N" pop of gained fan-rank points beside the menu
// header's fan-rank gauge.
//
// AddFanrankPoint starts the pop, or restarts it when one is showing: the
// animator goes to "Reset", the text shows "+N", "Enter" is fired, the pop
// holds in "Loop" for loopTime seconds, "Exit" is fired and the pop is done
// once the animator is back in "Reset". For any run of overlapping calls,
// OnBeginAnimation is raised once, at the first call, and OnEndAnimation
// once, when the last pop has finished (a replaced pop raises none), so the
// header's groups stay hidden in between.
//
// The animator's states are waited for at most engine::kStateWaitSeconds each;
// passing the bound is logged and the pop goes on, so a pop always ends.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {
class Animator;
namespace ui {
class Text;
}
}  // namespace engine

class FrpAdditionPop : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> pointText;
    float loopTime = 5;  // seconds the pop stays up

    // Created on first access; every listener is removed when the pop is destroyed.
    engine::Event<>& OnBeginAnimation();
    engine::Event<>& OnEndAnimation();

    // Fire and forget: starts or restarts the pop with "+fanrankPoint".
    void AddFanrankPoint(int fanrankPoint);
    // A pop is showing (from the begin event to the end event).
    bool IsShowing() const { return showing_; }

protected:
    void OnDestroy() override;

private:
    engine::Task<void> Run(int fanrankPoint, int call);

    std::optional<engine::CancellationSource> cts;
    std::unique_ptr<engine::Event<>> onBeginAnimation;
    std::unique_ptr<engine::Event<>> onEndAnimation;
    bool showing_ = false;
    int lastCall_ = 0;
};
