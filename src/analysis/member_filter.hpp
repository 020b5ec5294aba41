#pragma once
// The viewer's member filter on a register held in memory, fast enough for every keystroke on tens
// of thousands of members: the rule of member_matches (searches.hpp) answered from one prepared
// text per member (its lower-cased name, CNP, card number, contract numbers, lower-cased salary
// section and employer, each field closed by a separator byte), so a keystroke lower-cases and
// formats nothing and allocates only the list of positions it returns.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"

namespace veltora {

class MemberFilterIndex {
public:
    MemberFilterIndex() = default;
    MemberFilterIndex(const std::vector<MemberRecord>& members, const ContractIndex& contracts);

    // Members prepared: the register's size when built from it.
    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }

    // Those of `candidates` (positions in the register it was built from) whose member matches `key`
    // (lower-cased and trimmed; empty keeps every candidate), in their order. A key holding the
    // separator byte is checked field by field on `members` instead, so the answer is always that
    // of member_matches.
    std::vector<std::uint32_t> matching(std::span<const std::uint32_t> candidates, std::string_view key,
                                        const std::vector<MemberRecord>& members, const ContractIndex& contracts) const;

    // 0, 1, ... size() - 1.
    std::vector<std::uint32_t> every_position() const;

private:
    std::string text_;                   // every member's fields, one after the other
    std::vector<std::uint32_t> starts_;  // member i's fields: text_[starts_[i], starts_[i + 1])
};

}  // namespace veltora
