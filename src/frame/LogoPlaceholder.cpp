/*
 * Waits for the scenes in one coroutine and then fades in, skipping the fade when the hub, layer
 * or fader is missing.
 */
#include "frame/LogoPlaceholder.h"

#include "frame/Common.h"
#include "ui/TopScreenLayer.h"

void LogoPlaceholder::Start() { Spawn(StartRoutine()); }

engine::Task<void> LogoPlaceholder::StartRoutine()
{
    co_await Common::WaitForSceneReady(false, true);
    auto* hub = Common::Instance();
    if (hub && hub->TopScreenLayer() && hub->TopScreenLayer()->FadeInAndOut())
        co_await hub->TopScreenLayer()->FadeInAndOut()->FadeIn();
}
