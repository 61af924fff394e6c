/*
 * Stores up to N values inline and moves them to a malloc'd buffer when the N+1-th arrives,
 * doubling the capacity from then on. Values are copied with memcpy and are never constructed or
 * destroyed, which the static_assert permits. A copy pushes each value into its own storage. A
 * move takes over a heap buffer or copies the inline values, and leaves the source empty with
 * capacity N.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace vantrel::uikit::layout {

// A vector of plain values that keeps its first N in place: the lists of a
// MarkerGraph node are almost always this short, and a large system has tens
// of thousands of nodes.
template <typename T, std::uint32_t N>
class SmallVector {
    // memcpy, malloc and the uninitialised local_ array are valid only for such types.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    SmallVector() = default;
    SmallVector(std::initializer_list<T> values) {
        for (const T& value : values) {
            push_back(value);
        }
    }
    SmallVector(const SmallVector& other) { append(other); }
    SmallVector(SmallVector&& other) noexcept { take(other); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            // clear keeps any heap buffer, so its capacity is reused for the copied values.
            clear();
            append(other);
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~SmallVector() { release(); }

    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    std::uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::uint32_t index) { return data()[index]; }
    const T& operator[](std::uint32_t index) const { return data()[index]; }

    void push_back(const T& value) {
        // Capacity doubles from N: with N = 3, the fourth push moves to a heap block of 6 and the
        // seventh to one of 12.
        if (size_ == capacity_) {
            grow();
        }
        data()[size_++] = value;
    }
    // Keeps the first `count` values; never grows.
    void truncate(std::uint32_t count) { size_ = count < size_ ? count : size_; }
    void clear() { size_ = 0; }

    template <typename Predicate>
    void eraseIf(Predicate predicate) {
        // Stable: the kept values keep their order and move down over the erased ones.
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < size_; ++i) {
            if (!predicate(data()[i])) {
                data()[kept++] = data()[i];
            }
        }
        size_ = kept;
    }

private:
    T* data() { return heap_ ? heap_ : local_; }
    const T* data() const { return heap_ ? heap_ : local_; }

    void grow() {
        std::uint32_t capacity = capacity_ * 2;
        T* grown = static_cast<T*>(std::malloc(sizeof(T) * capacity));
        // On failure the old storage and size are left untouched.
        if (!grown) {
            throw std::bad_alloc();
        }
        std::memcpy(static_cast<void*>(grown), data(), sizeof(T) * size_);
        // Freeing a null heap_, as on the first growth out of inline storage, does nothing.
        std::free(heap_);
        heap_ = grown;
        capacity_ = capacity;
    }
    void append(const SmallVector& other) {
        for (const T& value : other) {
            push_back(value);
        }
    }
    void take(SmallVector& other) {
        // This vector holds no heap buffer here, being fresh or just released, so its capacity is
        // N and the inline values fit.
        size_ = other.size_;
        if (other.heap_) {
            heap_ = std::exchange(other.heap_, nullptr);
            // The source gets its inline capacity back and ends empty.
            capacity_ = std::exchange(other.capacity_, N);
        } else {
            std::memcpy(static_cast<void*>(local_), other.local_, sizeof(T) * other.size_);
        }
        other.size_ = 0;
    }
    void release() {
        // Returns to the state of a default-built vector.
        std::free(heap_);
        heap_ = nullptr;
        capacity_ = N;
        size_ = 0;
    }

    T* heap_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = N;
    T local_[N];
};

} // namespace vantrel::uikit::layout
