/*
 * Answers what a table shows, from its source or its own rows, and builds the small elements views
 * repeat.
 */
#include "gui/element.hpp"

namespace veltora::gui {

// A source takes precedence: `rows` is not consulted once one is set.
std::size_t shown_row_count(const Table& table) { return table.source ? table.source->shown : table.rows.size(); }

std::optional<std::string> shown_cell(const Table& table, std::size_t row, std::size_t column) {
    if (row >= shown_row_count(table) || column >= table.columns.size()) return std::nullopt;
    if (table.source) return table.source->cell(row, column);
    // A held row may have fewer cells than there are columns; its missing cells give none.
    if (column >= table.rows[row].size()) return std::nullopt;
    return table.rows[row][column];
}

Element text(std::string content, int size) { return Element(Text{std::move(content), size, {}}); }

Element fixed_space_w(int width) { return Element(Space{Length::fixed(width), Length::shrink()}); }

Element fixed_space_h(int height) { return Element(Space{Length::shrink(), Length::fixed(height)}); }

Element fill_space() { return Element(Space{Length::fill(), Length::shrink()}); }

// `action` keeps its default of false, so Primary here marks a chosen entry.
Element button(std::string caption, int size, Look look, std::optional<ViewerMessage> on_press, Padding padding) {
    Button b;
    b.content.push_back(text(std::move(caption), size));
    b.look = look;
    b.on_press = std::move(on_press);
    b.padding = padding;
    return Element(std::move(b));
}

}  // namespace veltora::gui
