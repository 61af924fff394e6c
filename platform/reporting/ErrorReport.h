#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::reporting {

// What the client knows of the failure itself.
struct CrashDetails {
    std::int32_t processId = 0;
    std::string processName;
    std::string errorCategory;
    std::string errorMessage;
    std::string threadName;
};

// The machine the report comes from.
struct DeviceDescription {
    std::string sdkName;
    std::string sdkVersion;
    std::string model;
    std::string oemName;
    std::string osName;
    std::string osVersion;
    std::string osBuild;
    std::string locale;
    std::optional<std::int32_t> timeZoneOffsetMinutes;
    std::string screenSize;
    std::string appVersion;
    std::string appBuild;
    std::string appNamespace;
    std::string carrierName;
    std::string carrierCountry;
    std::int32_t osApiLevel = 0;
};

// A crash report as the client sends it: made for an unhandled error.
struct ErrorReport {
    std::string id;
    std::string appStartTime;  // ISO 8601 with offset
    std::string appErrorTime;  // ISO 8601 with offset
    std::optional<CrashDetails> details;
    std::optional<DeviceDescription> device;
    std::optional<foundation::Error> error;
};

} // namespace vantrel::reporting
