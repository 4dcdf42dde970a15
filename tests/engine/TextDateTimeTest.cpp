#include <gtest/gtest.h>

#include "engine/text/DateTime.h"
#include "support/DeviceZone.h"

using engine::DateTime;

using tn_test::DeviceZone;

TEST(TextDateTime, ReadsWallTimesAsWrittenAndZonedTimesAtTheirInstantInTheDevicesZone)
{
    struct Case {
        const char* zone;  // the device's
        const char* text;
        const char* expected;  // "yyyy-MM-dd HH:mm:ss.fff", or nullptr: refused
    } cases[] = {
        // No zone: the wall time as written, whatever the device's zone.
        {"JST-9", "2026-12-27 10:00:00", "2026-12-27 10:00:00.000"},
        {"JST-9", "2026/1/2 3:04:05", "2026-01-02 03:04:05.000"},
        {"JST-9", "2026-12-27T10:00:00.25", "2026-12-27 10:00:00.250"},
        {"JST-9", "  2026-12-27  ", "2026-12-27 00:00:00.000"},
        // ISO 8601 with "Z" or an offset: the instant, in the device's local time.
        {"JST-9", "2026-12-27T01:00:00Z", "2026-12-27 10:00:00.000"},
        {"JST-9", "2026-12-27T10:00:00+09:00", "2026-12-27 10:00:00.000"},
        {"JST-9", "2026-12-27T10:00:00+0900", "2026-12-27 10:00:00.000"},
        {"JST-9", "2026-12-27T20:30:00-05:30", "2026-12-28 11:00:00.000"},
        {"JST-9", "2026-12-31T23:59:59.5Z", "2027-01-01 08:59:59.500"},
        {"UTC0", "2026-12-27T10:00:00+09", "2026-12-27 01:00:00.000"},
        // The HTTP date form, GMT.
        {"JST-9", "Sun, 06 Nov 1994 08:49:37 GMT", "1994-11-06 17:49:37.000"},
        {"JST-9", "06 Nov 1994 08:49:37 GMT", "1994-11-06 17:49:37.000"},
        {"JST-9", "sun, 6 nov 1994 08:49:37 utc", "1994-11-06 17:49:37.000"},
        // Daylight saving: the offset of the instant itself.
        {"EST5EDT,M3.2.0,M11.1.0", "2026-07-01T12:00:00Z", "2026-07-01 08:00:00.000"},
        {"EST5EDT,M3.2.0,M11.1.0", "2026-01-01T12:00:00Z", "2026-01-01 07:00:00.000"},
        // Refused.
        {"JST-9", "Mon, 06 Nov 1994 08:49:37 GMT", nullptr},  // 6 Nov 1994 was a Sunday
        {"JST-9", "Sun, 06 Foo 1994 08:49:37 GMT", nullptr},
        {"JST-9", "2026-12-27T10:00:00+15:00", nullptr},
        {"JST-9", "2026-12-27T10:00:00 PST", nullptr},
        {"JST-9", "2026-02-30 10:00:00", nullptr},
        {"JST-9", "", nullptr},
        {"JST-9", "yesterday", nullptr},
    };
    for (const auto& c : cases) {
        DeviceZone zone(c.zone);
        auto parsed = DateTime::Parse(c.text);
        if (!c.expected) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->Format("yyyy-MM-dd HH:mm:ss.fff"), c.expected) << c.text << " in " << c.zone;
    }
}

TEST(TextDateTime, NowIsTheDevicesLocalTime)
{
    DeviceZone zone("JST-9");
    auto utc = DateTime::UtcNow();
    auto local = DateTime::Now();
    EXPECT_NEAR(local.SecondsSince(utc), 9 * 3600, 5);
}
