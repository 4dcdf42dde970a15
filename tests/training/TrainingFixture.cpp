/*
 * Boots the hub for the training tests and drives a mini-game from its start to its result. The
 * constructor fills the master tables and records each completed group change in groupsSeen.
 * Reached searches that record, so it also finds a group that was left again quickly, while
 * WaitForGroup looks only at the current one. The waiting helpers run frames up to a limit and
 * return false when it is used up, so callers have to assert on them. The short accessors of
 * MiniGameSceneTest look up the manager on every call and need its scene to be loaded.
 */
#include "training/TrainingFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/crypto/Digest.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/SystemWindow.h"
#include "training/MiniGameManager.h"
#include "ui/MenuRoot.h"
#include "engine/json/JsonDefine.h"
#include "frame/SceneGroupLoader.h"
#include "master/CharacterStatusLevelsMaster.h"
#include "master/MainStoryConditionsMaster.h"
#include "master/MasterTables.h"
#include "master/TrainingsMaster.h"
#include "training/MiniGameRandom.h"
#include "training/MiniGameRecords.h"
#include "training/TrainingSelect.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "live/GameTime.h"
#include "support/game/MasterRows.h"

namespace tn_test {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces a table's rows with those of its JSON file in the source tree. Each record is read into
// the plain Data form first and then converted to a Row.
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
    // A fixed seed makes the random choices the same in every run.
    MiniGameRandom::Seed(7);
    Loader().Completed.Add([this](const std::string&, const std::string& group) { groupsSeen.push_back(group); });
    auto& player = Player();
    player.Info.currentDokidoki = 10;
    player.Info.maxDokidoki = 30;
    player.TrainingInfo.statusValues.assign(5, TN::Network::StatusValue{1, 0, 0, 20});
}

TrainingTest::~TrainingTest()
{
    // The store and the tables are shared by the whole process, so they are emptied for the next
    // test. This body runs before damaged_ is destroyed, so the store is reset while a copied
    // content folder still exists.
    engine::assets::AssetStore::Shared().Reset();
    MasterTables::ResetAll();
}

void LoadTrainingTables()
{
    Fill<TrainingsMaster>(TrainingsMaster::fileName);
    Fill<CharacterStatusLevelsMaster>(CharacterStatusLevelsMaster::fileName);
    Fill<MainStoryConditionsMaster>(MainStoryConditionsMaster::fileName);
}

// The argument is set only when a row of the trainings table has this asset name; with an unknown
// name the scene is still requested, but with whatever argument the hub held before.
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

void TrainingTest::UseDamagedLevel(const std::string& assetName, const std::string& bytes)
{
    namespace fs = std::filesystem;
    // The level is replaced in a copy, so the build's own folder stays intact for other tests. A
    // second call in the same test makes a new copy and drops the earlier one.
    damaged_ = std::make_unique<TempDir>();
    const fs::path source = fs::path(TN_BINARY_DIR) / "content/assets/Android";
    fs::copy(source, damaged_->Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement.
    std::ofstream(*damaged_ / ("training_" + assetName + "_level.bytes"), std::ios::binary | std::ios::trunc) << bytes;
    std::ifstream in(*damaged_ / "catalog_1.0.json");
    auto catalog = nlohmann::ordered_json::parse(in);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hash;
    // Two hex digits per byte, high half first: 0xAF becomes "af".
    for (uint8_t b : engine::crypto::Sha1(engine::crypto::AsBytes(bytes))) (hash += kHex[b >> 4]) += kHex[b & 15];
    for (auto& entry : catalog["entries"])
        if (entry["key"] == "Training/" + assetName + "/Level") {
            // Size and hash are made to fit the new bytes, so that the damage is met when the
            // level is read and not already as a catalogue mismatch.
            entry["size"] = bytes.size();
            entry["hash"] = hash;
        }
    auto& store = engine::assets::AssetStore::Shared();
    store.Reset();
    store.SetContentFolder(damaged_->Path());
    store.AddCatalog(*engine::assets::Catalog::Parse(catalog.dump(), ""));
    // The store was reset above, so the scene entries have to be added again.
    AddSceneCatalogue();
}

// A failed ASSERT here leaves only this function; the calling test goes on with its next step.
void TrainingTest::ExpectRefusedWithTheHeartsBack(const std::string& assetName)
{
    // StartGame takes no hearts itself, so the state after spending is set by hand: 10 - 3 = 7.
    // The refusal must bring it back to 10.
    Player().Info.currentDokidoki = 7;
    ASSERT_TRUE(StartGame(assetName, 3));
    auto* errors = Hub().MenuLayerRoot()->ErrorModalLayer();
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<SystemWindow*>(errors->PeekContent()) != nullptr; }, 600));
    Frames(60);
    auto* window = dynamic_cast<SystemWindow*>(errors->PeekContent());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->ContentText().find("ドキドキは戻りました"), std::string::npos);
    auto* manager = Find<MiniGameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetStatus(), GeneralDefine::MiniGameStatus::Playing);
    // Taken before the click, so that only group changes caused by it count.
    size_t since = groupsSeen.size();
    window->Button1()->Button()->Click();
    ASSERT_TRUE(Reached("TrainingSelect", since));
    EXPECT_EQ(Player().Info.currentDokidoki, 10);
    // Without a server the select goes on to the title; let it settle.
    ASSERT_TRUE(Reached("Logo", since));
    Frames(30);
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

double MiniGameSceneTest::Clock() { return Manager()->GetGameTime()->GetGameTime(); }

float MiniGameSceneTest::NoteTime(int i) { return Manager()->NotesTime().GetNoteTime(i); }

int MiniGameSceneTest::Good() { return Manager()->ScoreManager()->GoodCount(); }

int MiniGameSceneTest::Bad() { return Manager()->ScoreManager()->BadCount(); }

bool MiniGameSceneTest::Playing()
{
    // The manager is tested for null because its scene may not be there yet in the first frames.
    return RunUntil([&] { return Manager() && Manager()->GetStatus() == GeneralDefine::MiniGameStatus::Playing; }, 1200);
}

// Stops on the first frame at or past t, so the clock can be up to a frame late; tests have to
// leave room for that.
bool MiniGameSceneTest::RunToClock(double t) { return RunUntil([&] { return Clock() >= t; }, 3000); }

#if TN_DEBUG_TOOLS
void MiniGameSceneTest::Auto(bool on)
{
    auto* debug = Find<MiniGameDebug>();
    ASSERT_NE(debug, nullptr);
    debug->AutoToggle()->SetIsOn(on);
}
#endif

std::optional<TrainingResultSceneArgument> MiniGameSceneTest::RunToResult(int maxFrames)
{
    std::optional<TrainingResultSceneArgument> seen;
    auto id = Loader().Completed.Add([&](const std::string&, const std::string& group) {
        // The argument is copied at the moment the result group completes, since the hub may hold
        // another one later.
        if (auto* argument = Hub().SceneArgumentAs<TrainingResultSceneArgument>(); argument && group == "TrainingResult")
            seen = *argument;
    });
    RunUntil([&] { return seen.has_value(); }, maxFrames);
    // The listener refers to local variables and must be gone before they are. After a timeout the
    // returned optional is empty.
    Loader().Completed.Remove(id);
    return seen;
}

}  // namespace tn_test
