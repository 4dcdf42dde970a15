// The master tables: deciphering and loading all twenty-nine tables of the
// shipped content from the cache, beside its parts and beside what
// nlohmann-json alone needs to parse the same texts.
//
//   BM_LoadAllTablesFromEncipheredCache   read + decipher + parse + convert, as after login
//   BM_LoadAllTablesFromPlainCache        the same without the cipher
//   BM_DecipherAllTables                  the cipher alone
//   BM_ParseAllTablesWithNlohmannJson     nlohmann::json::parse of the plain texts
//
// Each load waits one frame before it reads (the step costs a frame of an
// empty engine); the figures are per load of all tables.

#include <benchmark/benchmark.h>

#include "Statistics.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "master/DownloadMasterFlow.h"
#include "master/MasterSupport.h"
#include "master/MasterTables.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Seeded(std::uint32_t seed, std::size_t n)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data folder with every shipped table in the cache, enciphered or plain.
class Setting {
public:
    explicit Setting(bool enciphered)
        : root_(fs::temp_directory_path() / ("tn-bench-master-" + std::to_string(std::random_device{}())))
    {
        engine::Application::SetDataPath(root_);
        LookupTable::Install(
            std::make_shared<const LookupTable>(Seeded(1, 1024), Seeded(2, 1024), Seeded(3, 768), 100, 500));
        fs::create_directories(MasterSupport::CacheDirectory());
        const fs::path content = fs::path(__FILE__).parent_path().parent_path() / "content" / "master";
        for (const auto& name : MasterTables::FileNames()) {
            std::string text = ReadFile(content / (name + ".json"));
            if (text.empty()) throw std::runtime_error("no content for " + name);
            plain.push_back(text);
            std::string stored =
                enciphered ? "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(DownloadMasterFlow::serializerName, text) : text;
            cached.push_back(stored.substr(enciphered ? 3 : 0));
            std::ofstream(MasterSupport::CacheDirectory() + DownloadMasterFlow::GetMD5HashedString(name),
                          std::ios::binary)
                << stored;
            bytes += static_cast<std::int64_t>(text.size());
        }
    }
    ~Setting()
    {
        MasterTables::ResetAll();
        LookupTable::Install(nullptr);
        engine::Application::Reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::vector<std::string> plain;   // the JSON texts
    std::vector<std::string> cached;  // the cache files' texts (cipher text without the mark, or JSON)
    std::int64_t bytes = 0;           // of JSON text

private:
    fs::path root_;
};

void LoadAll(benchmark::State& state, bool enciphered)
{
    engine::LogCapture quiet;
    Setting setting(enciphered);
    engine::Engine engine;
    for (auto _ : state) {
        MasterTables::ResetAll();
        auto load = MasterTables::LoadAllFromServerCache();
        while (!load.IsDone()) engine.Step();
        load.Result();
    }
    state.SetBytesProcessed(state.iterations() * setting.bytes);
}

void BM_LoadAllTablesFromEncipheredCache(benchmark::State& state) { LoadAll(state, true); }
BENCHMARK(BM_LoadAllTablesFromEncipheredCache)->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

void BM_LoadAllTablesFromPlainCache(benchmark::State& state) { LoadAll(state, false); }
BENCHMARK(BM_LoadAllTablesFromPlainCache)->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

void BM_DecipherAllTables(benchmark::State& state)
{
    Setting setting(true);
    for (auto _ : state)
        for (const auto& text : setting.cached)
            benchmark::DoNotOptimize(Encryptor::DecryptWithKey(DownloadMasterFlow::serializerName, text));
    state.SetBytesProcessed(state.iterations() * setting.bytes);
}
BENCHMARK(BM_DecipherAllTables)->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

void BM_ParseAllTablesWithNlohmannJson(benchmark::State& state)
{
    Setting setting(false);
    for (auto _ : state)
        for (const auto& text : setting.plain) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(state.iterations() * setting.bytes);
}
BENCHMARK(BM_ParseAllTablesWithNlohmannJson)->Unit(benchmark::kMicrosecond)->Apply(tn_bench::MinMax);

}  // namespace

BENCHMARK_MAIN();
