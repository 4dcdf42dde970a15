// tn-client: picks the backends, registers the scenes and runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "live/LiveScenes.h"

int main(int argc, char** argv)
{
    std::string error;
    auto options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "tn-client: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    // Folders: the command line, else the environment, else the defaults of
    // this build.
    engine::Application::Configure(0, nullptr);
    std::filesystem::path content = options->contentDir ? std::filesystem::path(*options->contentDir)
                                                        : std::filesystem::path(TN_DEFAULT_CONTENT_DIR);
    if (options->contentDir || !std::getenv("TN_CONTENT_DIR")) engine::Application::SetContentPath(content);
    content = engine::Application::StreamingAssetsPath();
    if (options->keysDir) engine::Application::SetKeyMaterialPath(*options->keysDir);
    if (options->dataDir) {
        engine::Application::SetDataPath(*options->dataDir);
    } else if (!std::getenv("TN_DATA_DIR")) {
        const char* home = std::getenv("HOME");
        engine::Application::SetDataPath(std::filesystem::path(home ? home : ".") / ".local/share/tn-client");
    }

    // Headless runs on a virtual clock, as fast as the machine allows; with a
    // window the loop follows the machine's clock.
    std::unique_ptr<engine::Clock> clock;
    if (!options->headless) clock = std::make_unique<engine::SystemClock>();
    engine::Engine engine(std::move(clock));
    // Headless: a silent output that follows the frames; else the sound card
    // (the silent one when no card can be opened).
    engine::audio::AudioSystem audio(options->headless ? nullptr : engine::audio::MakeSdlAudioBackend());

    Frame::FrameSceneOptions sceneOptions;
    sceneOptions.serverBaseURL = options->serverURL;
    sceneOptions.contentDir = content;
    if (!Frame::LoadKeyMaterial(engine::Application::KeyMaterialPath())) {
        std::fprintf(stderr, "tn-client: no usable key material in %s (give --keys DIR)\n",
                     engine::Application::KeyMaterialPath().c_str());
        return 1;
    }
    Frame::RegisterFrameScenes(engine.GetSceneManager(), sceneOptions);
    LiveScenes::Register(engine.GetSceneManager());
    if (!Frame::Boot(engine)) {
        std::fprintf(stderr, "tn-client: the application did not start\n");
        return 1;
    }

    bool exitNow = false;
    auto* loader = Common::Instance()->SceneGroupLoader();
    loader->Completed.Add([&](const std::string&, const std::string& group) {
        if (options->traceScenes) {
            std::printf("scene: %s\n", group.c_str());
            std::fflush(stdout);
        }
        if (options->exitOnScene && *options->exitOnScene == group) exitNow = true;
    });

    const double delta = engine::Engine::kDefaultDelta;
    long long frame = 0;
    while (!exitNow) {
        if (options->maxFrames && frame >= *options->maxFrames) break;
        if (!options->headless) {
            double target = frame * delta;
            double now = engine.GetClock().Now();
            if (now < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - now));
        }
        engine.Step(delta);
        ++frame;
    }
    if (exitNow) {
        // Let the frame that completed the change finish its work.
        engine.Step(delta);
        return 0;
    }
    return options->exitOnScene ? 1 : 0;
}
