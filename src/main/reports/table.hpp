#pragma once
// Fixed-width text tables of the console reports: columns joined by " | ", a separator of "-"
// runs joined by "-+-". Widths and padding count characters (code points), never bytes.
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/amount.hpp"

namespace veltora::console {

enum class Align { Left, Right };

struct Column {
    std::string_view title;
    std::size_t width = 0;  // characters
    Align header_align = Align::Left;
};

struct Cell {
    std::string text;
    Align align = Align::Left;
};

// A legacy text kept to its line: each line feed becomes U+FFFD (one character for one, so
// widths hold). The report's own line feeds are the only ones the terminal-safe output lets
// through, so a line feed inside a name would otherwise start a forged row.
std::string single_line(std::string_view text);

// Pads with spaces to `width` characters; a longer text is kept whole and pushes the line.
std::string pad(std::string_view text, std::size_t width, Align align);

// A text of at most n characters is kept; a longer one becomes its first n - 3 characters and "...".
std::string cut(std::string_view text, std::size_t n);

// Amount columns: two decimals, right-aligned in 12 characters.
inline constexpr std::size_t kAmountWidth = 12;
Cell amount_cell(const Amount& amount);

// Header line and separator line.
void write_table_header(std::ostream& out, std::span<const Column> columns);
// One row; cells pair with columns by position.
void write_table_row(std::ostream& out, std::span<const Column> columns, const std::vector<Cell>& cells);

}  // namespace veltora::console
