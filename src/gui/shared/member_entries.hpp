#pragma once
// The member list's entries, made on demand. What an entry shows is taken once per member register
// (MemberFaces) and the order once per change of the matches or the sort (MemberRows), so a redraw
// of 50,000 members copies nothing per member, and a source made for the same list and selection
// is the same object: the host keeps its model when it gets it back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_filter.hpp"
#include "gui/element.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"

namespace veltora::gui {

// A list past this many entries is made on demand (member_entries); a shorter one is built whole.
inline constexpr std::size_t kMemberEntriesBuilt = 500;

// What a member's entry shows, copied from the register so that entries made later need nothing else.
struct MemberFace {
    std::uint32_t card_number = 0;
    std::string name;  // as displayed (long names cut)
    std::string cnp;
    Amount fund;
    std::string contracts;
};

// The faces of one register's members, in register order.
struct MemberFaces {
    // The register they were taken from: its search index (replaced with the register), where its
    // records are and how many.
    std::shared_ptr<const MemberFilterIndex> register_index;
    const MemberRecord* records = nullptr;
    std::size_t count = 0;
    std::vector<MemberFace> faces;
};

std::shared_ptr<const MemberFaces> member_faces_of(const std::vector<MemberRecord>& members,
                                                   const ContractIndex& contracts,
                                                   std::shared_ptr<const MemberFilterIndex> register_index);

// One entry of the list, top to bottom: its position in member.filtered and its member.
struct MemberRow {
    std::uint32_t position = 0;
    std::uint32_t member = 0;  // index in the register, below faces.size()
};
using MemberRows = std::vector<MemberRow>;

// An entry of the member list: sends MemberSelected{position}, primary when selected.
Button member_button(const MemberFace& face, std::size_t position, bool selected);

// The entries of `rows` (whose members all have a face), `selected` a position in member.filtered.
std::shared_ptr<const ButtonSource> member_entries(std::shared_ptr<const MemberFaces> faces,
                                                   std::shared_ptr<const MemberRows> rows,
                                                   std::optional<std::size_t> selected);

}  // namespace veltora::gui
