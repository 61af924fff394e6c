#pragma once

// The peak resident memory of this process and of every process below it
// (the web engine's network and web processes, their sandbox launchers), in
// KiB: the sum of each one's high-water mark, read from /proc while they live.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantrel::bench {

inline long statusField(const std::filesystem::path& process, const std::string& field) {
    std::ifstream status(process / "status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atol(line.c_str() + field.size() + 1);
        }
    }
    return 0;
}

inline bool descendsFromSelf(pid_t pid) {
    for (pid_t up = pid; up > 1;) {
        if (up == getpid()) {
            return true;
        }
        up = static_cast<pid_t>(statusField("/proc/" + std::to_string(up), "PPid"));
    }
    return false;
}

inline long processTreePeakKiB() {
    long total = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid > 0 && descendsFromSelf(pid)) {
            total += statusField(entry.path(), "VmHWM");
        }
    }
    return total;
}

} // namespace vantrel::bench
