// Drawing and showing the title: one off-screen frame of the title screen
// (also as a share of a 16.7 ms frame), and the wall time from the start of
// the app to the first frame whose start button takes a tap, without a
// server, with frames run as fast as the machine allows (headless --fast).

#include <benchmark/benchmark.h>

#include "AppEngine.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "frame/title/Title.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
using Options = engine::render::Renderer::Options;
const std::filesystem::path kContent = TN_BINARY_DIR "/content";

// An app started as tn-client starts it, on a fresh data folder.
struct App {
    engine::LogCapture quiet;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "tn-bench-render";
    std::unique_ptr<engine::Engine> engine;

    // The screen `width` × `height` (0: the reference phone's).
    explicit App(int width = 0, int height = 0)
    {
        engine = tn_bench::MakeAppEngine(data, kContent);
        if (width > 0 && height > 0) engine::ui::Screen::SetSize(width, height);
        Frame::Boot(*engine);
    }
    ~App()
    {
        engine.reset();
        Common::Init();
        std::filesystem::remove_all(data);
    }
    Title* FindTitle() const
    {
        for (auto* scene : engine->GetSceneManager().LoadedScenes())
            if (auto* t = scene->FindComponent<Title>(true)) return t;
        return nullptr;
    }
    // The start button is shown and the hit test at its label reaches it.
    bool Answerable() const
    {
        auto* title = FindTitle();
        if (!title || !title->homeButton || !title->homeButton->Owner()->IsActiveInHierarchy()) return false;
        auto* label = title->homeButton->Owner()->Find("StartLabel");
        auto* rect = label ? label->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rect && title->homeButton->IsInteractable() &&
               engine::ui::RaycastTop(rect->WorldRect().Center()) == title->homeButton->Owner();
    }
};

// The title drawn whole off screen each time (as a changed screen is), at
// the size given: the reference phone's 1080 × 1920, or the window's default
// 540 × 960.
void BM_DrawTheTitleOffscreen(benchmark::State& state)
{
    engine::ui::Screen::Reset();
    App app(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!app.engine->RunUntil([&] { return app.Answerable(); }, 60 * 60)) {
        state.SkipWithError("the title never became answerable");
        return;
    }
    std::string error;
    auto renderer = engine::render::Renderer::CreateOffscreen({kContent / "fonts" / "ui.ttf"}, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->Draw();  // textures made once
    for (auto _ : state) {
        renderer->Invalidate();  // drawn whole, as a frame that changed
        renderer->Draw();
    }
    // Seconds per draw over the seconds of one frame at 60 a second.
    state.counters["share_of_16.7ms_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawTheTitleOffscreen)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })->ComputeStatistics(
    "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// One engine frame (no drawing) of the title once it has settled: the work the
// engine does every frame when nothing happens on the screen.
void BM_IdleFrameOfTheSettledTitle(benchmark::State& state)
{
    App app;
    if (!app.engine->RunUntil([&] { return app.Answerable(); }, 60 * 60)) {
        state.SkipWithError("the title never became answerable");
        return;
    }
    app.engine->StepFrames(600, kFrameSeconds);  // ten seconds: openings and fades are over
    for (auto _ : state) app.engine->Step(kFrameSeconds);
    // Per cent of one frame at 60 a second (of the elapsed time).
    state.counters["percent_of_16.7ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds / 100,
                                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFrameOfTheSettledTitle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })->ComputeStatistics(
    "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// One whole frame of the settled title as tn-client runs it with a window:
// the engine's frame, the frame collected and compared, drawn and shown only
// when it changed (it does not, once the title has settled). With a display
// (under xvfb-run, say) in a real window of the default 540 × 960; without
// one off screen (the label says which).
void BM_IdleFrameOfTheSettledTitleShown(benchmark::State& state)
{
    engine::ui::Screen::Reset();
    std::string error;
    auto window = engine::platform::Window::Open("bench", 540, 960, &error);
    App app(window ? window->PixelWidth() : 540, window ? window->PixelHeight() : 960);
    if (!app.engine->RunUntil([&] { return app.Answerable(); }, 60 * 60)) {
        state.SkipWithError("the title never became answerable");
        return;
    }
    const Options font{kContent / "fonts" / "ui.ttf"};
    auto renderer = window ? engine::render::Renderer::CreateForWindow(*window, font, &error)
                           : engine::render::Renderer::CreateOffscreen(font, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    app.engine->StepFrames(600, kFrameSeconds);  // ten seconds: openings and fades are over
    const long long drawnBefore = renderer->FramesDrawn();
    for (auto _ : state) {
        app.engine->Step(kFrameSeconds);
        renderer->Draw();
        renderer->Present();
    }
    state.SetLabel(window ? "window" : "offscreen");
    state.counters["frames_drawn"] = static_cast<double>(renderer->FramesDrawn() - drawnBefore);
    state.counters["percent_of_16.7ms_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds / 100,
                                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFrameOfTheSettledTitleShown)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })->ComputeStatistics(
    "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

void BM_StartToAnswerableTitle(benchmark::State& state)
{
    long long frames = 0;
    for (auto _ : state) {
        auto app = std::make_unique<App>();
        frames = 0;
        while (!app->Answerable() && frames < 60 * 60) {
            app->engine->Step(kFrameSeconds);
            ++frames;
        }
        if (frames >= 60 * 60) state.SkipWithError("the title never became answerable");
        state.PauseTiming();  // the teardown is not part of the start
        app.reset();
        state.ResumeTiming();
    }
    state.counters["game_seconds"] = static_cast<double>(frames) * kFrameSeconds;
}
BENCHMARK(BM_StartToAnswerableTitle)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ComputeStatistics(
    "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })->ComputeStatistics(
    "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
