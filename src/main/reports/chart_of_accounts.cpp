#include "main/reports/chart_of_accounts.hpp"

#include <array>
#include <vector>

#include <fmt/format.h>

#include "main/reports/table.hpp"
#include "parsers/registers.hpp"

namespace veltora::console {
namespace {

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
    auto file = open_record_file(woc_dir, "CONTURI.WOK", kAccountRecordSize);
    if (!file) return std::unexpected(file.error());

    // Everything is read before the title, so a failing record leaves no half-printed table.
    std::vector<AccountRecord> accounts;
    accounts.reserve(file->record_count());
    for (std::uint64_t index = 0; index < file->record_count(); ++index) {
        auto account = read_account(*file, index);
        if (!account) return std::unexpected(account.error());
        accounts.push_back(std::move(*account));
    }

    out << '\n' << fmt::format("=== PLAN DE CONTURI ȘI BALANȚĂ ({} conturi) ===", accounts.size()) << '\n';
    write_table_header(out, kColumns);
    for (const AccountRecord& account : accounts) {
        write_table_row(out, kColumns,
                        {{account.code},
                         {account.kind},
                         {cut(account.name, 30)},
                         amount_cell(account.opening_debit),
                         amount_cell(account.opening_credit),
                         amount_cell(account.closing_balance)});
    }
    out << '\n';
    return {};
}

}  // namespace veltora::console
