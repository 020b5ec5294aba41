#pragma once
// The order of the member list: the members the search keeps, in register order or sorted by the
// operator (name, card number, CNP, fund balance). Computed by update when the matches or the sort
// change, never by the view, so a redraw of 50,000 members costs no sort.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gui/table_identity.hpp"

namespace veltora::gui {

struct ViewerApp;

// The member list's sortable fields, as the columns of MemberListSortClicked.
enum class MemberSortKey : std::uint8_t { Name = 0, CardNumber, Cnp, FundBalance };
inline constexpr std::size_t kMemberSortKeys = 4;

struct MemberListOrder {
    std::vector<std::uint32_t> filtered;  // the filtered_members this order is of
    std::optional<ColumnSort> sort;       // and the sort it follows
    std::vector<std::uint32_t> shown;     // positions in filtered_members, top to bottom; empty: as they are
};

// The positions in filtered_members in the order shown, brought up to date first.
const std::vector<std::uint32_t>& member_list_order(ViewerApp& app);
// The same order as last computed, when it is still that of the state's matches and sort; none:
// the matches are shown as they are.
const std::vector<std::uint32_t>* current_member_order(const ViewerApp& app);

}  // namespace veltora::gui
