// tn-client: picks the backends, registers the scenes and runs the frame loop.

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "Display.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"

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

    if (options->device) {
        const auto& names = DeviceProfileNames();
        auto index = std::find(names.begin(), names.end(), *options->device) - names.begin();
        engine::ui::Screen::Apply(engine::ui::DeviceProfiles::All()[static_cast<size_t>(index)]);
    }

    // Frames are 1/60 s of the game's clock and are paced to the machine's
    // clock, so that time-outs last as long as they say; with a window the
    // real time is the machine's, headless the frames' own (`--fast` then runs
    // them as fast as the machine allows).
    Display display({.headless = options->headless,
                     .deviceForced = options->device.has_value(),
                     .screenshotDir = options->screenshotDir ? std::optional<std::filesystem::path>(*options->screenshotDir)
                                                             : std::nullopt,
                     .screenshotAt = options->screenshotAt,
                     .font = content / "fonts" / "ui.ttf"});
    engine::Engine engine(display.HasWindow() ? std::make_unique<engine::SystemClock>() : nullptr);
    display.Attach(engine);
    const bool paced = display.HasWindow() || !options->fast;
    // With a window the sound card plays (the silent output when no card can
    // be opened); headless, a silent output follows the frames.
    engine::audio::AudioSystem audio(display.HasWindow() ? engine::audio::MakeSdlAudioBackend() : nullptr);

    Frame::FrameSceneOptions sceneOptions;
    sceneOptions.serverBaseURL = options->serverURL;
    sceneOptions.contentDir = content;
    if (!Frame::LoadKeyMaterial(engine::Application::KeyMaterialPath())) {
        std::fprintf(stderr, "tn-client: no usable key material in %s (give --keys DIR)\n",
                     engine::Application::KeyMaterialPath().c_str());
        return 1;
    }
    Frame::RegisterGameScenes(engine.GetSceneManager(), sceneOptions);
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
        display.RequestScreenshot(group);
    });

    const double delta = engine::Engine::kDefaultDelta;
    const auto start = std::chrono::steady_clock::now();
    long long frame = 0;
    bool closed = false;
    // Leaves after the frame that completed the awaited change, once its screenshot is written.
    while (!(exitNow && !display.ScreenshotPending())) {
        if (options->maxFrames && frame >= *options->maxFrames) break;
        if (paced) std::this_thread::sleep_until(start + std::chrono::duration<double>(frame * delta));
        display.BeginFrame();
        if (display.CloseRequested()) {
            closed = true;
            break;
        }
        engine.Step(delta);
        display.EndFrame(frame);
        ++frame;
    }
    if (closed) {
        // Closing the window ends the run as the phone pauses an application.
        engine.SetApplicationPause(true);
        engine.Step(delta);
        return 0;
    }
    if (exitNow) {
        // Let the frame that completed the change finish its work.
        engine.Step(delta);
        return 0;
    }
    return options->exitOnScene ? 1 : 0;
}
