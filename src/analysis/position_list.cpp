#include "analysis/position_list.hpp"

namespace veltora {

// A value as little-endian groups of seven bits, the high bit set on every group but the last.
void PositionList::put(std::uint64_t value) {
    while (value >= 0x80) {
        packed_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    packed_.push_back(static_cast<std::uint8_t>(value));
}

void PositionList::push_back(RecordPosition position) {
    // Grown by a quarter, not doubled: the lists of a whole archive are most of a batch's memory.
    if (packed_.capacity() - packed_.size() < 16) packed_.reserve(packed_.size() + packed_.size() / 4 + 16);
    const std::uint32_t file = position.file();
    const std::uint64_t record = position.record();
    if (count_ == 0 || file != last_file_) {
        // Lowest bit 1: a later file (the first position counts from file 0), then its record.
        put((std::uint64_t{file - (count_ == 0 ? 0 : last_file_)} << 1) | 1);
        put(record);
    } else {
        put((record - last_record_) << 1);
    }
    last_file_ = file;
    last_record_ = record;
    ++count_;
}

std::vector<RecordPosition> PositionList::positions() const {
    std::vector<RecordPosition> out;
    out.reserve(count_);
    std::size_t at = 0;
    const auto get = [&] {
        std::uint64_t value = 0;
        for (unsigned shift = 0;; shift += 7) {
            const std::uint8_t byte = packed_[at++];
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) return value;
        }
    };
    std::uint32_t file = 0;
    std::uint64_t record = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint64_t head = get();
        if (head & 1) {
            file += static_cast<std::uint32_t>(head >> 1);
            record = get();
        } else {
            record += head >> 1;
        }
        out.emplace_back(file, record);
    }
    return out;
}

}  // namespace veltora
