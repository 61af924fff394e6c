#include "platform/foundation/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

using vantrel::foundation::applyHeapPolicy;

constexpr std::size_t MiB = 1024 * 1024;

// Under AddressSanitizer its own allocator serves every block: the C
// library's heap, and so its policy, is not in play.
#ifdef __SANITIZE_ADDRESS__
#define SKIP_WITHOUT_THE_C_LIBRARY_HEAP() GTEST_SKIP() << "the sanitizer's allocator replaces the C library's heap"
#else
#define SKIP_WITHOUT_THE_C_LIBRARY_HEAP()
#endif

// Blocks the size a large layout's tables grow to, 16 MiB in all: from the
// heap rather than mappings of their own, and still the process's once freed,
// for the next layout.
TEST(HeapPolicy, KeepsFreedLayoutSizedBlocksForReuse) {
    SKIP_WITHOUT_THE_C_LIBRARY_HEAP();
    applyHeapPolicy();
    const struct mallinfo2 before = mallinfo2();
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i) {
        blocks.push_back(std::malloc(256 * 1024));
        ASSERT_NE(blocks.back(), nullptr);
    }
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblks, before.hblks);
    for (void* block : blocks) {
        std::free(block);
    }
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, held.arena);
    EXPECT_GE(after.fordblks, 16 * MiB);
}

// The bound: a block beyond it is mapped on its own and goes back when freed.
TEST(HeapPolicy, GivesBackBlocksBeyondTheBound) {
    SKIP_WITHOUT_THE_C_LIBRARY_HEAP();
    applyHeapPolicy();
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(48 * MiB);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, before.hblks + 1);
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(after.hblks, before.hblks);
    EXPECT_EQ(after.arena, before.arena);
}

} // namespace
