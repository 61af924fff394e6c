#pragma once

#include <memory>

namespace vantrel::reporting {

// The reporting client's state: whether it started, its key, its switches and
// subscribers.
struct ReportingClientState;

// What reporting keeps for the process, in one object that tests, the screens
// tool and the benchmarks replace whole: a new environment holds a client
// that has not started, so each test starts it itself.
struct ReportingEnvironment {
    ReportingEnvironment();

    std::shared_ptr<ReportingClientState> client;

    // Main thread only, like everything that uploads.
    static ReportingEnvironment& current();
    static void replace(ReportingEnvironment environment);
};

} // namespace vantrel::reporting
