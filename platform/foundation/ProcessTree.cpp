#include "platform/foundation/ProcessTree.h"

#include "platform/foundation/Error.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantrel::foundation {

namespace {

// A small file of /proc read whole with plain calls, as it is read often.
// Empty when it cannot be read.
std::string readSmall(const char* path) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return {};
    }
    std::string text;
    char buffer[512];
    for (ssize_t length; (length = read(file, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(length));
    }
    close(file);
    return text;
}

// The process's children as each of its threads started them; nothing when
// the kernel keeps no such list.
std::optional<std::vector<pid_t>> childrenOf(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) {
        return std::nullopt;
    }
    std::vector<pid_t> children;
    bool listed = false;
    while (const dirent* task = readdir(folder)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        const std::string path = tasks + "/" + task->d_name + "/children";
        if (access(path.c_str(), R_OK) != 0) {
            continue;
        }
        listed = true;
        const std::string list = readSmall(path.c_str());
        for (const char* at = list.c_str(); *at;) {
            char* end = nullptr;
            const long child = std::strtol(at, &end, 10);
            if (end == at) {
                break;
            }
            children.push_back(static_cast<pid_t>(child));
            at = end;
        }
    }
    closedir(folder);
    if (!listed) {
        return std::nullopt;
    }
    return children;
}

std::string nameOf(pid_t pid) {
    std::string name = readSmall(("/proc/" + std::to_string(pid) + "/comm").c_str());
    if (!name.empty() && name.back() == '\n') {
        name.pop_back();
    }
    return name;
}

} // namespace

std::vector<pid_t> ProcessTree::descendantsNamed(std::string_view name) {
    // Down from this process, reading only its own tree: on a busy system
    // that is a few dozen small reads instead of several for every process.
    std::optional<std::vector<pid_t>> pending = childrenOf(getpid());
    if (!pending) {
        raiseError("ProcessTree", "this kernel keeps no lists of child processes (/proc/<pid>/task/<tid>/children)");
    }
    std::vector<pid_t> found;
    while (!pending->empty()) {
        const pid_t pid = pending->back();
        pending->pop_back();
        if (nameOf(pid) == name) {
            found.push_back(pid);
        }
        if (auto children = childrenOf(pid)) {
            pending->insert(pending->end(), children->begin(), children->end());
        }
    }
    return found;
}

std::optional<std::size_t> ProcessTree::residentBytes(pid_t pid) {
    const std::string statm = readSmall(("/proc/" + std::to_string(pid) + "/statm").c_str());
    std::size_t size = 0;
    std::size_t resident = 0;
    if (std::sscanf(statm.c_str(), "%zu %zu", &size, &resident) != 2) {
        return std::nullopt;
    }
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace vantrel::foundation
