#pragma once
// The shape shared by the member detail table tabs: a figure card above a table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"

namespace veltora::gui {

// A caption of size 10 above a value of size 16.
struct Figure {
    std::string caption;
    std::string value;
};

// Title and subtitle on the left, the figures on the right with `figure_gap` pixels between them.
Element tab_card(const std::string& title, const std::string& subtitle, const std::vector<Figure>& figures,
                 int figure_gap);
// The card, then the table with every row; an empty table is followed by `empty_message`. When
// `left_out` matching rows were not kept, "Afișate primele N din M" stands above the table, so a
// cut list is never taken for the whole.
// The table is table `id`, its rows already in the order `sort` (see apply_table_sort).
Element table_tab(Element card, std::vector<TableColumn> columns, std::vector<std::vector<std::string>> rows,
                  const std::string& empty_message, std::uint64_t left_out = 0, TableId id = TableId::None,
                  std::optional<ColumnSort> sort = std::nullopt);

// "Afișate primele N din M": `shown` rows out of `total`.
std::string cut_list_notice(std::uint64_t shown, std::uint64_t total);

}  // namespace veltora::gui
