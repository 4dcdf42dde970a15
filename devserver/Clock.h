#pragma once
// The server's clock: Japan's wall time, moved on by whole days when a test
// asks for it through the control plane (a new day's login bonus).

#include <atomic>
#include <string>

#include "engine/text/DateTime.h"

namespace DevServer {

// The days the clock runs ahead of the wall clock; 0 unless a test moved it.
inline std::atomic<int>& ClockShiftDays()
{
    static std::atomic<int> days{0};
    return days;
}

inline engine::DateTime Now() { return engine::DateTime::UtcNow().AddHours(9).AddDays(ClockShiftDays().load()); }
// "yyyy-MM-dd HH:mm:ss", as every date of the replies.
inline std::string NowText() { return Now().Format("yyyy-MM-dd HH:mm:ss"); }

}  // namespace DevServer
