/*
 * Tests that Clock reads its time from an instant fixed through FoundationEnvironment::replace,
 * shows local text and time of day in the zone that TZ names, and returns to the system clock once
 * that instant is cleared. The fixture saves TZ, then restores it and clears the fixed instant
 * after each test.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/FoundationEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace vantrel::foundation;
using namespace std::chrono;

namespace {

// Fixes the time zone and the clock for one test and puts both back.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
    }
    void TearDown() override {
        FoundationEnvironment::replace({});
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // tzset makes the C library reread TZ, so later local-time conversions use the restored
        // zone.
        tzset();
    }
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // 2026-12-16 23:45:01 UTC.
    static Clock::TimePoint moment() { return sys_days{year{2026} / 12 / 16} + 23h + 45min + 1s; }

private:
    std::optional<std::string> savedZone_;
};

} // namespace

TEST_F(ClockTest, LocalTextAndTimeOfDayFollowTheZone) {
    // The 999 ms fraction shows that now() returns the exact instant, while the expected text and
    // time of day show whole seconds only.
    FoundationEnvironment::replace({moment() + 999ms});
    EXPECT_EQ(Clock::now(), moment() + 999ms);

    struct Case {
        const char* zone;
        const char* text;
        TimeOfDay time;
    };
    const Case cases[] = {
        {"UTC0", "12/16/2026 23:45:01", {23, 45, 1}},
        {"EST5", "12/16/2026 18:45:01", {18, 45, 1}},
        {"<+0530>-5:30", "12/17/2026 05:15:01", {5, 15, 1}},  // past midnight
    };
    for (const auto& c : cases) {
        useZone(c.zone);
        EXPECT_EQ(Clock::localDateTimeText(), c.text) << c.zone;
        EXPECT_EQ(Clock::localTimeOfDay(), c.time) << c.zone;
    }

    // This case crosses a year: 01:02:03 UTC on 1 January, minus five hours, is 20:02:03 on 31
    // December 2026.
    FoundationEnvironment::replace({sys_days{year{2027} / 1 / 1} + 1h + 2min + 3s});
    useZone("EST5");
    EXPECT_EQ(Clock::localDateTimeText(), "12/31/2026 20:02:03");
}

TEST_F(ClockTest, ClearingGoesBackToTheSystemClock) {
    FoundationEnvironment::replace({moment()});
    FoundationEnvironment::replace({});
    auto before = system_clock::now();
    auto now = Clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, system_clock::now());
}
