#include "gui/views/tab_layout.hpp"

#include <fmt/format.h>

#include "gui/shared/layout.hpp"

namespace veltora::gui {

Element tab_card(const std::string& title, const std::string& subtitle, const std::vector<Figure>& figures,
                 int figure_gap) {
    std::vector<Element> children{column({text(title, 12), text(subtitle, 10)}), fill_space()};
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (i > 0) children.push_back(fixed_space_w(figure_gap));
        children.push_back(column({text(figures[i].caption, 10), text(figures[i].value, 16)}));
    }
    // The figures go on to a second line when the title and they do not fit side by side.
    Element band = centered_row(std::move(children));
    band.as<Row>()->wrap = true;
    return bordered(std::move(band), Padding::all(8), Length::fill());
}

std::string cut_list_notice(std::uint64_t shown, std::uint64_t total) {
    return fmt::format("Afișate primele {} din {}", shown, total);
}

Element table_tab(Element card, std::vector<TableColumn> columns, std::vector<std::vector<std::string>> rows,
                  const std::string& empty_message, std::uint64_t left_out, TableId id,
                  std::optional<ColumnSort> sort) {
    const bool empty = rows.empty();
    const std::uint64_t shown = rows.size();
    Element list = table(std::move(columns), std::move(rows));
    list.as<Table>()->id = id;
    list.as<Table>()->sort = sort;
    std::vector<Element> children{std::move(card), fixed_space_h(6)};
    if (left_out > 0) children.push_back(keyed(text(cut_list_notice(shown, shown + left_out), 11), "cut-notice"));
    if (empty) {
        // The header and the message inside the table's body, in place of the rows; the table takes
        // only that height.
        list.as<Table>()->height = Length::shrink();
        list.as<Table>()->empty_message = empty_message;
    }
    children.push_back(keyed(std::move(list), "table"));
    Column tab;
    tab.children = std::move(children);
    tab.spacing = 4;
    tab.width = Length::fill();
    tab.height = Length::fill();
    return Element(std::move(tab));
}

}  // namespace veltora::gui
