#pragma once
// The device's local date and time, as the profile's birth lists and the
// birthday rule read it (the server clock plays no part there). Tests put a
// clock of their own in its place.

#include <ctime>
#include <functional>

namespace DeviceDate {

// The device's local date and time now.
std::tm Now();
// Replaces the device's clock; nullptr: the real one again.
void SetClock(std::function<std::tm()> clock);

}  // namespace DeviceDate
