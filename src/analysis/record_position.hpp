#pragma once
#include <compare>
#include <cstdint>

namespace veltora {

// Where a matching record lies: one of the walked files (in walk order, below 2^24) and its
// record index (below 2^40, 90 TB of journal).
class RecordPosition {
public:
    static constexpr std::uint64_t kRecordBits = 40;
    RecordPosition(std::uint32_t file, std::uint64_t record) : packed_((std::uint64_t{file} << kRecordBits) | record) {}
    std::uint32_t file() const { return static_cast<std::uint32_t>(packed_ >> kRecordBits); }
    std::uint64_t record() const { return packed_ & ((std::uint64_t{1} << kRecordBits) - 1); }
    auto operator<=>(const RecordPosition&) const = default;  // walk order

private:
    std::uint64_t packed_;
};

}  // namespace veltora
