/*
 * Reads the current time, from the environment's fixed time when one is set and the system clock
 * otherwise, and turns it into local calendar parts for the text and time-of-day forms. Each call
 * reads both the environment and TZ again.
 */
#include "platform/foundation/Clock.h"

#include "platform/foundation/FoundationEnvironment.h"

#include <ctime>

namespace vantrel::foundation {
namespace {

std::tm localParts(Clock::TimePoint time) {
    // localtime_r reads TZ only once per process unless told again.
    tzset();
    // Floored to whole seconds first, so 23:45:01.9 gives 23:45:01 and is never rounded up.
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

} // namespace

Clock::TimePoint Clock::now() {
    std::optional<TimePoint> fixed = FoundationEnvironment::current().fixedTime;
    return fixed ? *fixed : std::chrono::system_clock::now();
}

std::string Clock::localDateTimeText() {
    std::tm parts = localParts(now());
    char text[32];
    std::size_t length = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &parts);
    return std::string(text, length);
}

TimeOfDay Clock::localTimeOfDay() {
    std::tm parts = localParts(now());
    return {parts.tm_hour, parts.tm_min, parts.tm_sec};
}

} // namespace vantrel::foundation
