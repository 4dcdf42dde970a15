#pragma once
// PostLoginFlow: brings the client up to date right after a successful login.
//
//   PostLoginFlow flow(Common::Instance()->Network());
//   auto code = co_await flow.Execute();
//
// Under a connecting scope held for the whole run and a touch block held
// except while an error window waits for the player:
//   master download → every master table from the cache → "training/advice"
//   → "live/list" → "item/interiors/list" → "room/placement".
// Each request's answer goes into Common::UserData at once: the cats' status
// values, a new LiveInfo with the played lives, the interior tag ids, and the
// interior inventory built from the owned and the placed items. The first step
// that fails ends the run with its code (no reply: Failed); what earlier steps
// stored stays. A table that cannot be loaded from the cache shows the error
// window "エラー" / "通信に失敗しました。" and gives ReturnToTitle.

#include "engine/tasks/Task.h"
#include "server/bodies/CommonResponseBody.h"

class Network;

class PostLoginFlow {
public:
    PostLoginFlow() = default;
    explicit PostLoginFlow(::Network* network) : network(network) {}

    // The whole run; Success only when every step succeeded. Without a
    // client: ReturnToTitle, with nothing done.
    engine::Task<TN::Network::SceneResultCode> Execute();

    // The cities and the main stories from the copies shipped with the app.
    static engine::Task<void> LoadLocalMasterDataAsync();

private:
    static engine::Task<void> LoadFromAllServerCache();

    ::Network* network = nullptr;
};
