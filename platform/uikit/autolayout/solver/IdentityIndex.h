#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace vantrel::uikit::layout {

// From a handle's identity (the address it shares with its copies) to a slot
// number, in one flat open-addressed table: a first layout of thousands of
// views looks up every variable of every constraint.
class IdentityIndex {
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t find(const void* key) const;
    // The key must not be in yet.
    void insert(const void* key, std::uint32_t value);
    void erase(const void* key);

private:
    struct Slot {
        const void* key = nullptr;
        std::uint32_t value = none;
    };

    std::size_t home(const void* key) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace vantrel::uikit::layout
