#include "platform/foundation/Clock.h"

#include <ctime>
#include <mutex>

namespace vantrel::foundation {
namespace {

std::mutex fixedMutex;
std::optional<Clock::TimePoint> fixedTime;

std::tm localParts(Clock::TimePoint time) {
    // localtime_r reads TZ only once per process unless told again.
    tzset();
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(time));
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

} // namespace

Clock::TimePoint Clock::now() {
    std::lock_guard lock(fixedMutex);
    return fixedTime ? *fixedTime : std::chrono::system_clock::now();
}

void Clock::setForTesting(std::optional<TimePoint> fixed) {
    std::lock_guard lock(fixedMutex);
    fixedTime = fixed;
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
