#pragma once

// What the page-load benchmarks print on their standard output the moment
// their page has finished loading, before anything else they do then
// (measuring their memory, ending), so that tools/bench/run-tab-bench times
// them to that moment rather than to the end of their process, which takes a
// while of its own as the web engine's processes go. Nothing of Vantrel is
// linked in.

#include <cstdio>

namespace page_finished {

inline constexpr const char* Line = "page finished";

inline void tell() {
    std::puts(Line);
    std::fflush(stdout);
}

} // namespace page_finished
