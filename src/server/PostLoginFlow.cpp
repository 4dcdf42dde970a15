/*
 * Runs the steps after a login strictly in sequence, awaiting each before the next starts and
 * leaving at the first that does not succeed. Master data comes first, then four requests whose
 * answers are copied into the hub's user data. The interior inventory joins two of those answers,
 * so it is built last.
 */
#include "server/PostLoginFlow.h"

#include <exception>
#include <memory>
#include <optional>
#include <typeinfo>

#include "engine/platform/Log.h"
#include "frame/Common.h"
#include "home/UserStockInteriorItemInfo.h"
#include "master/CitiesMaster.h"
#include "master/DownloadMasterFlow.h"
#include "master/MainStoriesMaster.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "server/Network.h"

using TN::Network::SceneResultCode;

namespace {

// Looked up afresh after each reply rather than kept across an await. When it gives null, that
// answer is not stored but the run goes on.
TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

}  // namespace

engine::Task<SceneResultCode> PostLoginFlow::Execute()
{
    if (!network) co_return SceneResultCode::ReturnToTitle;
    Common::ConnectingRegion connecting;
    Common::TouchBlockRegion block;

    DownloadMasterFlow download;
    const auto downloaded = co_await download.Execute();
    if (downloaded != SceneResultCode::Success) co_return downloaded;

    // C++ forbids co_await inside a catch handler, so this flag carries the failure out and the
    // window is opened after the block.
    bool tablesLoaded = true;
    try {
        co_await LoadFromAllServerCache();
    } catch (const std::exception& e) {
        engine::Log::Error("マスターデータを読み込めません: {0}", e.what());
        tablesLoaded = false;
    }
    if (!tablesLoaded) {
        co_await Network::OpenErrorWindow(Network::WindowButtons::Ok, Network::ErrorTitle, Network::Error_0000);
        co_return SceneResultCode::ReturnToTitle;
    }

    auto training = co_await network->RecommendedTrainingRequestAsync();
    // The empty optional must be ruled out before sceneCode is read. The request has already dealt
    // with its own error window, so none is opened here.
    if (!training) co_return SceneResultCode::Failed;
    if (!training->IsSuccess()) co_return training->sceneCode;
    if (auto* data = Data()) data->TrainingInfo.statusValues = training->param.statusValues;

    auto lives = co_await network->LiveListRequestAsync();
    if (!lives) co_return SceneResultCode::Failed;
    if (!lives->IsSuccess()) co_return lives->sceneCode;
    if (auto* data = Data()) {
        // Replaces the stored LiveInfo whole, so nothing from an earlier login survives in it.
        TN::Data::LiveInfo info;
        info.histories = lives->param.pastLives;
        data->LiveInfo = std::move(info);
    }

    auto owned = co_await network->ItemListInteriorsRequestAsync();
    if (!owned) co_return SceneResultCode::Failed;
    if (!owned->IsSuccess()) co_return owned->sceneCode;
    // Only the tag ids are stored now; the owned item list stays in this coroutine until the
    // placement reply arrives.
    if (auto* data = Data()) data->InteriorInfo.allTagIds = owned->param.allTagIds;

    auto placement = co_await network->RoomPlacementRequestAsync();
    if (!placement) co_return SceneResultCode::Failed;
    if (!placement->IsSuccess()) co_return placement->sceneCode;
    if (auto* data = Data())
        data->InteriorInfo.userStockInteriorInfo =
            std::make_shared<UserStockInteriorItemInfo>(owned->param.itemList, placement->param.itemList);
    co_return SceneResultCode::Success;
}

engine::Task<void> PostLoginFlow::LoadFromAllServerCache() { co_await MasterTables::LoadAllFromServerCache(); }

engine::Task<void> PostLoginFlow::LoadLocalMasterDataAsync()
{
    co_await CitiesMaster::Instance().LoadFromStreamingAssets();
    co_await MainStoriesMaster::Instance().LoadFromStreamingAssets();
}
