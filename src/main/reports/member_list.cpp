/*
 * Prints one page of the members file as a fixed-width table: it opens the file, clamps the
 * requested window to the record count, then reads and writes one row at a time. Nothing is
 * collected beforehand, so a record that fails to read ends the report with its error after the
 * title, the header and the earlier rows have already reached the stream.
 */
#include "main/reports/member_list.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "main/reports/table.hpp"
#include "parsers/member_record.hpp"

namespace veltora::console {
namespace {

// The order must match the cells built in print_member_list, because write_table_row pairs them by
// position.
constexpr std::array<Column, 6> kColumns{{
    {"Index", 6},
    {"Nume și Prenume", 25},
    {"CNP", 13},
    {"Fond Social", kAmountWidth},
    {"Împrumut", kAmountWidth},
    {"Sold Împr.", kAmountWidth},
}};

}  // namespace

LegacyResult<void> print_member_list(std::ostream& out, const std::filesystem::path& woc_dir, std::uint64_t offset,
                                     std::uint64_t limit) {
    auto file = open_record_file(woc_dir, kMembersFile);
    if (!file) return std::unexpected(file.error());

    const std::uint64_t total = file->record_count();
    // Saturating: an offset near the top of the range must not wrap around to a small page.
    const std::uint64_t last = limit > std::numeric_limits<std::uint64_t>::max() - offset
                                   ? std::numeric_limits<std::uint64_t>::max()
                                   : offset + limit;
    // With 45 records, offset 40 and limit 20, last is 60 and end becomes 45, so positions 41-45
    // are shown. An offset at or past the total prints the header and no rows.
    const std::uint64_t end = std::min(total, last);

    // The first position is printed one-based; widened so the largest offset does not wrap to 0.
    const auto first_position = static_cast<unsigned __int128>(offset) + 1;
    out << '\n'
        << fmt::format("=== LISTĂ MEMBRI C.A.R. (Afișați {}-{} din {}) ===", first_position, end, total) << '\n';
    write_table_header(out, kColumns);
    for (std::uint64_t index = offset; index < end; ++index) {
        auto member = read_member(*file, index);
        if (!member) return std::unexpected(member.error());
        write_table_row(out, kColumns,
                        {{std::to_string(member->record_index)},
                         {cut(member->name, 25)},
                         {member->cnp},
                         amount_cell(member->fund_balance),
                         amount_cell(member->loan_approved),
                         amount_cell(member->loan_principal_balance)});
    }
    out << '\n';
    return {};
}

}  // namespace veltora::console
