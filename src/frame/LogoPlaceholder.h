#pragma once
// The screen of the group "Logo" until the logo screen itself is built: it
// waits for its scenes and uncovers the screen.

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

class LogoPlaceholder : public engine::Component {
protected:
    void Start() override;

private:
    engine::Task<void> StartRoutine();
};
