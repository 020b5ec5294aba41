/*
 * Keeps one cached order of the matching members in app.member.order and, for long lists, the
 * entries built from it. member_list_order refreshes that cache: it compares the stored matches
 * and sort with the state, sorts again if either differs, then renews faces, rows and entries as
 * needed. The two const readers change nothing: on a mismatch current_member_order gives null,
 * while member_list_entries builds fresh entries. An order holds positions in member.filtered, not
 * register indexes.
 */
#include "gui/member_order.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>

#include "encoding/unicode.hpp"
#include "gui/app_state.hpp"
#include "gui/shared/member_entries.hpp"

namespace veltora::gui {
namespace {

// A stable sort of the positions by one key each, read once per member.
template <class Key>
std::vector<std::uint32_t> sorted_by(const ViewerApp& app, bool descending, Key key_of) {
    using K = decltype(key_of(app.dataset.members.front()));
    std::vector<K> keys;
    keys.reserve(app.member.filtered.size());
    // The indexes are not checked here: member_list_order sorts only once all of them are within
    // the register.
    for (std::uint32_t index : app.member.filtered) keys.push_back(key_of(app.dataset.members[index]));
    std::vector<std::uint32_t> order(app.member.filtered.size());
    std::iota(order.begin(), order.end(), 0u);
    // Descending swaps the operands instead of reversing the result, so ties keep their order in
    // filtered: keys 5, 9, 5 give 0, 2, 1 ascending and 1, 0, 2 descending.
    std::ranges::stable_sort(
        order, [&](std::uint32_t a, std::uint32_t b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    return order;
}

std::vector<std::uint32_t> order_of(const ViewerApp& app, const ColumnSort& sort) {
    const bool down = sort.descending;
    switch (static_cast<MemberSortKey>(sort.column)) {
        case MemberSortKey::Name:
            return sorted_by(app, down, [](const MemberRecord& m) { return unicode::romanian_sort_key(m.name); });
        case MemberSortKey::CardNumber:
            return sorted_by(app, down, [](const MemberRecord& m) { return m.card_number; });
        case MemberSortKey::Cnp: return sorted_by(app, down, [](const MemberRecord& m) { return m.cnp; });
        case MemberSortKey::FundBalance:
            return sorted_by(app, down, [](const MemberRecord& m) { return m.fund_balance; });
    }
    return {};
}

// Compares identity, not contents: the same search index, record storage and count. Without faces
// or an index the answer is false, so two nulls never match.
bool faces_current(const MemberListOrder& cached, const ViewerApp& app) {
    return cached.faces && app.dataset.member_filter && cached.faces->register_index == app.dataset.member_filter &&
           cached.faces->records == app.dataset.members.data() && cached.faces->count == app.dataset.members.size();
}

// The rows shown, top to bottom, leaving out positions the register does not have.
MemberRows rows_of(const ViewerApp& app, const std::vector<std::uint32_t>& shown) {
    MemberRows rows;
    rows.reserve(app.member.filtered.size());
    for (std::size_t r = 0; r < app.member.filtered.size(); ++r) {
        // An empty `shown` means position r itself. With filtered 7, 3, 9 and shown 2, 0, 1 the
        // rows pair position 2 with member 9, 0 with 7 and 1 with 3.
        const std::size_t p = shown.empty() ? r : shown[r];
        if (valid_filtered_member(app, p)) rows.push_back({static_cast<std::uint32_t>(p), app.member.filtered[p]});
    }
    return rows;
}

// The long list's entries brought up to date: faces when the register changed, rows when the order
// did, the source when either or the selection did. A short list, or one without a search index to
// tell its register by, keeps none.
void refresh_entries(ViewerApp& app, bool order_changed) {
    MemberListOrder& cached = app.member.order;
    if (app.member.filtered.size() <= kMemberEntriesBuilt || !app.dataset.member_filter) {
        cached.faces.reset();
        cached.rows.reset();
        cached.entries.reset();
        return;
    }
    bool rows_stale = order_changed || !cached.rows;
    if (!faces_current(cached, app)) {
        cached.faces = member_faces_of(app.dataset.members, app.dataset.member_contracts, app.dataset.member_filter);
        // Which positions are valid depends on the register, so new faces need new rows even under
        // the same order.
        rows_stale = true;
    }
    if (rows_stale) cached.rows = std::make_shared<const MemberRows>(rows_of(app, cached.shown));
    // A change of selection alone reuses faces and rows and remakes just the entries.
    if (rows_stale || !cached.entries || cached.selected != app.member.selected) {
        cached.selected = app.member.selected;
        cached.entries = member_entries(cached.faces, cached.rows, cached.selected);
    }
}

}  // namespace

const std::vector<std::uint32_t>& member_list_order(ViewerApp& app) {
    MemberListOrder& cached = app.member.order;
    // One index past the register leaves the whole list unsorted, since sorting would read a
    // record for it.
    const bool valid =
        std::ranges::all_of(app.member.filtered, [&](std::uint32_t i) { return i < app.dataset.members.size(); });
    const bool order_changed = cached.sort != app.member.list_sort || cached.filtered != app.member.filtered;
    if (order_changed) {
        cached.filtered = app.member.filtered;
        cached.sort = app.member.list_sort;
        const bool sorted = app.member.list_sort && valid && app.member.list_sort->column < kMemberSortKeys;
        cached.shown = sorted ? order_of(app, *app.member.list_sort) : std::vector<std::uint32_t>{};
    }
    refresh_entries(app, order_changed);
    return cached.shown;
}

const std::vector<std::uint32_t>* current_member_order(const ViewerApp& app) {
    const MemberListOrder& cached = app.member.order;
    // An unsorted list has an empty `shown`, so with any matches the size test gives null here
    // too.
    if (cached.shown.size() != app.member.filtered.size() || cached.sort != app.member.list_sort ||
        cached.filtered != app.member.filtered) {
        return nullptr;
    }
    return &cached.shown;
}

std::shared_ptr<const ButtonSource> member_list_entries(const ViewerApp& app) {
    const MemberListOrder& cached = app.member.order;
    if (cached.entries && cached.selected == app.member.selected && faces_current(cached, app) &&
        cached.sort == app.member.list_sort && cached.filtered == app.member.filtered) {
        return cached.entries;
    }
    const std::vector<std::uint32_t>* order = current_member_order(app);
    // Empty, so rows_of keeps the matches in their own order.
    static const std::vector<std::uint32_t> as_they_are;
    return member_entries(member_faces_of(app.dataset.members, app.dataset.member_contracts, app.dataset.member_filter),
                          std::make_shared<const MemberRows>(rows_of(app, order ? *order : as_they_are)),
                          app.member.selected);
}

}  // namespace veltora::gui
