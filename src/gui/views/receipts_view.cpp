#include "gui/views/receipts_view.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "gui/views/layout.hpp"
#include "gui/views/sortable_table.hpp"
#include "gui/views/table_contents.hpp"

namespace veltora::gui {
namespace {

struct DeskFilter {
    const char* label;
    std::optional<std::string> code;  // none: every document
};

const std::vector<DeskFilter>& desk_filters() {
    static const std::vector<DeskFilter> filters{
        {"Toate", std::nullopt},
        {"Centrală (5311.01)", "5311.01"},
        {"Secție (5311.02)", "5311.02"},
        {"Teren (5311.03)", "5311.03"},
        {"Bancă (5121)", "5121"},
    };
    return filters;
}

Element filter_row(const ViewerApp& app) {
    std::vector<Element> children{text("Casierie:", 12), fixed_space_w(8)};
    bool first = true;
    for (const DeskFilter& filter : desk_filters()) {
        if (!first) children.push_back(fixed_space_w(4));
        first = false;
        const bool selected = app.cash_desk_filter == filter.code;
        children.push_back(choice(button(selectable_caption(filter.label, selected), 12, look_for(selected),
                                         msg::CashDeskFilterSelected{filter.code}, {4, 10})));
    }
    children.push_back(fill_space());
    children.push_back(text(fmt::format("{} chitanțe găsite", app.receipt_results.size()), 11));
    return centered_row(std::move(children));
}

Element receipts_table(const ViewerApp& app) {
    return cut_sortable_table(app, TableId::Receipts, kReceiptRowLimit);
}

}  // namespace

std::string global_receipt_desk_text(std::uint8_t desk_code) {
    switch (desk_code) {
        case 1: return "Casieria Centrală (5311.01)";
        case 2: return "Cont Curent Bancă (5121)";
        default: return "Decontare Diverse";
    }
}

Element receipts_view(const ViewerApp& app) {
    TextInput search;
    search.placeholder = "Căutare chitanță după număr (ex: 1471031), nume, operator...";
    search.value = app.receipt_search;
    search.on_edit = [](std::string t) -> ViewerMessage { return msg::ReceiptSearchChanged{std::move(t)}; };
    search.size = 13;
    search.padding = Padding::all(8);
    search.width = Length::fill();

    std::vector<Element> children{keyed(Element(std::move(search)), "receipt-search"), fixed_space_h(4),
                                  filter_row(app), fixed_space_h(6)};
    const std::size_t total = app.receipt_results.size();
    if (auto notice = cut_rows_notice(app, std::min(total, kReceiptRowLimit), total)) {
        children.push_back(std::move(*notice));
    }
    children.push_back(keyed(receipts_table(app), "receipts"));
    Element content = column(std::move(children), 4);
    return bordered(std::move(content), Padding::all(8), Length::fill(), Length::fill());
}

}  // namespace veltora::gui
