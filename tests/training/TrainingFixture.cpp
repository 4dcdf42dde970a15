#include "training/TrainingFixture.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/json/JsonDefine.h"
#include "frame/SceneGroupLoader.h"
#include "master/CharacterStatusLevelsMaster.h"
#include "master/MainStoryConditionsMaster.h"
#include "master/MasterTables.h"
#include "master/TrainingsMaster.h"
#include "training/MiniGameRandom.h"
#include "training/MiniGameRecords.h"
#include "training/TrainingSelect.h"
#include "support/game/MasterRows.h"

namespace tn_test {
namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

template <typename Table>
void Fill(const std::string& fileName)
{
    using Row = typename Table::Row;
    auto records = engine::json::Json::parse(ReadFile(std::string(TN_SOURCE_DIR) + "/content/master/" + fileName + ".json"));
    std::vector<Row> rows;
    for (const auto& record : records) {
        typename Row::Data data;
        TnJsonRead(record, data);
        rows.push_back(Row::Convert(data));
    }
    tn_test::SetRows<Table>(std::move(rows));
}

}  // namespace

TrainingTest::TrainingTest()
{
    Boot(false);
    LoadBuildCatalogue();
    LoadTrainingTables();
    MiniGameRandom::Seed(7);
    Loader().Completed.Add([this](const std::string&, const std::string& group) { groupsSeen.push_back(group); });
    auto& player = Player();
    player.Info.currentDokidoki = 10;
    player.Info.maxDokidoki = 30;
    player.TrainingInfo.statusValues.assign(5, TN::Network::StatusValue{1, 0, 0, 20});
}

TrainingTest::~TrainingTest()
{
    engine::assets::AssetStore::Shared().Reset();
    MasterTables::ResetAll();
}

void LoadBuildCatalogue()
{
    // Beside the shipped catalogues, with its files where the build left them
    // (below the content folder, as the app's download cache would hold them).
    auto& store = engine::assets::AssetStore::Shared();
    store.SetContentFolder(TN_BINARY_DIR "/content");
    auto catalog = nlohmann::ordered_json::parse(ReadFile(TN_BINARY_DIR "/content/assets/Android/catalog_1.0.json"));
    for (auto& entry : catalog["entries"])
        if (entry.contains("location")) entry["location"] = "assets/Android/" + entry["location"].get<std::string>();
    std::string error;
    auto parsed = engine::assets::Catalog::Parse(catalog.dump(), "", &error);
    ASSERT_TRUE(parsed) << error;
    store.AddCatalog(std::move(*parsed));
    AddSceneCatalogue();
}

void AddSceneCatalogue()
{
    std::string error;
    auto scenes = engine::assets::Catalog::Parse(
        ReadFile(std::string(TN_BINARY_DIR) + "/content/catalogs/addressable_scenes.json"), "", &error);
    ASSERT_TRUE(scenes) << error;
    engine::assets::AssetStore::Shared().AddCatalog(std::move(*scenes));
}

void LoadTrainingTables()
{
    Fill<TrainingsMaster>(TrainingsMaster::fileName);
    Fill<CharacterStatusLevelsMaster>(CharacterStatusLevelsMaster::fileName);
    Fill<MainStoryConditionsMaster>(MainStoryConditionsMaster::fileName);
}

bool TrainingTest::StartGame(const std::string& assetName, int useDokidoki, int numberOfPlays)
{
    TrainingSelect::RegisterMiniGameScenes();
    const auto& rows = *TrainingsMaster::Instance().Items;
    for (const auto& row : rows)
        if (row.AssetName == assetName) {
            MiniGameSceneArgument argument;
            argument.id = static_cast<int>(row.Id());
            argument.useDokidoki = useDokidoki;
            argument.assetAddress = assetName;
            argument.numberOfPlays = numberOfPlays;
            Hub().SetSceneArgument(argument);
        }
    Common::LoadScene(assetName, false, false);
    return WaitForGroup(assetName);
}

bool TrainingTest::Reached(const std::string& group, size_t since, int maxFrames)
{
    return RunUntil([&] {
        for (size_t i = since; i < groupsSeen.size(); ++i)
            if (groupsSeen[i] == group) return true;
        return false;
    }, maxFrames);
}

bool TrainingTest::WaitForGroup(const std::string& group, int maxFrames)
{
    return RunUntil([&] { return Loader().CurrentGroupName() == group && !Hub().LoadingSceneGroup(); }, maxFrames);
}

}  // namespace tn_test
