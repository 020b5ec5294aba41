/*
 * Builds the text tables that the reports share. Cell text passes through single_line and then
 * pad, so that a row stays on one line and its columns line up; cut is left to the caller, who
 * decides which columns may be shortened.
 */
#include "main/reports/table.hpp"

#include <algorithm>

#include "encoding/unicode.hpp"

namespace veltora::console {

std::string single_line(std::string_view text) {
    if (text.find('\n') == std::string_view::npos) return std::string(text);
    std::string out;
    // Each replacement takes three bytes instead of one; the 8 spare bytes cover four line feeds
    // before the string must grow.
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') {
            out += "\xEF\xBF\xBD";  // U+FFFD
        } else {
            out += c;
        }
    }
    return out;
}

std::string pad(std::string_view text, std::size_t width, Align align) {
    const std::size_t length = unicode::char_count(text);
    // Also keeps the unsigned subtraction below from wrapping.
    if (length >= width) return std::string(text);
    const std::string fill(width - length, ' ');
    return align == Align::Left ? std::string(text) + fill : fill + std::string(text);
}

std::string cut(std::string_view text, std::size_t n) {
    if (unicode::char_count(text) <= n) return std::string(text);
    // Too narrow for the dots, and n - 3 would wrap. For example, "Popescu" cut to 5 gives
    // "Po...", cut to 2 gives "Po".
    if (n < 3) return unicode::first_chars(text, n);
    return unicode::first_chars(text, n - 3) + "...";
}

Cell amount_cell(const Amount& amount) { return {amount.to_string(), Align::Right}; }

void write_table_header(std::ostream& out, std::span<const Column> columns) {
    std::string header;
    std::string separator;
    bool first = true;
    for (const Column& column : columns) {
        if (!first) {
            header += " | ";
            // As wide as " | ", which keeps the plus signs under the bars.
            separator += "-+-";
        }
        first = false;
        header += pad(column.title, column.width, column.header_align);
        separator += std::string(column.width, '-');
    }
    out << header << '\n' << separator << '\n';
}

void write_table_row(std::ostream& out, std::span<const Column> columns, const std::vector<Cell>& cells) {
    std::string line;
    // Surplus cells or columns are dropped rather than read out of bounds.
    const std::size_t count = std::min(columns.size(), cells.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) line += " | ";
        line += pad(single_line(cells[i].text), columns[i].width, cells[i].align);
    }
    out << line << '\n';
}

}  // namespace veltora::console
