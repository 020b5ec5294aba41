/*
 * Appends file and record positions to a PositionList and expects the same sequence back, for
 * small hand-picked lists and for one long enough to make the list grow.
 */
#include "analysis/position_list.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace veltora {
namespace {

TEST(PositionList, GivesBackEveryPositionInOrderAcrossTheVarintWidths) {
    constexpr std::uint64_t kLastRecord = (std::uint64_t{1} << RecordPosition::kRecordBits) - 1;
    // The values sit where seven-bit groups run out: from 4 to 131 is a step of 127, from 131 to
    // 259 a step of 128, and 16383 and 2097151 are 2^14 - 1 and 2^21 - 1.
    const std::vector<std::vector<RecordPosition>> cases = {
        {},
        {{0, 0}},
        {{5, 3}, {5, 4}, {5, 131}, {5, 131 + 128}, {5, 20000}, {6, 0}, {6, 1}},
        {{0, kLastRecord}, {1, 0}, {1, kLastRecord}, {(1u << 24) - 1, 7}},
        {{2, 127}, {2, 255}, {130, 16383}, {130, 16384}, {131, 2097151}, {131, 2097152}},
    };
    for (const auto& positions : cases) {
        PositionList list;
        for (const RecordPosition& p : positions) list.push_back(p);
        EXPECT_EQ(list.size(), positions.size());
        EXPECT_EQ(list.positions(), positions);
    }
    // Many positions: the list grows past its first allocations and stays whole.
    std::vector<RecordPosition> many;
    PositionList list;
    for (std::uint32_t file = 0; file < 300; ++file) {
        // The step widens with the file number: 1 for file 0, 8 for file 1.
        for (std::uint64_t record = file; record < 5000; record += 1 + file * 7) {
            many.emplace_back(file, record);
            list.push_back(many.back());
        }
    }
    EXPECT_EQ(list.positions(), many);
}

}  // namespace
}  // namespace veltora
