#pragma once
// The member card's rule of which journal lines belong to a member, answered for every member at
// once: a line belongs to each member whose card number it carries, whose card number it holds as
// a whole number, or whose lower-cased name its lower-cased partner text contains. The same
// answers as line_belongs (member_match.hpp) member by member, in one look-up per line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parsers/ledger_line.hpp"
#include "parsers/member_record.hpp"

namespace veltora::audit {

class MemberAttribution {
public:
    MemberAttribution() = default;
    // Any list of members with a card_number and a name (MemberRecord, AuditMember).
    template <class Member>
    explicit MemberAttribution(const std::vector<Member>& members) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            add_member(static_cast<std::uint32_t>(i), members[i].card_number, members[i].name);
        }
    }

    // Positions in the register of the members `line` belongs to: ascending, each once.
    void members_of(const LedgerLine& line, std::vector<std::uint32_t>& out) const;
    // The same for a line with this partner text and card number (all the rule reads of a line).
    void members_of(std::string_view partner_text, std::optional<std::uint32_t> card_number,
                    std::vector<std::uint32_t>& out) const;

private:
    void add_member(std::uint32_t position, std::uint32_t card_number, const std::string& name);

    std::unordered_map<std::string, std::uint32_t> name_of_key_;  // name key -> position in name_keys_
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> by_card_;
    // Names by their first 8 bytes (or 4, for names of 4 to 7 bytes) read as one number, so that a
    // place in a partner text is one look-up; names under 4 bytes are looked for one by one.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_long_start_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_short_start_;
    std::vector<std::uint32_t> short_names_;
    // Each distinct name once (trimmed, lower-cased; namesakes share it), with the members bearing it.
    std::vector<std::string> name_keys_;
    std::vector<std::vector<std::uint32_t>> members_named_;
};

}  // namespace veltora::audit
