#pragma once

// The memory of a process (this one unless told) and of every process below
// it (the web engine's network and web processes, their sandbox launchers) at
// the moment of the call, in KiB: the sum of each one's proportional set size,
// so that a page of a library shared by several of them counts once, split
// among them.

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

inline bool descendsFrom(pid_t pid, pid_t root) {
    for (pid_t up = pid; up > 1;) {
        if (up == root) {
            return true;
        }
        up = static_cast<pid_t>(statusField("/proc/" + std::to_string(up), "PPid"));
    }
    return false;
}

inline long processTreePssKiB(pid_t root = getpid()) {
    long total = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid > 0 && descendsFrom(pid, root)) {
            std::ifstream rollup(entry.path() / "smaps_rollup");
            std::string line;
            while (std::getline(rollup, line)) {
                if (line.rfind("Pss:", 0) == 0) {
                    total += std::atol(line.c_str() + 4);
                    break;
                }
            }
        }
    }
    return total;
}

} // namespace vantrel::bench
