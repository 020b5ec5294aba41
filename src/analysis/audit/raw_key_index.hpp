#pragma once
// Distinct fixed-width byte strings (a field of a legacy record, as stored) numbered 0, 1, 2, ... in
// the order they are first met. A walk that meets the same few values on most records looks each
// record's field up here and decodes only the first record of each value: equal bytes decode equal.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace veltora::audit {

// The Width bytes at `a` and at `b` are equal; compared a word at a time (a call to memcmp per record
// field costs more than the comparison).
template <std::size_t Width>
[[gnu::always_inline]] inline bool same_bytes(const std::byte* a, const std::byte* b) {
    std::uint64_t differ = 0;
    std::size_t at = 0;
    for (; at + 8 <= Width; at += 8) {
        std::uint64_t x = 0, y = 0;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        differ |= x ^ y;
    }
    for (; at < Width; ++at) differ |= static_cast<std::uint64_t>(a[at] ^ b[at]);
    return differ == 0;
}

template <std::size_t Width>
class RawKeyIndex {
public:
    using Key = std::array<std::byte, Width>;
    static constexpr std::uint32_t kNone = 0xFFFF'FFFFu;

    // The number of `key`, numbering it when new (`added` then says so).
    std::uint32_t find_or_add(std::span<const std::byte, Width> key, bool& added) {
        return find_or_add(key, hash(key), added);
    }
    // The same with hash(key) already in hand.
    std::uint32_t find_or_add(std::span<const std::byte, Width> key, std::size_t hashed, bool& added) {
        if (2 * (keys_.size() + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = tag_of(hashed);
        for (std::size_t at = hashed & mask;; at = (at + 1) & mask) {
            const Slot slot = slots_[at];
            if (slot.id == kNone) {
                added = true;
                const auto id = static_cast<std::uint32_t>(keys_.size());
                slots_[at] = {id, tag};
                keys_.emplace_back();
                std::memcpy(keys_.back().data(), key.data(), Width);
                return id;
            }
            // The slot keeps part of its key's hash: most keys that differ are told apart without
            // reading their bytes, which lie elsewhere in memory.
            if (slot.tag == tag && same_bytes<Width>(keys_[slot.id].data(), key.data())) {
                added = false;
                return slot.id;
            }
        }
    }

    // Asks the memory for what a look-up of `hashed` reads, some records ahead of it: the slot
    // where its probe starts (far ahead), then the key that slot names (near, once the slot is in).
    void prefetch_slot(std::size_t hashed) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hashed & (slots_.size() - 1)]);
    }
    // The id in the slot where a probe of `hashed` starts (kNone when empty), its key asked for.
    std::uint32_t prefetch_key(std::size_t hashed) const {
        if (slots_.empty()) return kNone;
        const std::uint32_t id = slots_[hashed & (slots_.size() - 1)].id;
        if (id != kNone) __builtin_prefetch(keys_[id].data());
        return id;
    }

    // Room for `count` keys without growing.
    void reserve(std::size_t count) {
        keys_.reserve(count);
        while (2 * count > slots_.size()) grow();
    }

    const Key& key(std::uint32_t id) const { return keys_[id]; }
    std::size_t size() const { return keys_.size(); }

    static std::size_t hash(std::span<const std::byte, Width> key) {
        std::uint64_t h = 0x9E37'79B9'7F4A'7C15u;
        std::size_t at = 0;
        for (; at + 8 <= Width; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + at, 8);
            h = (h ^ word) * 0xBF58'476D'1CE4'E5B9u;
            h ^= h >> 31;
        }
        if (at < Width) {
            std::uint64_t word = 0;
            std::memcpy(&word, key.data() + at, Width - at);
            h = (h ^ word) * 0xBF58'476D'1CE4'E5B9u;
            h ^= h >> 31;
        }
        h *= 0x94D0'49BB'1331'11EBu;
        return static_cast<std::size_t>(h ^ h >> 29);
    }

private:
    struct Slot {
        std::uint32_t id = kNone;
        std::uint32_t tag = 0;  // the hash's upper half
    };
    static std::uint32_t tag_of(std::size_t hashed) { return static_cast<std::uint32_t>(std::uint64_t{hashed} >> 32); }

    void grow() {
        std::vector<Slot> slots(slots_.empty() ? 64 : slots_.size() * 2);
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.id == kNone) continue;
            const std::size_t hashed = hash(keys_[slot.id]);
            std::size_t at = hashed & mask;
            while (slots[at].id != kNone) at = (at + 1) & mask;
            slots[at] = slot;
        }
        slots_ = std::move(slots);
    }

    std::vector<Slot> slots_;  // kNone where empty; a power of two, at most half full
    std::vector<Key> keys_;    // by id
};

}  // namespace veltora::audit
