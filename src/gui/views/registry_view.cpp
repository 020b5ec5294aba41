/*
 * Builds the registry screen: two toggles and a text filter above a single table, either accounts
 * or guarantors. `show_guarantors` picks the table, its row total and its row limit, and these
 * three must agree for the cut notice to be true. Clicks and edits leave as messages; the filtered
 * lists are read from the state as they are, with no filtering done here.
 */
#include "gui/views/registry_view.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"

namespace veltora::gui {
namespace {

// The two toggle captions are the only texts of this view that follow the interface language.
Element toggle(const ViewerApp& app, bool guarantors) {
    const bool english = app.language == Language::English;
    const char* caption = guarantors ? (english ? "Guarantors Registry" : "Registru Giranți (GIRANT.WOK)")
                                     : (english ? "Chart of Accounts" : "Plan de Conturi (CONTURI.WOK)");
    // Selected when the state matches this toggle's own side, so exactly one of the two is
    // highlighted.
    return choice(button(caption, 12, look_for(app.registry.show_guarantors == guarantors),
                         msg::RegistryToggled{guarantors}, {5, 10}));
}

// Both toggles share one filter box, whose text comes from the state and is not tied to either
// table.
Element toggle_row(const ViewerApp& app) {
    TextInput filter;
    filter.placeholder = "Filtrează...";
    filter.value = app.registry.filter;
    filter.on_edit = [](std::string t) -> ViewerMessage { return msg::RegistryFilterChanged{std::move(t)}; };
    filter.size = 12;
    filter.padding = Padding::all(6);
    filter.width = Length::fixed(220);
    return centered_row({toggle(app, false), fixed_space_w(6), toggle(app, true), fill_space(),
                         keyed(Element(std::move(filter)), "registry-filter")});
}

// The limit passed here has to be the one registry_view picks for its notice.
Element accounts_table(const ViewerApp& app) { return cut_sortable_table(app, TableId::Accounts, kAccountRowLimit); }

Element guarantors_table(const ViewerApp& app) {
    return cut_sortable_table(app, TableId::Guarantors, kGuarantorRowLimit);
}

}  // namespace

Element registry_view(const ViewerApp& app) {
    // Different keys: the host replaces the table instead of reshaping one table into the other.
    Element table = app.registry.show_guarantors ? keyed(guarantors_table(app), "guarantors")
                                                 : keyed(accounts_table(app), "accounts");
    // Counted after the filter, so the notice speaks of matching rows, not of the whole register.
    const std::uint64_t total =
        app.registry.show_guarantors ? app.registry.filtered_guarantors.size() : app.registry.filtered_accounts.size();
    // Held as uint64_t like `total`, because std::min needs both arguments of one type.
    const std::uint64_t limit = app.registry.show_guarantors ? kGuarantorRowLimit : kAccountRowLimit;
    std::vector<Element> children{toggle_row(app), fixed_space_h(6)};
    // With 730 matching accounts the notice is given 200 of 730; with 90 it is given 90 of 90.
    if (auto notice = cut_rows_notice(app, std::min(total, limit), total)) children.push_back(std::move(*notice));
    children.push_back(std::move(table));
    Element content = column(std::move(children), 4);
    return bordered(std::move(content), Padding::all(8), Length::fill(), Length::fill());
}

}  // namespace veltora::gui
