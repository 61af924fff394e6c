// A heap meter loaded with LD_PRELOAD into both sides of a memory comparison
// (solver_replay and the Python process that runs kiwisolver), so that both
// are measured the same way: the peak of the bytes held by the heap, in blocks
// as malloc_usable_size sees them, less what was held when the measured part
// began. A process's resident size cannot tell that: a warm heap reuses freed
// pages and reads nearly nothing however much the measured part allocates.
//
// Every allocation function of the C library is wrapped (C++'s new reaches
// malloc); the measured part is bracketed with malloc_meter_start and
// malloc_meter_peak, found with dlsym (or ctypes) so that nothing links to it.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};
std::atomic<std::int64_t> base{0};

void grew(void* block) {
    if (!block) {
        return;
    }
    auto size = static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void shrank(void* block) {
    if (block) {
        live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void malloc_meter_start() {
    std::int64_t now = live.load(std::memory_order_relaxed);
    base.store(now, std::memory_order_relaxed);
    peak.store(now, std::memory_order_relaxed);
}

__attribute__((visibility("default"))) long long malloc_meter_peak() {
    return peak.load(std::memory_order_relaxed) - base.load(std::memory_order_relaxed);
}

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    grew(block);
    return block;
}

__attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t size) {
    void* block = __libc_calloc(count, size);
    grew(block);
    return block;
}

__attribute__((visibility("default"))) void* realloc(void* old, std::size_t size) {
    std::size_t oldSize = old ? malloc_usable_size(old) : 0;
    void* block = __libc_realloc(old, size);
    if (block || size == 0) {
        live.fetch_sub(static_cast<std::int64_t>(oldSize), std::memory_order_relaxed);
        grew(block);
    }
    return block;
}

__attribute__((visibility("default"))) void* reallocarray(void* old, std::size_t count, std::size_t size) {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(old, total);
}

__attribute__((visibility("default"))) void free(void* block) {
    shrank(block);
    __libc_free(block);
}

__attribute__((visibility("default"))) void* memalign(std::size_t alignment, std::size_t size) {
    void* block = __libc_memalign(alignment, size);
    grew(block);
    return block;
}

__attribute__((visibility("default"))) void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return memalign(alignment, size);
}

__attribute__((visibility("default"))) int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void* block = memalign(alignment, size);
    if (!block) {
        return ENOMEM;
    }
    *out = block;
    return 0;
}

__attribute__((visibility("default"))) void* valloc(std::size_t size) {
    void* block = __libc_valloc(size);
    grew(block);
    return block;
}

__attribute__((visibility("default"))) void* pvalloc(std::size_t size) {
    void* block = __libc_pvalloc(size);
    grew(block);
    return block;
}

} // extern "C"
