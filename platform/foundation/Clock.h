#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>

namespace vantrel::foundation {

// A local time of day to the second.
struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    bool operator==(const TimeOfDay&) const = default;
    std::strong_ordering operator<=>(const TimeOfDay&) const = default;
};

// The current time for everything that shows or compares it; tests fix it
// through the FoundationEnvironment. Local time follows TZ as it is at each call.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The environment's fixed time while one is set, the system clock otherwise.
    static TimePoint now();

    // The current local date and time in the default text form
    // "MM/dd/yyyy HH:mm:ss", 24-hour, zero-padded: "12/16/2026 23:45:01".
    static std::string localDateTimeText();
    // Fractions of a second are dropped.
    static TimeOfDay localTimeOfDay();
};

} // namespace vantrel::foundation
