#include "gui/member_order.hpp"

#include <algorithm>
#include <numeric>
#include <cstddef>
#include <string>

#include "encoding/unicode.hpp"
#include "gui/app_state.hpp"

namespace veltora::gui {
namespace {

// A stable sort of the positions by one key each, read once per member.
template <class Key>
std::vector<std::uint32_t> sorted_by(const ViewerApp& app, bool descending, Key key_of) {
    using K = decltype(key_of(app.members.front()));
    std::vector<K> keys;
    keys.reserve(app.filtered_members.size());
    for (std::uint32_t index : app.filtered_members) keys.push_back(key_of(app.members[index]));
    std::vector<std::uint32_t> order(app.filtered_members.size());
    std::iota(order.begin(), order.end(), 0u);
    std::ranges::stable_sort(order, [&](std::uint32_t a, std::uint32_t b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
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

}  // namespace

const std::vector<std::uint32_t>& member_list_order(ViewerApp& app) {
    MemberListOrder& cached = app.member_order;
    const bool valid = std::ranges::all_of(app.filtered_members, [&](std::uint32_t i) { return i < app.members.size(); });
    if (cached.sort != app.member_list_sort || cached.filtered != app.filtered_members) {
        cached.filtered = app.filtered_members;
        cached.sort = app.member_list_sort;
        const bool sorted = app.member_list_sort && valid && app.member_list_sort->column < kMemberSortKeys;
        cached.shown = sorted ? order_of(app, *app.member_list_sort) : std::vector<std::uint32_t>{};
    }
    return cached.shown;
}

const std::vector<std::uint32_t>* current_member_order(const ViewerApp& app) {
    const MemberListOrder& cached = app.member_order;
    if (cached.shown.size() != app.filtered_members.size() || cached.sort != app.member_list_sort ||
        cached.filtered != app.filtered_members) {
        return nullptr;
    }
    return &cached.shown;
}

}  // namespace veltora::gui
