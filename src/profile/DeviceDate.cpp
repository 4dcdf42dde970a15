/*
 * Gives the local time from a replaceable clock that is kept once for the whole process, falling
 * back to the system clock when none is set.
 */
#include "profile/DeviceDate.h"

#include <chrono>

namespace DeviceDate {
namespace {

std::function<std::tm()>& Clock()
{
    static std::function<std::tm()> clock;
    return clock;
}

}  // namespace

std::tm Now()
{
    if (Clock()) return Clock()();
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void SetClock(std::function<std::tm()> clock) { Clock() = std::move(clock); }

}  // namespace DeviceDate
