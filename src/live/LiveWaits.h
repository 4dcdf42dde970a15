#pragma once
// A wait on something the rhythm game does not control (an animation
// reaching a state, an object being shown): once per frame until the
// predicate holds, at most `seconds` of unscaled time. False, logged with
// `what`, when the bound passed first.

#include <functional>
#include <string>

#include "engine/tasks/Task.h"

namespace LiveWaits {

engine::Task<bool> Until(std::function<bool()> predicate, double seconds, std::string what);

}  // namespace LiveWaits
