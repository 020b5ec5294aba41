#pragma once
// The member card's rule of which journal lines belong to a member, answered for every member at
// once: a line belongs to each member whose card number it carries, whose card number it holds as
// a whole number, or whose lower-cased name its lower-cased partner text contains. The same
// answers as line_belongs (member_match.hpp) member by member, in one look-up per line.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "parsers/ledger_line.hpp"
#include "parsers/member_record.hpp"

namespace veltora::audit {

class MemberAttribution {
public:
    MemberAttribution() = default;
    explicit MemberAttribution(const std::vector<MemberRecord>& members);

    // Positions in the register of the members `line` belongs to: ascending, each once.
    void members_of(const LedgerLine& line, std::vector<std::uint32_t>& out) const;

private:
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_card_;
    // Names of 4 bytes or more by their first 4 bytes; shorter ones looked for one by one.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_name_start_;  // 4 bytes as one number
    std::vector<std::uint32_t> short_names_;
    std::vector<std::string> name_keys_;  // trimmed, lower-cased; empty matches nothing
};

}  // namespace veltora::audit
