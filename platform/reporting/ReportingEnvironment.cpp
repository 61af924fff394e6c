#include "platform/reporting/ReportingEnvironment.h"

#include "platform/reporting/ReportingClientState.h"

namespace vantrel::reporting {
namespace {

// Never destroyed: a started client unsubscribes from the unhandled errors
// when it goes, which must not happen after those are gone at exit.
ReportingEnvironment& chosen() {
    static auto* environment = new ReportingEnvironment();
    return *environment;
}

} // namespace

ReportingEnvironment::ReportingEnvironment() : client(std::make_shared<ReportingClientState>()) {}

ReportingEnvironment& ReportingEnvironment::current() {
    return chosen();
}

void ReportingEnvironment::replace(ReportingEnvironment environment) {
    chosen() = std::move(environment);
}

} // namespace vantrel::reporting
