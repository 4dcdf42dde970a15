#pragma once
// TutorialStepUpdateFlow: records a completed tutorial step on the server and
// then in Common::UserData.
//
//   co_await TutorialStepUpdateFlow::ExecuteAsync(TN::Data::TutorialStepType::Home);
//
// A step of None, or one whose flags are all held already, sends nothing and
// gives Success. Otherwise "tutorial/update" carries every completed step
// (held | step); the new set is stored only on Success. The reply's code is
// returned unchanged; no reply at all gives Failed. Uses the hub's client.

#include "engine/tasks/Task.h"
#include "savedata/Enums.h"
#include "server/bodies/CommonResponseBody.h"

class TutorialStepUpdateFlow {
public:
    static engine::Task<TN::Network::SceneResultCode> ExecuteAsync(TN::Data::TutorialStepType sceneTutorialStep);
};
