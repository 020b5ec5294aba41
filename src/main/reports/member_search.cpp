/*
 * Prints the members that match a search text as a table. The search calls back twice over: first
 * `total` with the count, which writes the title and the header, then `row` for each match, which
 * writes one line. The callbacks share the output stream and the count.
 */
#include "main/reports/member_search.hpp"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "analysis/searches.hpp"
#include "main/reports/table.hpp"

namespace veltora::console {
namespace {

constexpr std::array<Column, 6> kColumns{{
    {"Index", 6},
    {"Nume și Prenume", 25},
    {"CNP", 13},
    {"Fond Social", kAmountWidth},
    {"Sold Împr.", kAmountWidth},
    {"Secție / Angajator", 15},
}};

}  // namespace

// Streamed: the count comes from a first pass, then each row is printed as it is read again.
LegacyResult<void> print_member_search(std::ostream& out, const std::filesystem::path& woc_dir, std::string_view text) {
    // Kept outside the sink because the closing blank line, written after the search, depends on
    // it.
    std::uint64_t found = 0;
    const SearchSink<MemberRecord> sink{
        .total =
            [&](std::uint64_t total) {
                found = total;
                // The title echoes the text as given, untrimmed.
                out << '\n' << fmt::format("=== REZULTATE CĂUTARE PENTRU '{}' (Găsiți: {}) ===", text, total) << '\n';
                // With no match a sentence takes the place of the header, so no empty table
                // appears.
                if (total == 0) {
                    out << "  Nu s-a găsit niciun membru corespunzător criteriului." << '\n';
                } else {
                    write_table_header(out, kColumns);
                }
            },
        .row =
            [&](const MemberRecord& member) {
                // Cells follow the order of kColumns. A name of 30 characters becomes its first 22
                // and "...", which fills the 25 of its column.
                write_table_row(out, kColumns,
                                {{std::to_string(member.record_index)},
                                 {cut(member.name, 25)},
                                 {member.cnp},
                                 amount_cell(member.fund_balance),
                                 amount_cell(member.loan_principal_balance),
                                 {cut(member.employer, 15)}});
            },
    };
    if (auto search = stream_members_console(woc_dir, text, sink); !search) return search;
    if (found > 0) out << '\n';
    return {};
}

}  // namespace veltora::console
