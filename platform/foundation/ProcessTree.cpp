#include "platform/foundation/ProcessTree.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

namespace vantrel::foundation {

namespace {

struct ProcessEntry {
    pid_t parent = 0;
    std::string name;
};

// From /proc/<pid>/stat: "pid (name) state parent ...". The name may hold
// spaces and parentheses, so it ends at the last closing one.
std::optional<ProcessEntry> readEntry(const std::filesystem::path& process) {
    std::ifstream stat(process / "stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    ProcessEntry entry;
    entry.name = line.substr(open + 1, close - open - 1);
    char state = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &entry.parent) != 2) {
        return std::nullopt;
    }
    return entry;
}

} // namespace

std::vector<pid_t> ProcessTree::descendantsNamed(std::string_view name) {
    std::unordered_map<pid_t, ProcessEntry> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0) {
            continue;
        }
        if (auto read = readEntry(entry.path())) {
            processes.emplace(pid, std::move(*read));
        }
    }
    const pid_t self = getpid();
    std::vector<pid_t> found;
    for (const auto& [pid, entry] : processes) {
        if (entry.name != name) {
            continue;
        }
        // Bounded by the table's size: a loop in a table read while
        // processes come and go must not hang the caller.
        std::size_t steps = 0;
        for (pid_t up = entry.parent; up > 1 && steps <= processes.size(); ++steps) {
            if (up == self) {
                found.push_back(pid);
                break;
            }
            auto parent = processes.find(up);
            up = parent == processes.end() ? 0 : parent->second.parent;
        }
    }
    return found;
}

std::optional<std::size_t> ProcessTree::residentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    if (!(statm >> size >> resident)) {
        return std::nullopt;
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace vantrel::foundation
