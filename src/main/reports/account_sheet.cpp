/*
 * Prints the sheet of one account: a search collects the journal lines and totals, then the
 * heading, turnover and table are written from that single result. The search runs before any
 * output, so when it fails the caller gets the error and no half-printed sheet.
 */
#include "main/reports/account_sheet.hpp"

#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "analysis/archive_years.hpp"
#include "analysis/searches.hpp"
#include "main/reports/skipped_warnings.hpp"
#include "main/reports/table.hpp"

namespace veltora::console {
namespace {

// Handed to the search as its cap on lines, so the table below needs no limit of its own.
constexpr std::size_t kLineLimit = 100;

constexpr std::array<Column, 6> kColumns{{
    {"Nr. Act", 10},
    {"Partener / Membru", 28},
    {"Debit", 12},
    {"Credit", 14},
    {"Sumă (RON)", kAmountWidth, Align::Right},
    {"An", 6},
}};

}  // namespace

std::optional<std::string> archive_year_argument(std::string_view word) {
    if (word == kEveryArchiveYear) return std::nullopt;
    return std::string(word);
}

LegacyResult<void> print_account_sheet(std::ostream& out, std::ostream& warnings, const std::filesystem::path& woc_dir,
                                       std::string_view account, const std::optional<std::string>& year) {
    auto sheet = search_woc_account_sheet(woc_dir, account, year, std::nullopt, kLineLimit);
    if (!sheet) return std::unexpected(sheet.error());

    // An absent year is shown as the same word that archive_year_argument turns into an absent
    // year.
    out << '\n'
        << fmt::format("=== FIȘĂ DE CONT '{}' (Arhivă: {}) ===", account, year.value_or(std::string(kEveryArchiveYear)))
        << '\n';
    out << fmt::format("  Rulaj Debit: {} RON | Rulaj Credit: {} RON | Total Înregistrări: {}",
                       sheet->debit_total.to_string(), sheet->credit_total.to_string(), sheet->lines.size())
        << '\n';
    write_table_header(out, kColumns);
    for (const LedgerLine& line : sheet->lines) {
        // Cells follow the order of kColumns, and the cut at 28 matches the partner column's
        // width; change them together.
        write_table_row(out, kColumns,
                        {{line.document_number},
                         {cut(line.partner_name, 28)},
                         {line.debit_account},
                         {line.credit_account},
                         amount_cell(line.amount),
                         {line.archive_year}});
    }
    out << '\n';
    // After the sheet, so on a shared terminal the warnings follow the totals they qualify.
    out.flush();
    write_skipped_warnings(warnings, sheet->skipped);
    return {};
}

}  // namespace veltora::console
