/*
 * Builds the receipts search screen from the application state, top to bottom: search box, archive
 * scope, cash-desk buttons, a notice when rows are cut, then the table. Nothing here changes the
 * state or runs a search. Each edit or click is turned into a message, and the next build shows
 * what that message left in `app.receipts`. The total stands beside the desk buttons and also
 * feeds the cut notice, while the table itself stops at kReceiptRowLimit rows.
 */
#include "gui/views/receipts_view.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/shared/viewer_texts.hpp"

namespace veltora::gui {
namespace {

// One button of the cash-desk row: its caption and the code its click sends.
struct DeskFilter {
    const char* label;
    std::optional<std::string> code;  // none: every document
};

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The vector's order is the order of the buttons.
const std::vector<DeskFilter>& desk_filters() {
    static const std::vector<DeskFilter> filters{
        {"Toate", std::nullopt},        {"Centrală (5311.01)", "5311.01"}, {"Secție (5311.02)", "5311.02"},
        {"Teren (5311.03)", "5311.03"}, {"Bancă (5121)", "5121"},
    };
    return filters;
}

// The selected button is found by comparing codes, not by a stored index, so a code outside
// desk_filters() would leave no button selected.
Element filter_row(const ViewerApp& app) {
    std::vector<Element> children{text("Casierie:", 12), fixed_space_w(8)};
    bool first = true;
    for (const DeskFilter& filter : desk_filters()) {
        if (!first) children.push_back(fixed_space_w(4));
        first = false;
        // Two empty optionals compare equal, so "Toate" is the selected one when no desk filter is
        // set.
        const bool selected = app.receipts.cash_desk_filter == filter.code;
        children.push_back(choice(button(selectable_caption(filter.label, selected), 12, look_for(selected),
                                         msg::CashDeskFilterSelected{filter.code}, {4, 10})));
    }
    children.push_back(fill_space());
    // Counts every match, so it can be larger than the number of rows in the table.
    children.push_back(text(fmt::format("{} chitanțe găsite", app.receipts.total), 11));
    return centered_row(std::move(children));
}

// Where the trace searches: every discovered archive folder, or the WOC directory's own.
Element scope_row(const ViewerApp& app) {
    std::vector<Element> children{text("Caută în:", 12), fixed_space_w(8)};
    // `whole` is both the value compared with the state and the value the click sends, so a
    // button's look and its effect cannot disagree.
    const auto scope_button = [&](const char* label, bool whole) {
        const bool selected = app.receipts.whole_archive == whole;
        return button(selectable_caption(label, selected), 12, look_for(selected), msg::ReceiptScopeSelected{whole},
                      {4, 10});
    };
    children.push_back(scope_button("Arhiva curentă", false));
    children.push_back(fixed_space_w(4));
    children.push_back(scope_button("Toate arhivele", true));
    // A desk or year restriction is separate from the desk buttons of filter_row, so it is spelled
    // out here with its own button to clear it.
    if (app.receipts.desk || app.receipts.year) {
        children.push_back(fixed_space_w(12));
        std::string filter = "Filtrat:";
        if (app.receipts.desk) filter += fmt::format(" casa {}", *app.receipts.desk);
        // The comma is added only after a desk: desk 3 with year 2015 gives "Filtrat: casa 3, anul
        // 2015", the year alone "Filtrat: anul 2015".
        if (app.receipts.year) filter += fmt::format("{} anul {}", app.receipts.desk ? "," : "", *app.receipts.year);
        children.push_back(text(std::move(filter), 12));
        children.push_back(fixed_space_w(6));
        children.push_back(button("Toate casele și anii", 11, Look::Secondary, msg::ReceiptFilterCleared{}, {3, 8}));
    }
    children.push_back(fill_space());
    // Progress and its cancel button wait for a known folder total, so "0 din 0" is never shown.
    if (app.pending.receipts.busy() && app.receipts.progress_total > 0) {
        children.push_back(text(fmt::format("Se caută în arhive: {} din {} dosare", app.receipts.progress_done,
                                            app.receipts.progress_total),
                                11));
        children.push_back(fixed_space_w(6));
        children.push_back(
            keyed(button(viewer_text(app, "viewer_cancel"), 11, Look::Secondary, msg::CancelReceiptTrace{}, {3, 8}),
                  "cancel-receipts"));
    }
    Element scope = row(std::move(children));
    // The filter text and the progress make this row much longer, so it may go on to a second
    // line.
    scope.as<Row>()->wrap = true;
    return scope;
}

Element receipts_table(const ViewerApp& app) { return cut_sortable_table(app, TableId::Receipts, kReceiptRowLimit); }

}  // namespace

Element receipts_view(const ViewerApp& app) {
    TextInput search;
    search.placeholder = "Căutare chitanță după număr (ex: 1471031), nume, operator...";
    search.value = app.receipts.search;
    search.on_edit = [](std::string t) -> ViewerMessage { return msg::ReceiptSearchChanged{std::move(t)}; };
    search.size = 13;
    search.padding = Padding::all(8);
    search.width = Length::fill();

    std::vector<Element> children{keyed(Element(std::move(search)), "receipt-search"),
                                  fixed_space_h(4),
                                  scope_row(app),
                                  fixed_space_h(4),
                                  filter_row(app),
                                  fixed_space_h(6)};
    const std::uint64_t total = app.receipts.total;
    // The number shown is the smaller of the results held and the row limit: 400 results give 150,
    // 80 give 80. It must use the same limit as receipts_table, or the notice would misstate what
    // the table holds.
    if (auto notice =
            cut_rows_notice(app, std::min<std::uint64_t>(app.receipts.results.size(), kReceiptRowLimit), total)) {
        children.push_back(std::move(*notice));
    }
    children.push_back(keyed(receipts_table(app), "receipts"));
    Element content = column(std::move(children), 4);
    return bordered(std::move(content), Padding::all(8), Length::fill(), Length::fill());
}

}  // namespace veltora::gui
