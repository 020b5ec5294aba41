#pragma once
// The order of the member list: the members the search keeps, in register order or sorted by the
// operator (name, card number, CNP, fund balance). Computed by update when the matches or the sort
// change, never by the view, so a redraw of 50,000 members costs no sort; and with it the list's
// entries (shared/member_entries.hpp), so that a redraw hands the host the same source again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gui/table_identity.hpp"

namespace veltora::gui {

struct ViewerApp;
struct MemberFaces;
struct MemberRow;
class ButtonSource;

// The member list's sortable fields, as the columns of MemberListSortClicked.
enum class MemberSortKey : std::uint8_t { Name = 0, CardNumber, Cnp, FundBalance };
inline constexpr std::size_t kMemberSortKeys = 4;

struct MemberListOrder {
    std::vector<std::uint32_t> filtered;  // the member.filtered this order is of
    std::optional<ColumnSort> sort;       // and the sort it follows
    std::vector<std::uint32_t> shown;     // positions in member.filtered, top to bottom; empty: as they are
    // A long list's entries (past kMemberEntriesBuilt): what each member shows, taken once per
    // register; the valid rows of `shown`; and the entries of those rows for `selected`.
    std::shared_ptr<const MemberFaces> faces;
    std::shared_ptr<const std::vector<MemberRow>> rows;
    std::optional<std::size_t> selected;
    std::shared_ptr<const ButtonSource> entries;
};

// The positions in member.filtered in the order shown, brought up to date first.
const std::vector<std::uint32_t>& member_list_order(ViewerApp& app);
// The same order as last computed, when it is still that of the state's matches and sort; none:
// the matches are shown as they are.
const std::vector<std::uint32_t>* current_member_order(const ViewerApp& app);
// The entries of the list (past kMemberEntriesBuilt matches): those update made when they are
// still of the state as it is, otherwise made now (a state changed without update, as in tests).
std::shared_ptr<const ButtonSource> member_list_entries(const ViewerApp& app);

}  // namespace veltora::gui
