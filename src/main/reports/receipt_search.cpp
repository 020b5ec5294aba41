/*
 * Prints the receipts of ACTE.WOK that match a search text as a table. The file is checked first;
 * then the search hands over the count, which writes title and header, and each match, which
 * writes one row. A failed search returns its error after whatever was already printed.
 */
#include "main/reports/receipt_search.hpp"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "analysis/searches.hpp"
#include "config/viewer_config.hpp"
#include "main/reports/table.hpp"
#include "parsers/legacy_files.hpp"

namespace veltora::console {
namespace {

constexpr std::array<Column, 6> kColumns{{
    {"Nr. Chitanță", 12},
    {"Data", 10},
    {"Nume Plătitor", 25},
    {"Fișă", 8},
    {"Operațiune", 20},
    {"Casier", 10},
}};

}  // namespace

LegacyResult<void> print_receipt_search(std::ostream& out, const std::filesystem::path& woc_dir,
                                        std::string_view text) {
    // A WOC directory without documents is common (member-only snapshots): say so, not an error.
    if (!path_exists(woc_dir / kVouchersFile.name)) {
        out << "Fișierul ACTE.WOK nu a fost găsit în directorul curent." << '\n';
        return {};
    }
    // Streamed: the count comes from a first pass, then each row is printed as it is read again.
    const SearchSink<VoucherRecord> sink{
        .total =
            [&](std::uint64_t total) {
                out << '\n'
                    << fmt::format("=== REZULTATE CĂUTARE CHITANȚE PENTRU '{}' (Găsite: {}) ===", text, total) << '\n';
                // Written for a count of zero too, so an empty result shows a header without rows.
                write_table_header(out, kColumns);
            },
        .row =
            [&](const VoucherRecord& receipt) {
                // Only payer and operation are cut to their columns. The other texts go in whole,
                // so a longer one widens its line. A receipt without a card number shows "-",
                // which keeps the later cells in their columns.
                write_table_row(out, kColumns,
                                {{receipt.receipt_number},
                                 {receipt.date_text},
                                 {cut(receipt.payer_name, 25)},
                                 {receipt.card_number ? std::to_string(*receipt.card_number) : std::string("-")},
                                 {cut(receipt.operation_text, 20)},
                                 {receipt.cashier}});
            },
    };
    if (auto search = stream_receipts_console(woc_dir, text, sink); !search) return search;
    out << '\n';
    return {};
}

}  // namespace veltora::console
