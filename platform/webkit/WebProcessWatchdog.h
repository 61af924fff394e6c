#pragma once

#include "platform/foundation/Timer.h"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::webkit {

// Ends a web process whose resident memory passes a limit. The engine ends
// such a process itself, but it looks only between two turns of the page's
// event loop: a script that never yields grows unchecked until the machine
// runs out. This looks from outside, on the main loop, and only while web
// processes exist. Main thread only.
class WebProcessWatchdog {
public:
    // Processes named `processName` below this one are watched, `interval`
    // apart, and ended past `limitBytes`.
    WebProcessWatchdog(std::string processName, std::size_t limitBytes, std::chrono::milliseconds interval);
    ~WebProcessWatchdog();
    WebProcessWatchdog(const WebProcessWatchdog&) = delete;
    WebProcessWatchdog& operator=(const WebProcessWatchdog&) = delete;

    // A web process is about to start: it is looked for until it shows,
    // and watched from then on.
    void processStarting();
    // Whether a web process that ends now is one this ended: the engine
    // only sees it die, as in a crash.
    bool endedOneLately() const;
    bool isWatching() const { return timer_.isActive(); }

private:
    struct Watched {
        pid_t pid;
        // Held so that the signal reaches this process and never one that
        // took its number later; -1 where the kernel has none to give.
        int handle;
    };

    static bool hasExited(const Watched& process);
    bool sample();
    void lookForNewProcesses();
    void end(const Watched& process, std::size_t resident);

    const std::string processName_;
    const std::size_t limitBytes_;
    const std::chrono::milliseconds interval_;
    std::vector<Watched> watched_;
    int starting_ = 0;
    std::chrono::steady_clock::time_point lookingSince_;
    std::chrono::steady_clock::time_point lastEnded_;
    foundation::Timer timer_;
};

} // namespace vantrel::webkit
