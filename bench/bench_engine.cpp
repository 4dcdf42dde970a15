// The frame loop: resuming tasks that wait for the next frame (1,000 to
// 100,000 of them: the cost per task stays flat), and one frame of the app
// with nothing to do.

#include <benchmark/benchmark.h>

#include <vector>

#include "Statistics.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"

namespace {

engine::Task<void> WaitForever(const bool& stop)
{
    while (!stop) co_await engine::NextFrame();
}

void BM_ResumeTasksWaitingForTheNextFrame(benchmark::State& state)
{
    engine::Engine engine;
    bool stop = false;
    std::vector<engine::Task<void>> tasks;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) tasks.push_back(WaitForever(stop));
    for (auto _ : state) engine.Step();
    state.SetItemsProcessed(state.iterations() * count);
    stop = true;
    engine.Step();
}
BENCHMARK(BM_ResumeTasksWaitingForTheNextFrame)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(tn_bench::MinMax);

void BM_EmptyFrameOfTheApp(benchmark::State& state)
{
    engine::LogCapture quiet;
    engine::Engine engine;
    Frame::RegisterGameScenes(engine.GetSceneManager(), {});
    Frame::Boot(engine);
    engine.StepFrames(120);  // the start-up and the logo settle
    for (auto _ : state) engine.Step();
    Common::Init();
}
BENCHMARK(BM_EmptyFrameOfTheApp)->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

}  // namespace

BENCHMARK_MAIN();
