/*
 * Sets the engine up before the first scene and then leads into the logo. RuntimeInitialize turns
 * statistics off and loads the persistent scene; later Start spawns a coroutine that sets the
 * server address, resets the audio output, asks for the Logo scene and, a frame on, resets the
 * device.
 */
#include "frame/Startup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"

void Startup::DisableAnalytics()
{
    engine::Analytics::enabled = false;
    engine::Analytics::deviceStatsEnabled = false;
    engine::Analytics::limitUserTracking = true;
    engine::Analytics::initializeOnStartup = false;
    engine::Analytics::performanceReporting = false;
}

void Startup::RuntimeInitialize()
{
    // Comes before the engine check, so the flags are set even when there is no current engine.
    DisableAnalytics();
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    // Loaded at once, so the hub exists when the first scene starts.
    if (!engine->GetSceneManager().LoadScene("Common")) engine::Log::Error("the persistent scene Common did not load");
}

void Startup::Start() { Spawn(StartRoutine()); }

engine::Task<void> Startup::StartRoutine()
{
    if (serverURL) TN::Network::Server::SetBaseURL(serverURL->BaseURL(), false);
    // The same output, with a DSP buffer of 256 samples.
    if (auto* audio = engine::audio::AudioSystem::Current()) {
        auto config = audio->GetConfiguration();
        config.dspBufferSize = 256;
        audio->Reset(config);
    }
    Common::LoadScene("Logo", true, false);
    co_await engine::NextFrame();
    Common::ResetDevice();
}
