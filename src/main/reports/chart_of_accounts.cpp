/*
 * Prints the accounts register as a table by walking the same open file twice: once to find a
 * failing record, once to decode and print. Both walks share one error slot, filled by a common
 * callback, because a failure reaches this code through that callback. The slot must therefore be
 * checked after each walk.
 */
#include "main/reports/chart_of_accounts.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "main/reports/table.hpp"
#include "parsers/record_walk.hpp"
#include "parsers/registers.hpp"

namespace veltora::console {
namespace {

// The row printed below supplies its six cells in this order, and the 30 for the name is repeated
// there as the cut length.
constexpr std::array<Column, 6> kColumns{{
    {"Simbol Cont", 14},
    {"T", 1},
    {"Denumire Cont", 30},
    {"Sold Init D", kAmountWidth, Align::Right},
    {"Sold Init C", kAmountWidth, Align::Right},
    {"Sold Final", kAmountWidth, Align::Right},
}};

}  // namespace

LegacyResult<void> print_chart_of_accounts(std::ostream& out, const std::filesystem::path& woc_dir) {
    auto file = open_record_file(woc_dir, kAccountsFile);
    if (!file) return std::unexpected(file.error());

    // A first pass reads every record before the title, so a failing record leaves no half-printed
    // table; the second decodes and prints one record at a time, whatever the length of the chart.
    std::optional<LegacyError> error;
    // Keeps the failure and stops the walk, so the error returned is the first one met.
    auto stop_at_error = [&](std::uint64_t, const LegacyError& failure) {
        error = failure;
        return WalkStep::Stop;
    };
    for_each_record(
        *file, [](std::uint64_t, std::span<const std::byte>) { return WalkStep::Continue; }, stop_at_error);
    // Past this point the slot is empty, so anything found in it after the second walk comes from
    // that walk.
    if (error) return std::unexpected(std::move(*error));

    out << '\n' << fmt::format("=== PLAN DE CONTURI ȘI BALANȚĂ ({} conturi) ===", file->record_count()) << '\n';
    write_table_header(out, kColumns);
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> bytes) {
            const AccountRecord account = decode_account(bytes, index);
            write_table_row(out, kColumns,
                            {{account.code},
                             {account.kind},
                             {cut(account.name, 30)},
                             amount_cell(account.opening_debit),
                             amount_cell(account.opening_credit),
                             amount_cell(account.closing_balance)});
            return WalkStep::Continue;
        },
        stop_at_error);
    // A failure in the second walk is still returned, but by then the title and the earlier rows
    // are already on `out`.
    if (error) return std::unexpected(std::move(*error));
    out << '\n';
    return {};
}

}  // namespace veltora::console
