#pragma once
// A table as it leaves the program: column captions and typed cells, the one shape the CSV and
// XLSX writers and the statement's sections share. Typed, so a spreadsheet gets numbers and
// dates it can compute with, not texts that look like them.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "encoding/amount.hpp"
#include "encoding/legacy_fields.hpp"

namespace veltora {

// Empty, text, money (two decimals), calendar date, or a whole number (card, document number).
using ExportCell = std::variant<std::monostate, std::string, Amount, LegacyDate, std::uint64_t>;

enum class ColumnKind { Text, Amount, Date, Number };

struct ExportTable {
    std::vector<std::string> captions;
    std::vector<std::vector<ExportCell>> rows;  // each as long as `captions`
};

// What a CSV cell holds: amounts with two decimals and '.', dates dd.mm.yyyy, numbers in decimal.
std::string cell_text(const ExportCell& cell);

// "dd.mm.yyyy" naming a real date becomes a date cell; anything else stays text.
ExportCell date_or_text(std::string_view text);
// A year label of an archive folder ("2021", four digits) becomes a number cell; anything else
// ("Curent", a date) goes through date_or_text.
ExportCell year_date_or_text(std::string_view text);
// Decimal digits only (leading spaces and zeros allowed, at most 15 digits so a spreadsheet keeps
// every one) become a number cell; anything else stays text.
ExportCell number_or_text(std::string_view text);

// The column's kind: that of its first non-empty cell.
ColumnKind column_kind(const ExportTable& table, std::size_t column);

}  // namespace veltora
