#pragma once

#include <cstddef>

namespace vantrel::uikit {

// The memory of a picture's pixels, zeroed when handed out. A picture of a
// window is megabytes, and memory the system hands out anew costs a fault a
// page as it is first written: tens of milliseconds for one such picture, in
// the middle of an animation's frame. So large buffers are asked for in huge
// pages, a large buffer let go of is kept for the next picture it fits (a
// few, the latest ones) instead of going back to the system, and a window
// has buffers of its size made ready on a worker while it stands still,
// before an animation asks for them. Movable, not copyable; any thread.
class PixelBuffer {
public:
    // At least `bytes` of zeroed memory.
    explicit PixelBuffer(std::size_t bytes);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;
    ~PixelBuffer();

    unsigned char* data() const { return data_; }

    // Has buffers of at least `bytes` ready among those kept, as many as are
    // kept, written once on a worker so that their pages are in place, once
    // no frame has asked for a moment; a window asks at each frame. The
    // caller does not wait.
    static void keepReady(std::size_t bytes);

private:
    void release();

    unsigned char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace vantrel::uikit
