// Fuzz target of the master cache: whatever the cache files hold, reading
// them neither crashes nor hangs; the index reads as a record or as none; the
// check that decides whether a table is fetched again agrees with the table's
// own load; and a failed load keeps the rows of the last good one.
//
// The first byte picks what the rest is:
//   0  the raw bytes of the index file
//   1  the plain text of the index (enciphered here)
//   2  the raw bytes of a table's cache file (the second byte picks the table)
//   3  the plain text of a table's cache file (enciphered here; the second byte picks the table)

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "master/CitiesMaster.h"
#include "master/DownloadMasterFlow.h"
#include "master/EventStoryConditionsMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/LivesMaster.h"
#include "master/LoginBonusesMaster.h"
#include "master/MasterSupport.h"
#include "master/ShopItemMaster.h"
#include "savedata/PathInfo.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "support/FuzzTarget.h"

namespace {

// Tables of every field kind: texts, narrowed numbers, flags, optional dates.
using Tables = std::tuple<CitiesMaster, LivesMaster, LoginBonusesMaster, EventStoryConditionsMaster, ShopItemMaster,
                          InteriorItemMaster>;

using tn_fuzz::Require;

void WriteRaw(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Enciphered(const std::string& plain)
{
    return "\xEF\xBB\xBF" + Encryptor::EncryptWithKey(DownloadMasterFlow::serializerName, plain);
}

struct FuzzWorld {
    tn_fuzz::ScratchDir dir;
    std::shared_ptr<const LookupTable> table = tn_fuzz::FixedLookupTable();
    std::unique_ptr<engine::Engine> engine;  // when no engine runs (under libFuzzer); goes before the folder

    engine::Engine& Engine()
    {
        if (auto* running = engine::Engine::Current()) return *running;
        engine::Log::SetConsoleEnabled(false);  // the fuzzer's own output stays readable
        engine = std::make_unique<engine::Engine>();
        return *engine;
    }
};

FuzzWorld& World()
{
    static FuzzWorld world;
    return world;
}

// Loads a table from its cache file; true when the load succeeded.
template <typename Table>
bool Load(engine::Engine& engine)
{
    auto task = Table::Instance().LoadFromServerCache();
    Require(engine.RunUntil([&] { return task.IsDone(); }, 10));
    return !task.IsFaulted();
}

template <typename Table>
void CheckTable(engine::Engine& engine, const std::string& bytes)
{
    const std::string path = MasterSupport::CacheDirectory() + DownloadMasterFlow::GetMD5HashedString(Table::fileName);
    // A good load first: "[]" leaves a present, empty row array to keep.
    Table::ResetInstance();
    WriteRaw(path, Enciphered("[]"));
    Require(Load<Table>(engine));

    WriteRaw(path, bytes);
    const bool reads = DownloadMasterFlow::CachedTableReads(Table::fileName, path);
    const bool loaded = Load<Table>(engine);
    Require(reads == loaded);
    Require(Table::Instance().Items != nullptr);
    if (!loaded) Require(Table::Instance().Items->empty());
}

template <std::size_t... I>
void CheckTableAt(std::size_t index, engine::Engine& engine, const std::string& bytes, std::index_sequence<I...>)
{
    ((index == I ? CheckTable<std::tuple_element_t<I, Tables>>(engine, bytes) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzWorld& world = World();
    if (size < 2) return 0;
    engine::Application::SetDataPath(world.dir.Path());
    LookupTable::Install(world.table);
    const Utilities::PathInfo cache = AppFilePathUtility::CacheDataPath();
    Utilities::PathInfo::SafeCreateDirectory(cache);

    const int mode = data[0] % 4;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode < 2) {
        const auto index = DownloadMasterFlow::GetIndexCachePathInfo();
        WriteRaw(index.FullPath, mode == 0 ? rest : Enciphered(rest));
        // Never throws; what a run would write back from it reads as the same.
        const std::string text = engine::json::ToJsonText(DownloadMasterFlow::LoadTableIndexCache(index));
        WriteRaw(index.FullPath, Enciphered(text));
        Require(engine::json::ToJsonText(DownloadMasterFlow::LoadTableIndexCache(index)) == text);
        return 0;
    }
    const std::size_t table = static_cast<std::uint8_t>(rest[0]) % std::tuple_size_v<Tables>;
    const std::string bytes = rest.substr(1);
    CheckTableAt(table, world.Engine(), mode == 2 ? bytes : Enciphered(bytes),
                 std::make_index_sequence<std::tuple_size_v<Tables>>());
    return 0;
}
