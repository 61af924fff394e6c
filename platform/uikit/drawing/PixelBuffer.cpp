#include "platform/uikit/drawing/PixelBuffer.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/WorkerPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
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
// Buffers are made once the window has drawn nothing for this long: while
// frames follow each other (an animation, a scroll, a drag), a worker writing
// megabytes held up the frame it shared a processor with by milliseconds.
constexpr auto kStill = std::chrono::milliseconds(100);

struct Spare {
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
    // Made ready and not written since: handed out without clearing it
    // again, a window's picture costing a millisecond to clear.
    bool zeroed = false;
};

struct Spares {
    std::mutex lock;
    std::vector<Spare> buffers;
    // Being made ready on workers.
    std::size_t making = 0;
    // When a frame last asked for buffers to be ready.
    std::atomic<std::chrono::steady_clock::rep> asked{0};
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
        return {};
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

// Waits until no frame has been drawn for a moment.
void waitForStillness(const Spares& kept) {
    for (;;) {
        const auto since = std::chrono::steady_clock::now() -
                           std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(kept.asked.load()));
        if (since >= kStill) {
            return;
        }
        std::this_thread::sleep_for(kStill - since);
    }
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
    bool zeroed = false;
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
            zeroed = best->zeroed;
            kept.buffers.erase(best);
        }
    }
    if (data_) {
        if (!zeroed) {
            std::memset(data_, 0, bytes);
        }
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
    Spare oldest;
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
    kept.asked = std::chrono::steady_clock::now().time_since_epoch().count();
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
    // In the background and one after the other, so that the frames of the
    // next animation keep their processors.
    const std::size_t capacity = capacityFor(bytes);
    foundation::WorkerPool::runInBackground([capacity, missing] {
        Spares& kept = spares();
        for (std::size_t i = 0; i < missing; ++i) {
            Spare made;
            try {
                waitForStillness(kept);
                made = {mapLarge(capacity), capacity, true};
                // Written once, so that its pages are in place before a picture needs them.
                std::memset(made.data, 0, capacity);
            } catch (...) {
                std::lock_guard guard(kept.lock);
                kept.making -= missing - i;
                throw;
            }
            Spare oldest;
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
