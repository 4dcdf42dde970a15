// The server road: the client-side cost of one exchange (record → JSON →
// cipher → Base64, and back) at 1 KiB and 100 KiB of JSON, one call to its
// end in the client's CPU time, and exchanges per second against
// tn-devserver on loopback.
//
//   build/default/bench/bench_server --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include "Statistics.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/platform/Log.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "server/Network.h"
#include "server/Server.h"
#include "support/DevServer.h"

namespace {

using namespace TN::Network;

void InstallKeys()
{
    static bool done = false;
    if (done) return;
    LookupTable::Install(LookupTable::LoadFromFolder(tn_test::DevServer::KeysDir()));
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    done = true;
}

// A present list whose JSON is at least `bytes` long.
PresentListResponseBody BodyOfSize(std::size_t bytes)
{
    PresentListResponseBody r;
    r.error = {200, ""};
    r.sceneCode = SceneResultCode::Success;
    int id = 1;
    while (engine::json::ToJsonText(r).size() < bytes)
        r.param.beforeList.push_back({0, id, id, 100, 1, "2026-12-31 23:59:59", "2026-12-27 10:00:00"}), ++id;
    return r;
}

void BM_RequestSide(benchmark::State& state)
{
    InstallKeys();
    auto record = BodyOfSize(static_cast<std::size_t>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string json = engine::json::ToJsonText(record);
        std::string wire = Encryptor::EncryptServerString(json);
        size = json.size();
        benchmark::DoNotOptimize(wire);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_ReplySide(benchmark::State& state)
{
    InstallKeys();
    const std::string json = engine::json::ToJsonText(BodyOfSize(static_cast<std::size_t>(state.range(0))));
    const std::string wire = Encryptor::EncryptServerString(json);
    for (auto _ : state) {
        auto record = engine::json::FromJsonText<PresentListResponseBody>(Encryptor::DecryptServerString(wire));
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

void BM_WholeExchangeOnTheClient(benchmark::State& state)
{
    InstallKeys();
    auto record = BodyOfSize(static_cast<std::size_t>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string json = engine::json::ToJsonText(record);
        std::string wire = Encryptor::EncryptServerString(json);
        auto back = engine::json::FromJsonText<PresentListResponseBody>(Encryptor::DecryptServerString(wire));
        size = json.size();
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(BM_RequestSide)->Arg(1024)->Arg(100 * 1024)->Apply(tn_bench::MinMax);
BENCHMARK(BM_ReplySide)->Arg(1024)->Arg(100 * 1024)->Apply(tn_bench::MinMax);
BENCHMARK(BM_WholeExchangeOnTheClient)->Arg(1024)->Arg(100 * 1024)->Apply(tn_bench::MinMax);

// A logged-in player of a tn-devserver of its own, with the engine whose
// frames carry the exchanges.
struct LoggedInPlayer {
    tn_test::DevServer server;
    engine::Engine engine;
    std::unique_ptr<Network> player;

    explicit LoggedInPlayer(benchmark::State& state)
    {
        InstallKeys();
        Server::Init();
        Server::SetBaseURL(server.BaseUrl());
        Server::EncFunction = [](const std::string& s) { return Encryptor::EncryptServerString(s); };
        Server::DecFunction = [](const std::string& s) { return Encryptor::DecryptServerString(s); };
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 1;
        engine.GetHttp().SetSettings(settings);
        auto guid = engine::Guid::NewGuid();
        auto regist = Finish(Network::RegistRequestAsync(RegistRequestBody(guid, "bench", 13, {2000, 1})));
        if (!regist || !regist->IsSuccess()) {
            state.SkipWithError("registration failed");
            return;
        }
        player = std::make_unique<Network>(LoginData(guid, regist->param.loginId));
        if (auto login = Finish(player->LoginRequestAsync()); !login || !login->IsSuccess()) {
            state.SkipWithError("login failed");
            player.reset();
        }
    }
    ~LoggedInPlayer()
    {
        Server::EncFunction = nullptr;
        Server::DecFunction = nullptr;
    }
    template <typename T>
    T Finish(engine::Task<T> task)
    {
        engine.RunUntil([&] { return task.IsDone(); }, 1'000'000);
        return task.Result();
    }
};

// One call after another, each to its end, in the CPU time of this process
// (the client; the devserver is a process of its own): 0 "home", which only
// reads and so goes over the connection kept from the call before; 1
// "tutorial/update", which changes the player's state and so goes on a
// connection of its own; 2 "home" with the server closing each connection
// after its reply, so that each call connects anew, as every call did before
// connections were kept.
void BM_OneCallInProcessCpu(benchmark::State& state)
{
    LoggedInPlayer p(state);
    if (!p.player) return;
    const bool reads = state.range(0) != 1;
    const bool freshConnections = state.range(0) == 2;
    if (freshConnections) p.server.Fault(R"({"path":"home","kind":"closeAfterReply","count":1000000000})");
    for (auto _ : state) {
        bool ok = false;
        if (reads) {
            auto r = p.Finish(p.player->HomeRequestAsync());
            ok = r && r->IsSuccess();
        } else {
            auto r = p.Finish(p.player->TutorialUpdateRequestAsync({TN::Data::TutorialStepType::Home}));
            ok = r && r->IsSuccess();
        }
        if (!ok) {
            state.SkipWithError("a call failed");
            break;
        }
    }
    state.SetLabel(freshConnections ? "home, a new connection each" : reads ? "home" : "tutorial/update");
}
BENCHMARK(BM_OneCallInProcessCpu)->Arg(0)->Arg(1)->Arg(2)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

// "home" calls of a logged-in player, `range(0)` in flight at once, through
// the whole road (Network, transport, libcurl, the devserver and back).
void BM_ExchangesAgainstTheDevServer(benchmark::State& state)
{
    LoggedInPlayer p(state);
    if (!p.player) return;
    auto& engine = p.engine;
    auto& player = *p.player;
    const auto inFlight = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<Network::Response<HomeResponseBody>> calls;
        for (int i = 0; i < inFlight; ++i) calls.push_back(player.HomeRequestAsync());
        engine.RunUntil(
            [&] {
                for (auto& c : calls)
                    if (!c.IsDone()) return false;
                return true;
            },
            1'000'000);
        for (auto& c : calls) {
            auto r = c.Result();
            if (!r || !r->IsSuccess()) state.SkipWithError("a call failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * inFlight);
}

BENCHMARK(BM_ExchangesAgainstTheDevServer)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
