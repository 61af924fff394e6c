#include "platform/foundation/HeapPolicy.h"

#include <malloc.h>

namespace vantrel::foundation {
namespace {

// Freed memory kept at the top of each heap before any goes back to the
// kernel, and the size from which a block gets a mapping of its own (and is
// returned when freed). A layout of 10 000 views holds about 21 MiB when it is
// done; the bound keeps an idle process from holding more than this.
constexpr int KeptFreeBytes = 32 * 1024 * 1024;

} // namespace

void applyHeapPolicy() {
    mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, KeptFreeBytes);
}

} // namespace vantrel::foundation
