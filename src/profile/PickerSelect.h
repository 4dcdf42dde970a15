#pragma once
// One choice from the system's list picker for a profile dialog: opens the
// picker on `start`, waits frame by frame until its OK button closed it, and
// gives the index it showed then. -1 when the owner was destroyed meanwhile
// or the picker reported no entry of the list.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace ProfilePicker {

engine::Task<int> Pick(engine::Ref<engine::Component> owner, std::string title, std::vector<std::string> entries,
                       int start);

}  // namespace ProfilePicker
