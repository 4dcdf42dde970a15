#pragma once
// The start-up of the application: the hooks that run before any scene
// exists, and the component of the first scene that hands over to the
// scene-group loader.

#include <optional>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "server/Server.h"

class Startup : public engine::Component {
public:
    // The build's server address; unset keeps the transport's default.
    std::optional<TN::Network::ServerInfo> serverURL;

    // Start-up hook before the first scene loads: statistics off, then the
    // persistent scene "Common" is loaded additively.
    static void RuntimeInitialize();
    static void DisableAnalytics();

protected:
    void Start() override;

private:
    engine::Task<void> StartRoutine();
};
