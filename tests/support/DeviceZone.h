#pragma once
// DeviceZone: the device's time zone for the lifetime of the object, as a
// POSIX TZ rule ("JST-9", "EST5EDT,M3.2.0,M11.1.0"), so that no zone database
// is needed; the previous zone comes back afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tn_test {

class DeviceZone {
public:
    explicit DeviceZone(const char* rule)
    {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~DeviceZone()
    {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    DeviceZone(const DeviceZone&) = delete;
    DeviceZone& operator=(const DeviceZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace tn_test
