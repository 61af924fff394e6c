#include "platform/webkit/WebProcessWatchdog.h"

#include "platform/foundation/DiagnosticLog.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/ProcessTree.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace vantrel::webkit {

namespace {
using Clock = std::chrono::steady_clock;

// A sandboxed process can take a while to show on a loaded machine; one
// that never shows is not looked for after that.
constexpr std::chrono::seconds LookingFor{30};
// The engine learns of an ended process within milliseconds, on the same
// loop; the margin covers a loaded machine.
constexpr std::chrono::seconds EndReportedWithin{5};

constexpr std::size_t MiB = std::size_t(1) << 20;

// Called directly: this C library declares the wrappers without C linkage.
int openHandle(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

int signalHandle(int handle, int signal) {
    return static_cast<int>(syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0));
}
} // namespace

bool WebProcessWatchdog::hasExited(const Watched& process) {
    // The handle turns readable at the exit, before the parent collects the
    // process: a process never collected still counts as gone.
    pollfd exit{process.handle, POLLIN, 0};
    return process.handle >= 0 && poll(&exit, 1, 0) > 0;
}

WebProcessWatchdog::WebProcessWatchdog(std::string processName, std::size_t limitBytes,
                                       std::chrono::milliseconds interval)
    : processName_(std::move(processName)), limitBytes_(limitBytes), interval_(interval) {}

WebProcessWatchdog::~WebProcessWatchdog() {
    for (const Watched& process : watched_) {
        if (process.handle >= 0) {
            close(process.handle);
        }
    }
}

void WebProcessWatchdog::processStarting() {
    ++starting_;
    lookingSince_ = Clock::now();
    if (!timer_.isActive()) {
        timer_ = foundation::Timer::repeating(interval_, [this] { return sample(); });
    }
}

bool WebProcessWatchdog::endedOneLately() const {
    return lastEnded_ != Clock::time_point() && Clock::now() - lastEnded_ < EndReportedWithin;
}

bool WebProcessWatchdog::sample() {
    if (starting_ > 0) {
        lookForNewProcesses();
    }
    for (auto process = watched_.begin(); process != watched_.end();) {
        const auto resident =
            hasExited(*process) ? std::nullopt : foundation::ProcessTree::residentBytes(process->pid);
        if (resident && *resident > limitBytes_) {
            end(*process, *resident);
        }
        if (!resident || *resident > limitBytes_) {
            if (process->handle >= 0) {
                close(process->handle);
            }
            process = watched_.erase(process);
        } else {
            ++process;
        }
    }
    return !watched_.empty() || starting_ > 0;
}

void WebProcessWatchdog::lookForNewProcesses() {
    std::vector<pid_t> found;
    try {
        found = foundation::ProcessTree::descendantsNamed(processName_);
    } catch (const foundation::Error& error) {
        foundation::DiagnosticLog::write(std::string("Web processes cannot be watched for their memory: ") +
                                         error.what());
        starting_ = 0;
        return;
    }
    for (pid_t pid : found) {
        if (std::none_of(watched_.begin(), watched_.end(), [pid](const Watched& known) { return known.pid == pid; })) {
            watched_.push_back({pid, openHandle(pid)});
            starting_ = std::max(0, starting_ - 1);
        }
    }
    if (Clock::now() - lookingSince_ > LookingFor) {
        starting_ = 0;
    }
}

void WebProcessWatchdog::end(const Watched& process, std::size_t resident) {
    const int sent = process.handle >= 0 ? signalHandle(process.handle, SIGKILL)
                                         : kill(process.pid, SIGKILL);
    if (sent != 0) {
        return;
    }
    lastEnded_ = Clock::now();
    foundation::DiagnosticLog::write("A web process went over its memory limit while its page's script ran (" +
                                     std::to_string(resident / MiB) + " MiB of " + std::to_string(limitBytes_ / MiB) +
                                     " MiB); it is ended");
}

} // namespace vantrel::webkit
