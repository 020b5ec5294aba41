#include "analysis/member_filter.hpp"

#include <numeric>
#include <stdexcept>

#include "analysis/searches.hpp"
#include "encoding/unicode.hpp"

namespace veltora {

namespace {

// Closes every field. A key without it can only be found inside one field (or inside a part of a
// field that itself holds the byte), so a find in a member's text is a find in one of its fields.
constexpr char kFieldEnd = '\x1f';

}  // namespace

MemberFilterIndex::MemberFilterIndex(const std::vector<MemberRecord>& members, const ContractIndex& contracts) {
    starts_.reserve(members.size() + 1);
    auto field = [this](std::string_view value) {
        text_.append(value);
        text_.push_back(kFieldEnd);
    };
    for (const MemberRecord& m : members) {
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        // Each field lower-cased on its own, as member_matches does: the lower case of a joined
        // text may differ at the joins (a final sigma).
        field(unicode::to_lower(m.name));
        field(m.cnp);
        field(std::to_string(m.card_number));
        if (auto entry = contracts.find(m.record_index); entry != contracts.end()) {
            for (const std::uint32_t number : entry->second) field(std::to_string(number));
        }
        field(unicode::to_lower(m.salary_section_code));
        field(unicode::to_lower(m.employer));
        if (text_.size() > UINT32_MAX) throw std::length_error("member filter text past 4 GiB");
    }
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    text_.shrink_to_fit();
}

std::vector<std::uint32_t> MemberFilterIndex::matching(std::span<const std::uint32_t> candidates, std::string_view key,
                                                       const std::vector<MemberRecord>& members,
                                                       const ContractIndex& contracts) const {
    if (key.empty()) return {candidates.begin(), candidates.end()};
    std::vector<std::uint32_t> found;
    if (key.find(kFieldEnd) != std::string_view::npos) {
        for (const std::uint32_t p : candidates) {
            if (member_matches(members[p], contracts, key)) found.push_back(p);
        }
        return found;
    }
    const std::string_view text = text_;
    for (const std::uint32_t p : candidates) {
        if (text.substr(starts_[p], starts_[p + 1] - starts_[p]).find(key) != std::string_view::npos) {
            found.push_back(p);
        }
    }
    return found;
}

std::vector<std::uint32_t> MemberFilterIndex::every_position() const {
    std::vector<std::uint32_t> all(size());
    std::iota(all.begin(), all.end(), std::uint32_t{0});
    return all;
}

}  // namespace veltora
