/*
 * Maps handle addresses to 32-bit values in a power-of-two table with linear probing, where a null
 * key marks an empty slot. The table starts at 64 slots and doubles before the load passes 70%, so
 * find's probe always reaches an empty slot. Erasing shifts later entries back instead of leaving
 * markers.
 */
#include "platform/uikit/autolayout/solver/IdentityIndex.h"

#include <cstdint>

namespace vantrel::uikit::layout {

std::size_t IdentityIndex::home(const void* key) const {
    // Heap addresses share their low bits; a multiplicative hash spreads them.
    auto bits = reinterpret_cast<std::uintptr_t>(key);
    // The shift drops low address bits that alignment leaves at zero. The mask keeps product bits
    // from 20 up, which works only because the table size is a power of two.
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
}

std::uint32_t IdentityIndex::find(const void* key) const {
    if (slots_.empty()) {
        // The table is empty before the first insert.
        return none;
    }
    for (std::size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].key == key) {
            return slots_[i].value;
        }
        if (slots_[i].key == nullptr) {
            return none;
        }
    }
}

void IdentityIndex::insert(const void* key, std::uint32_t value) {
    // With 64 slots, adding a 45th key gives 450 > 448 and grows first, so 44 keys fit. An empty
    // table grows to 64 on its first insert.
    if (10 * (count_ + 1) > 7 * slots_.size()) {
        grow();
    }
    std::size_t i = home(key);
    while (slots_[i].key != nullptr) {
        i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {key, value};
    ++count_;
}

void IdentityIndex::erase(const void* key) {
    if (slots_.empty()) {
        return;
    }
    std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].key != key) {
        if (slots_[i].key == nullptr) {
            return;
        }
        i = (i + 1) & mask;
    }
    // Linear probing without tombstones: pull later entries of the same run
    // back into the hole when their home allows it.
    std::size_t hole = i;
    for (std::size_t j = (hole + 1) & mask; slots_[j].key != nullptr; j = (j + 1) & mask) {
        std::size_t wanted = home(slots_[j].key);
        // Moves the entry only if its home is not cyclically inside (hole, j]; the second branch
        // covers a run that wraps past the end. For hole 5 and j 7, home 6 stays and home 4 moves.
        bool movable = hole <= j ? (wanted <= hole || wanted > j) : (wanted <= hole && wanted > j);
        if (movable) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{};
    --count_;
}

void IdentityIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    // Reinserting recomputes each home under the new mask, and insert rebuilds count_.
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& slot : old) {
        if (slot.key != nullptr) {
            insert(slot.key, slot.value);
        }
    }
}

} // namespace vantrel::uikit::layout
