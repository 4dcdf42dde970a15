// The shop with a catalogue of N packs and N interior items as the server's
// "shop/list" answers it: one engine frame of the settled shop screen (no
// drawing), the wall time from the load of the shop to its settled screen,
// and the process's peak resident memory once the shop stands. A catalogue of
// 100,000 entries is past the bound of a reply (Server::kMaxReplyBytes): the
// call fails and the shop does not open, so the largest measured is 10,000.
//
//   build/default/bench/bench_shop --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include "AppEngine.h"
#include "Statistics.h"

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Guid.h"
#include "engine/ui/Screen.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "master/GiftItemMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/ItemPackMaster.h"
#include "master/ShopItemMaster.h"
#include "savedata/UserData.h"
#include "savedata/cipher/Encryptor.h"
#include "server/Network.h"
#include "server/Server.h"
#include "shop/ShopScene.h"
#include "support/StaticHttpServer.h"
#include "support/game/MasterRows.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
const std::filesystem::path kContent = TN_BINARY_DIR "/content";

// The enciphered "shop/list" answer with n packs and n interior items of the shipped tables' ids.
std::string Catalogue(int n)
{
    TN::Network::ShopListResponseBody reply;
    reply.error = {200, ""};
    const auto& packs = *ItemPackMaster::Instance().Items;
    const auto& interiors = *InteriorItemMaster::Instance().Items;
    for (int i = 0; i < n; ++i) {
        const int pack = static_cast<int>(packs[static_cast<size_t>(i) % packs.size()].Id());
        const int interior = static_cast<int>(interiors[static_cast<size_t>(i) % interiors.size()].Id());
        reply.param.packs.push_back({pack, 300, 1, 0, "", ""});
        reply.param.interior.push_back({interior, 300, 1, 0, "", "", true, false, 0, 0});
    }
    return Encryptor::EncryptServerString(engine::json::ToJsonText(reply));
}

// The app booted as tn-client boots it, with a logged-in player whose server
// is a loopback server answering the catalogue.
struct ShopApp {
    engine::LogCapture quiet;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "tn-bench-shop";
    tn_test::StaticHttpServer server;
    std::unique_ptr<engine::Engine> engine;

    explicit ShopApp(int n)
    {
        engine = tn_bench::MakeAppEngine(data, kContent);
        Common::Init();
        TN::Network::Server::Init();
        engine->GetSceneManager().LoadScene(Frame::kCommonScenePath);
        TN::Network::Server::EncFunction = [](const std::string& s) { return Encryptor::EncryptServerString(s); };
        TN::Network::Server::DecFunction = [](const std::string& s) { return Encryptor::DecryptServerString(s); };
        TN::Network::Server::SetBaseURL(server.Url());
        tn_test::LoadContentRows<GiftItemMaster>();
        tn_test::LoadContentRows<InteriorItemMaster>();
        tn_test::LoadContentRows<ItemPackMaster>();
        tn_test::LoadContentRows<ShopItemMaster>();
        server.Put("/api/shop/list", Catalogue(n));
        auto* hub = Common::Instance();
        hub->SetNetwork(std::make_unique<Network>(TN::Network::LoginData(engine::Guid::NewGuid(), "bench")));
        hub->UserData()->StateInfo.TutorialStep |= TN::Data::TutorialStepType::Shop;
    }
    ~ShopApp()
    {
        engine.reset();
        TN::Network::Server::EncFunction = nullptr;
        TN::Network::Server::DecFunction = nullptr;
        TN::Network::Server::Init();
        Common::Init();
        engine::Application::Reset();
        std::filesystem::remove_all(data);
    }
    ShopScene* shop = nullptr;
    // Loads the shop and steps until its start is done; false past the bound.
    bool OpenShop()
    {
        Common::LoadScene("Shop", false, false);
        return engine->RunUntil(
            [&] {
                // Looked for until the scene stands (before its rows), then kept.
                if (!shop)
                    for (auto* scene : engine->GetSceneManager().LoadedScenes())
                        if ((shop = scene->FindComponent<ShopScene>(true))) break;
                return shop && shop->IsStartSequenceDone();
            },
            60 * 600);
    }
};

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One engine frame (no drawing) of the shop once it stands and its fade is over.
void BM_FrameOfTheShop(benchmark::State& state)
{
    ShopApp app(static_cast<int>(state.range(0)));
    if (!app.OpenShop()) {
        state.SkipWithError("the shop did not open");
        return;
    }
    app.engine->StepFrames(120, kFrameSeconds);
    for (auto _ : state) app.engine->Step(kFrameSeconds);
    state.counters["rows"] = static_cast<double>(app.shop->PackRows().size() + app.shop->InteriorRows().size());
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024;
}
BENCHMARK(BM_FrameOfTheShop)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

// From the load of the shop to its finished start, wall time.
void BM_OpenTheShop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<ShopApp>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        if (!app->OpenShop()) {
            state.SkipWithError("the shop did not open");
            break;  // the timer may not be touched after an error
        }
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheShop)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply(tn_bench::MinMax);

}  // namespace

BENCHMARK_MAIN();
