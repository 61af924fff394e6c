#pragma once

namespace vantrel::foundation {

// How the process's heap keeps memory it was given back, set once at start,
// before any other thread runs: by the app's main, and by every benchmark that
// stands for the app, so that they measure what the app runs.
//
// By default the C library hands freed memory back to the kernel as soon as a
// few hundred KiB lie free at the top of the heap, and serves every block of
// 128 KiB or more with a mapping of its own. A layout pass of thousands of
// views builds tens of MiB of short-lived rows and growing tables and drops
// them all at its end: the next pass then faults every page in again, which
// cost three quarters of a 10 000-view layout. Kept, up to a bound, the next
// pass reuses them.
void applyHeapPolicy();

} // namespace vantrel::foundation
