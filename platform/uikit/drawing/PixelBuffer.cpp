#include "platform/uikit/drawing/PixelBuffer.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/WorkerPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::uikit {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Smaller buffers come from the heap, whose own free lists serve them.
constexpr std::size_t kLargeBuffer = kHugePage;
// Large buffers kept: an animation's start and frames make a few
// window-sized pictures as others go.
constexpr std::size_t kSpares = 4;

struct Spare {
    unsigned char* data;
    std::size_t capacity;
};

struct Spares {
    std::mutex lock;
    std::vector<Spare> buffers;
    // Being made ready on workers.
    std::size_t making = 0;
};

// Never destroyed: a worker may still hand a buffer in as the program ends.
Spares& spares() {
    static auto* kept = new Spares;
    return *kept;
}

std::size_t capacityFor(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

bool fits(const Spare& spare, std::size_t bytes) {
    // Not one twice the size needed.
    return spare.capacity >= capacityFor(bytes) && spare.capacity < 2 * bytes;
}

// Keeps the buffer, letting go of the oldest beyond those kept; under the lock.
Spare keep(Spares& kept, Spare buffer) {
    kept.buffers.push_back(buffer);
    if (kept.buffers.size() <= kSpares) {
        return {nullptr, 0};
    }
    Spare oldest = kept.buffers.front();
    kept.buffers.erase(kept.buffers.begin());
    return oldest;
}

// A whole number of huge pages, on a huge page's boundary, so that the
// system may back all of it with huge pages.
unsigned char* mapLarge(std::size_t capacity) {
    const std::size_t length = capacity + kHugePage;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        foundation::raiseError("PixelBuffer", "cannot map " + std::to_string(capacity) + " bytes for a picture");
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (const std::size_t head = aligned - start) {
        munmap(mapped, head);
    }
    if (const std::size_t tail = length - (aligned - start) - capacity) {
        munmap(reinterpret_cast<void*>(aligned + capacity), tail);
    }
    // Only advice: without huge pages the buffer still works, page by page.
    madvise(reinterpret_cast<void*>(aligned), capacity, MADV_HUGEPAGE);
    return reinterpret_cast<unsigned char*>(aligned);
}

} // namespace

PixelBuffer::PixelBuffer(std::size_t bytes) {
    if (bytes < kLargeBuffer) {
        capacity_ = std::max<std::size_t>(bytes, 1);
        data_ = static_cast<unsigned char*>(std::calloc(capacity_, 1));
        if (!data_) {
            foundation::raiseError("PixelBuffer", "cannot allocate " + std::to_string(bytes) + " bytes for a picture");
        }
        return;
    }
    const std::size_t capacity = capacityFor(bytes);
    {
        Spares& kept = spares();
        std::lock_guard guard(kept.lock);
        auto best = kept.buffers.end();
        for (auto spare = kept.buffers.begin(); spare != kept.buffers.end(); ++spare) {
            if (fits(*spare, bytes) && (best == kept.buffers.end() || spare->capacity < best->capacity)) {
                best = spare;
            }
        }
        if (best != kept.buffers.end()) {
            data_ = best->data;
            capacity_ = best->capacity;
            kept.buffers.erase(best);
        }
    }
    if (data_) {
        std::memset(data_, 0, bytes);
        return;
    }
    data_ = mapLarge(capacity);
    capacity_ = capacity;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

PixelBuffer::~PixelBuffer() {
    release();
}

void PixelBuffer::release() {
    if (!data_) {
        return;
    }
    unsigned char* data = std::exchange(data_, nullptr);
    const std::size_t capacity = std::exchange(capacity_, 0);
    if (capacity < kLargeBuffer) {
        std::free(data);
        return;
    }
    Spare oldest{nullptr, 0};
    {
        Spares& kept = spares();
        std::lock_guard guard(kept.lock);
        oldest = keep(kept, {data, capacity});
    }
    if (oldest.data) {
        munmap(oldest.data, oldest.capacity);
    }
}

void PixelBuffer::keepReady(std::size_t bytes) {
    if (bytes < kLargeBuffer) {
        return;
    }
    Spares& kept = spares();
    std::size_t missing = 0;
    {
        std::lock_guard guard(kept.lock);
        const auto ready = static_cast<std::size_t>(
            std::count_if(kept.buffers.begin(), kept.buffers.end(), [&](const Spare& spare) { return fits(spare, bytes); }));
        missing = kSpares - std::min(kSpares, ready + kept.making);
        kept.making += missing;
    }
    if (missing == 0) {
        return;
    }
    // One worker makes them one after the other: a burst of workers writing
    // megabytes at once would slow what the program does meanwhile.
    const std::size_t capacity = capacityFor(bytes);
    foundation::WorkerPool::run([capacity, missing] {
        Spares& kept = spares();
        for (std::size_t i = 0; i < missing; ++i) {
            Spare made{nullptr, 0};
            try {
                made = {mapLarge(capacity), capacity};
                // Written once, so that its pages are in place before a picture needs them.
                std::memset(made.data, 0, capacity);
            } catch (...) {
                std::lock_guard guard(kept.lock);
                kept.making -= missing - i;
                throw;
            }
            Spare oldest{nullptr, 0};
            {
                std::lock_guard guard(kept.lock);
                --kept.making;
                oldest = keep(kept, made);
            }
            if (oldest.data) {
                munmap(oldest.data, oldest.capacity);
            }
        }
    });
}

} // namespace vantrel::uikit
