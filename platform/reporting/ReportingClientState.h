/*
 * Holds the mutable state behind ReportingClient's static methods: start flag, key, tracking
 * switch, attachment callback, and sending-report subscribers keyed by token. It also holds the
 * subscription to the process's unhandled errors, which the destructor drops.
 */
#pragma once

#include "platform/foundation/UnhandledErrors.h"
#include "platform/reporting/ReportingClient.h"

#include <map>
#include <optional>
#include <string>

namespace vantrel::reporting {

struct ReportingClientState {
    bool started = false;
    bool enabled = true;
    std::string appKey;
    std::optional<int> crashSubscription;
    ReportingClient::AttachmentsCallback attachments;
    std::map<int, ReportingClient::SendingReportHandler> sendingHandlers;
    int nextToken = 1;

    ReportingClientState() = default;
    // Not copyable, since each copy's destructor would unsubscribe the same crash subscription.
    ReportingClientState(const ReportingClientState&) = delete;
    ReportingClientState& operator=(const ReportingClientState&) = delete;
    // A client that is set aside no longer hears the process's unhandled errors.
    ~ReportingClientState() {
        if (crashSubscription) {
            foundation::UnhandledErrors::unsubscribe(*crashSubscription);
        }
    }
};

} // namespace vantrel::reporting
