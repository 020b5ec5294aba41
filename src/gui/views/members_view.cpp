/*
 * Lays out the members screen as two panels side by side: a list 350 wide on the left and the
 * selected member's detail in the space that remains. Both are built from the same const
 * ViewerApp, and edits and clicks leave as messages for search, sort and opening. What ties the
 * panels together is a position in app.member.filtered: the list marks the entry at the selected
 * position, and the detail panel resolves that position to a record.
 */
#include "gui/views/members_view.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "gui/member_order.hpp"
#include "gui/shared/layout.hpp"
#include "gui/shared/member_entries.hpp"
#include "gui/shared/member_texts.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/views/member_detail_view.hpp"

namespace veltora::gui {
namespace {

// The list's sort: one button per field; the sorted one is primary and carries its direction.
Element sort_bar(const ViewerApp& app) {
    // A caption's index is the sort key sent on a click and compared with list_sort->column, so
    // the order here must follow the key numbering. Adding a key without a caption would still
    // compile but leave a null pointer at the end of the array.
    constexpr std::array<const char*, kMemberSortKeys> captions{"Nume", "Fișă", "CNP", "Sold fond"};
    std::vector<Element> children{text("Ordonează:", 11)};
    for (std::size_t key = 0; key < captions.size(); ++key) {
        const bool sorted = app.member.list_sort && app.member.list_sort->column == key;
        std::string caption = captions[key];
        if (sorted) caption += app.member.list_sort->descending ? " ▼" : " ▲";
        children.push_back(fixed_space_w(4));
        children.push_back(button(std::move(caption), 11, look_for(sorted), msg::MemberListSortClicked{key}, {2, 6}));
    }
    // The row is copied out of the element so that wrap can be set on it; with wrap on, buttons
    // that do not fit the narrow panel go to a further line.
    Row bar = *centered_row(std::move(children)).as<Row>();
    bar.wrap = true;
    return Element(std::move(bar));
}

Element list_panel(const ViewerApp& app) {
    TextInput search;
    search.placeholder = "Căutare nume, fișă, CNP, contract...";
    search.value = app.member.search;
    search.on_edit = [](std::string t) -> ViewerMessage { return msg::MemberSearchChanged{std::move(t)}; };
    search.size = 13;
    search.padding = Padding::all(8);
    search.width = Length::fill();

    // Every match: the list is virtualised, so only the entries in sight are painted, and a long
    // one holds no element per entry; its entries are those update made for this state, so the
    // host gets the same source back while the matches, the sort and the selection stay.
    ButtonList rows;
    if (app.member.filtered.size() > kMemberEntriesBuilt) {
        rows.source = member_list_entries(app);
    } else {
        // A null order means the rows follow filtered as it stands. Otherwise r is the row shown
        // and p the position it stands for: with order {2, 0, 1} the first row shows position 2.
        // Selection is compared with p, not r, so sorting does not move the mark to another
        // member.
        const std::vector<std::uint32_t>* order = current_member_order(app);
        for (std::size_t r = 0; r < app.member.filtered.size(); ++r) {
            const std::size_t p = order ? (*order)[r] : r;
            if (!valid_filtered_member(app, p)) continue;
            const MemberRecord& member = filtered_member(app, p);
            const MemberFace face{member.card_number, display_name(member.name), member.cnp, member.fund_balance,
                                  contract_text(app.dataset.member_contracts, member.record_index)};
            rows.entries.emplace_back(member_button(face, p, app.member.selected == p));
        }
    }
    rows.spacing = 3;
    rows.height = Length::fill();
    rows.caption = "Lista membrilor";
    rows.open = [](std::size_t position) -> ViewerMessage { return msg::MemberOpened{position}; };

    Element content = column(
        {
            Element(std::move(search), "member-search"),
            fixed_space_h(4),
            row({text(fmt::format("Total: {}", app.dataset.members.size()), 11), fill_space(),
                 text(fmt::format("Filtrați: {}", app.member.filtered.size()), 11)}),
            fixed_space_h(6),
        },
        4);
    // The reference points into content, so these children must be appended before content is
    // moved into the frame below.
    std::vector<Element>& children = content.as<Column>()->children;
    children.push_back(keyed(sort_bar(app), "member-sort"));
    children.push_back(fixed_space_h(4));
    children.push_back(Element(std::move(rows), "member-rows"));
    return bordered(std::move(content), Padding::all(8), Length::fixed(350), Length::fill());
}

Element empty_detail() {
    Column message;
    message.children.push_back(text("Niciun membru selectat", 16));
    message.children.push_back(fixed_space_h(6));
    message.children.push_back(
        text("Introduceți un termen de căutare sau selectați un membru din lista din stânga.", 12));
    message.center_x = true;
    return keyed(centered_in_space(Element(std::move(message))), "no-member");
}

Element detail_panel(const ViewerApp& app) {
    // The validity check has to come before filtered_member: a selected position that no longer
    // resolves to a member shows the empty text instead.
    const bool has_member = app.member.selected && valid_filtered_member(app, *app.member.selected);
    Element content = has_member
                          ? keyed(member_detail_view(app, filtered_member(app, *app.member.selected)), "member-detail")
                          : empty_detail();
    return bordered(std::move(content), Padding::all(10), Length::fill(), Length::fill());
}

}  // namespace

Element members_view(const ViewerApp& app) {
    Row layout;
    layout.children.push_back(list_panel(app));
    layout.children.push_back(fixed_space_w(10));
    layout.children.push_back(detail_panel(app));
    layout.padding = {6, 12};
    layout.width = Length::fill();
    return Element(std::move(layout));
}

}  // namespace veltora::gui
