/*
 * Adds a finished tutorial step to the player's flag set, sends the union to the server and
 * mirrors it locally once the server has accepted it. Nothing is stored before that, so a failed
 * call leaves the step open and it can be sent again.
 */
#include "server/TutorialStepUpdateFlow.h"

#include "engine/platform/Log.h"
#include "frame/Common.h"
#include "savedata/UserData.h"
#include "server/Network.h"

using TN::Data::TutorialStepType;
using TN::Network::SceneResultCode;

engine::Task<SceneResultCode> TutorialStepUpdateFlow::ExecuteAsync(TutorialStepType sceneTutorialStep)
{
    if (sceneTutorialStep == TutorialStepType::None) co_return SceneResultCode::Success;
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    auto* network = hub ? hub->Network() : nullptr;
    if (!data || !network) {
        engine::Log::Error("チュートリアルの進行を送れません: ログインしていません");
        co_return SceneResultCode::Failed;
    }
    const TutorialStepType held = data->StateInfo.TutorialStep;
    if (TN::Data::HasFlag(held, sceneTutorialStep)) co_return SceneResultCode::Success;
    // The flags are combined bitwise: held 1 with a new step 4 sends 5.
    const TutorialStepType step = held | sceneTutorialStep;

    TN::Network::TutorialUpdateRequestBody body;
    body.step = step;
    auto response = co_await network->TutorialUpdateRequestAsync(body);
    if (!response) co_return SceneResultCode::Failed;
    // The set is OR-ed in, not assigned, so flags the current player data gained during the wait
    // survive.
    if (response->sceneCode == SceneResultCode::Success) {
        // The player data may have been replaced while the request ran.
        if (auto* now = Common::Instance() ? Common::Instance()->UserData() : nullptr) now->StateInfo.TutorialStep |= step;
    }
    co_return response->sceneCode;
}
