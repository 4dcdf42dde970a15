// The rhythm game under load: a chart of 2,000 notes.
//   BM_LoadChart2000        parsing and checking the chart (what the play
//                           scene does before the session starts)
//   BM_LiveFrameAtDensest   one whole frame of the play scene while the
//                           chart is at its densest (judgement, note
//                           movement, the stage presenter and everything
//                           else a frame runs), played by the auto player;
//                           also as a share of a 16.7 ms frame
//   BM_NotesAtOneInstant/N  the frames around an instant that holds N notes
//                           (all judged in one frame, each pair joined by a
//                           same-time line), from 0.2 s before it to 0.3 s
//                           after: the wall time those 0.5 s of play take

#include <benchmark/benchmark.h>

#include "Statistics.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/crypto/Digest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveNotes.h"
#include "live/LivePlay.h"
#include "live/LiveScore.h"
#include "live/LiveScenes.h"
#include "sounds/PlaceholderAudio.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kNotes = 2000;
const fs::path kContent = TN_BINARY_DIR "/content";

// 2,000 notes, sixteen a second on alternating lanes, with a hold every
// sixteen notes and a same-time pair every twelve: two minutes of play, as
// dense all through as the densest moment of a shipped chart and denser.
LiveLevelData DenseChart()
{
    LiveLevelData chart;
    int t = 2000;
    while (static_cast<int>(chart.notes.size()) < kNotes) {
        const int i = static_cast<int>(chart.notes.size());
        Cats::LiveNote n;
        n.Time = t;
        n.Lane = i % 2;
        if (i % 16 == 5 && kNotes - i >= 2) {
            n.Type = Cats::LiveNoteType::Hold;
            n.Next = i + 1;
            Cats::LiveNote end = n;
            end.Time = t + 250;
            end.Next = -1;
            end.Prev = i;
            chart.notes.push_back(n);
            chart.notes.push_back(end);
            t += 250;
        } else if (i % 12 == 3 && kNotes - i >= 2) {
            Cats::LiveNote other = n;
            other.Lane = 1 - n.Lane;
            chart.notes.push_back(n);
            chart.notes.push_back(other);
        } else {
            chart.notes.push_back(n);
        }
        t += 62;
    }
    Cats::LiveBpm tempo;
    tempo.Time = 2000;
    tempo.BpmValue = 240;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    chart.bpm.push_back(tempo);
    chart.zones.push_back({{30000, 40000, 0, 0}});
    return chart;
}

// `count` notes at 3 s on alternating lanes, and one more at 6 s.
LiveLevelData CrowdChart(int count)
{
    LiveLevelData chart;
    for (int i = 0; i <= count; ++i) {
        Cats::LiveNote n;
        n.Time = i < count ? 3000 : 6000;
        n.Lane = i % 2;
        chart.notes.push_back(n);
    }
    Cats::LiveBpm tempo;
    tempo.BpmValue = 120;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    chart.bpm.push_back(tempo);
    return chart;
}

