#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::foundation {

// The processes below this one, as /proc shows them. Any thread.
class ProcessTree {
public:
    // The processes at any depth below this one whose name (as the kernel
    // keeps it, cut to 15 characters) is the one given; they may sit under
    // launchers of their own, a sandbox for one. Read from the kernel's lists
    // of each process's children; raises an Error where it keeps none.
    static std::vector<pid_t> descendantsNamed(std::string_view name);
    // The process's resident memory in bytes; nothing once it is gone. One
    // small read, cheap enough to ask often.
    static std::optional<std::size_t> residentBytes(pid_t pid);
};

} // namespace vantrel::foundation
