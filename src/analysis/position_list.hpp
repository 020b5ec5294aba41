#pragma once
// The positions a batch keeps for one owner (a member, or a name group), in walk order, packed
// as differences: a position in the same file as the one before it costs the varint of its record
// distance, one in a later file the varint of the file distance and that of its record index. A
// member's lines cluster within a folder's files, so most positions take two bytes or three, not
// the eight of a RecordPosition; a batch keeps one per record and owner.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/record_position.hpp"

namespace veltora {

class PositionList {
public:
    // `position` must come after every position added before it.
    void push_back(RecordPosition position);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Every position, in the order they were added.
    std::vector<RecordPosition> positions() const;

private:
    void put(std::uint64_t value);
    std::vector<std::uint8_t> packed_;
    std::size_t count_ = 0;
    std::uint32_t last_file_ = 0;
    std::uint64_t last_record_ = 0;
};

}  // namespace veltora