std::string Bytes(const LiveLevelData& level)
{
    auto bytes = levelgen::WriteLevel(level);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Sha1Hex(const std::string& data)
{
    std::string out;
    for (uint8_t b : engine::crypto::Sha1(engine::crypto::AsBytes(data))) out += fmt::format("{:02x}", b);
    return out;
}

// The hub, the play scene and the dense song in a catalogue of its own.
struct LiveApp {
    engine::LogCapture quiet;
    fs::path folder = fs::temp_directory_path() / "tn-bench-live";
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::audio::AudioSystem> audio;
    LiveLevelData chart;
    // The bench's own auto player (the debug overlay of the default build
    // brings one more to the scene).
    LiveAutoInput* autoInput = nullptr;

    explicit LiveApp(LiveLevelData level) : chart(std::move(level))
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::ui::Screen::Reset();
        auto& store = engine::assets::AssetStore::Shared();
        store.Reset();
        engine::Application::Reset();
        engine::Application::SetDataPath(folder / "data");
        engine::Application::SetContentPath(kContent);
        engine = std::make_unique<engine::Engine>();
        audio = std::make_unique<engine::audio::AudioSystem>();
        Frame::FrameSceneOptions options;
        options.contentDir = kContent;
        Frame::LoadKeyMaterial(kContent / "keys");
        Frame::RegisterGameScenes(engine->GetSceneManager(), options);
        Common::Init();
        engine->GetSceneManager().LoadScene(Frame::kCommonScenePath);
        engine->StepFrames(2);

        // The song: its chart, a silent music clip as long as it, its data assets.
        nlohmann::json entries = nlohmann::json::array();
        auto put = [&](const std::string& key, const std::string& kind, const std::string& file, const std::string& data) {
            std::ofstream(folder / file, std::ios::binary) << data;
            entries.push_back({{"key", key}, {"kind", kind}, {"size", data.size()}, {"hash", Sha1Hex(data)},
                               {"location", file}});
        };
        put("Bench/Chart", "bytes", "chart.bytes", Bytes(chart));
        put("Bench/Score", "data", "score.json", R"({"type":"MusicScore","scores":["Bench/Chart","Bench/Chart"]})");
        const double seconds = chart.notes.back().Time / 1000.0 + 3;
        tn_tools::WriteSound(folder / "music.wav", std::vector<float>(static_cast<size_t>(seconds * 8000)), 8000, 1);
        std::ifstream in(folder / "music.wav", std::ios::binary);
        put("Bench/Music", "audio", "music.wav", std::string(std::istreambuf_iterator<char>(in), {}));
        put("Bench/Sound", "data", "sound.json", R"({"type":"LiveSound","bgm":"Bench/Music"})");
        store.SetContentFolder(folder);
        store.AddShippedCatalogs(kContent / "catalogs");
        store.AddCatalog(*engine::assets::Catalog::Parse(nlohmann::json{{"entries", entries}}.dump(), ""));
        LivePlay::SceneArgument argument;
        argument.liveId = 1;
        argument.assetAddressName = {"", "", "", "Bench/Score", "Bench/Sound"};
        Common::Instance()->SetSceneArgument(argument);
        Common::LoadScene("LivePlay", false, false);
        engine->RunUntil([&] { return Manager() && Manager()->isGamePlaying(); }, 60 * 60);
        auto* scene = engine->GetSceneManager().GetSceneByPath(LiveScenes::kLivePlayScenePath);
        autoInput = scene->CreateObject("Auto")->AddComponent<LiveAutoInput>();
        engine->OnFrameBegin.Add([this] {
            if (auto* m = Manager(); m && m->isGamePlaying()) autoInput->Move(m->noteJudge.Get(), m);
        });
    }
    // The same chart again from its start, the auto player with it, played
    // on to `seconds` of game time.
    void Restart(double seconds)
    {
        auto* manager = Manager();
        manager->Initialize(0);
        autoInput->ResetData();
        auto restart = manager->PlayLiveGame(0);
        while (Game() < seconds || !manager->isGamePlaying()) engine->Step(kFrameSeconds);
    }
    ~LiveApp()
    {
        engine.reset();
        audio.reset();
        Common::Init();
        engine::assets::AssetStore::Shared().Reset();
        fs::remove_all(folder);
    }
    // Found once: a search of the scene, with thousands of notes in it,
    // would cost more than the frame it is asked in.
    LiveManager* Manager()
    {
        if (!manager_)
            if (auto* scene = engine->GetSceneManager().GetSceneByPath(LiveScenes::kLivePlayScenePath))
                manager_ = engine::Ref<LiveManager>(scene->FindComponent<LiveManager>(true));
        return manager_.Get();
    }
    engine::Ref<LiveManager> manager_;
    double Game() { return Manager()->GameTime()->GetGameTime(); }
};

void BM_LoadChart2000(benchmark::State& state)
{
    auto score = std::make_shared<engine::assets::TextAsset>();
    score->text = Bytes(DenseChart());
    LiveLevelDataControl control;
    control.SetMusicScore(score);
    for (auto _ : state) {
        auto result = control.LoadPlayableLevelData();
        benchmark::DoNotOptimize(result);
        if (!result) state.SkipWithError(result.error.c_str());
    }
    state.counters["notes"] = static_cast<double>(control.levelData.notes.size());
}
BENCHMARK(BM_LoadChart2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->Apply(tn_bench::MinMax);

void BM_LiveFrameAtDensest(benchmark::State& state)
{
    LiveApp app(DenseChart());
    auto* manager = app.Manager();
    if (!manager) {
        state.SkipWithError("the play scene did not start");
        return;
    }
    auto* scene = app.engine->GetSceneManager().GetSceneByPath(LiveScenes::kLivePlayScenePath);
    auto* notes = scene->FindComponent<LiveNoteControl>(true);
    size_t onStage = 0;
    // From 20 s on every note has a full stage of notes ahead of it.
    while (app.Game() < 20) app.engine->Step(kFrameSeconds);
    for (auto _ : state) {
        onStage = std::max(onStage, notes->TapNoteList().size() + 2 * notes->HoldNoteList().size());
        if (app.Game() > 110) {  // near the chart's end: play it again to the dense part
            state.PauseTiming();
            app.Restart(20);
            state.ResumeTiming();
        }
        app.engine->Step(kFrameSeconds);
    }
    state.counters["share_of_16.7ms_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["notes_on_stage_max"] = static_cast<double>(onStage);
    // Every note the auto player met was played, none missed.
    const auto* score = manager->LiveScore();
    state.counters["missed"] = static_cast<double>(score ? score->badCount : -1);
}
BENCHMARK(BM_LiveFrameAtDensest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->Apply(tn_bench::MinMax);

void BM_NotesAtOneInstant(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    LiveApp app(CrowdChart(count));
    auto* manager = app.Manager();
    if (!manager) {
        state.SkipWithError("the play scene did not start");
        return;
    }
    while (app.Game() < 2.8) app.engine->Step(kFrameSeconds);
    int judged = 0;
    for (auto _ : state) {
        while (app.Game() < 3.3) app.engine->Step(kFrameSeconds);
        state.PauseTiming();
        const auto* score = manager->LiveScore();
        judged = score ? score->perfectCount : 0;
        app.Restart(2.8);
        state.ResumeTiming();
    }
    state.counters["judged"] = judged;
}
BENCHMARK(BM_NotesAtOneInstant)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->Apply(tn_bench::MinMax);

}  // namespace

BENCHMARK_MAIN();
