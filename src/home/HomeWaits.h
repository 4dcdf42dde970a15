#pragma once
// The bounded frame-by-frame wait of the room and home screens: checks the
// predicate now and then once per frame, until it holds or `seconds` of
// unscaled time have passed (logged with `what`). True when it held.
//
//   if (!co_await WaitUntilBounded([&] { return ready; }, 10, "the room's objects")) ...

#include <functional>
#include <string>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

engine::Task<bool> WaitUntilBounded(std::function<bool()> predicate, double seconds, std::string what,
                                    engine::CancellationToken token = {});
