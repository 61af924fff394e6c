#pragma once

// The memory of a process (this one unless told) and of every process below
// it (the web engine's network and web processes, their sandbox launchers and
// bus proxy) at the moment of the call, in KiB, by two measures:
// - PSS, the sum of each one's proportional set size: a page several
//   processes map is split among them, wherever they run. It moves with what
//   else runs on the machine: another WebKit program's processes take a share
//   of the engine's library pages, so the same tree reads tens of MiB less
//   while one runs.
// - resident, each page the tree holds counted once, whoever else maps it: a
//   file's pages (the libraries, shared memory) as many as the process that
//   holds most of them at that place in the file, anonymous memory (the copies
//   a process made of a file's pages, such as relocated library data, too) in
//   full.
//   It does not move with other programs, so it is the one to compare two
//   trees by; it is larger than PSS by the shares of libraries that other
//   programs hold too.
// Each process is also given alone (PSS and its private pages), by name.

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace vantrel::bench {

struct ProcessMemory {
    pid_t pid = 0;
    std::string name;
    long pssKiB = 0;
    // Pages no other process maps.
    long privateKiB = 0;
};

struct TreeMemory {
    long pssKiB = 0;
    long residentKiB = 0;
    std::vector<ProcessMemory> processes;
};

inline std::string statusText(const std::filesystem::path& process, const std::string& field) {
    std::ifstream status(process / "status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            const auto start = line.find_first_not_of(" \t", field.size() + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

inline bool descendsFrom(pid_t pid, pid_t root) {
    for (pid_t up = pid; up > 1;) {
        if (up == root) {
            return true;
        }
        up = static_cast<pid_t>(std::atol(statusText("/proc/" + std::to_string(up), "PPid").c_str()));
    }
    return false;
}

inline TreeMemory processTreeMemory(pid_t root = getpid()) {
    TreeMemory tree;
    // A file's place: device, inode and offset of the mapping.
    std::map<std::tuple<std::string, unsigned long, unsigned long long>, long> fileResident;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0 || !descendsFrom(pid, root)) {
            continue;
        }
        ProcessMemory process{pid, statusText(entry.path(), "Name")};
        std::ifstream maps(entry.path() / "smaps");
        std::string line;
        bool file = false;
        long rss = 0;
        std::tuple<std::string, unsigned long, unsigned long long> place;
        while (std::getline(maps, line)) {
            std::istringstream fields(line);
            std::string first;
            fields >> first;
            if (first.find('-') != std::string::npos && first.back() != ':') {
                // A mapping's header: range, permissions, offset, device, inode, path.
                std::string permissions, offset, device;
                unsigned long inode = 0;
                fields >> permissions >> offset >> device >> inode;
                file = inode != 0;
                place = {device, inode, std::stoull(offset, nullptr, 16)};
                continue;
            }
            long kib = 0;
            fields >> kib;
            if (first == "Rss:") {
                rss = kib;
            } else if (first == "Anonymous:") {
                tree.residentKiB += kib;
                if (file) {
                    long& most = fileResident[place];
                    most = std::max(most, rss - kib);
                } else {
                    tree.residentKiB += rss - kib;
                }
            } else if (first == "Pss:") {
                process.pssKiB += kib;
            } else if (first == "Private_Clean:" || first == "Private_Dirty:") {
                process.privateKiB += kib;
            }
        }
        tree.pssKiB += process.pssKiB;
        tree.processes.push_back(process);
    }
    for (const auto& [place, kib] : fileResident) {
        tree.residentKiB += kib;
    }
    return tree;
}

// One line a measure and a line a process, each starting with "memory ", for
// a reader to take apart (tools/bench/AppFigures.cpp).
inline void printTreeMemory(const TreeMemory& tree) {
    std::printf("memory resident KiB %ld\nmemory pss KiB %ld\n", tree.residentKiB, tree.pssKiB);
    for (const auto& process : tree.processes) {
        std::printf("memory process %s pss KiB %ld private KiB %ld\n", process.name.c_str(), process.pssKiB,
                    process.privateKiB);
    }
    std::fflush(stdout);
}

} // namespace vantrel::bench
