#pragma once
// Matching rules of every search and filter of both front ends. Results keep source order.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/dataset.hpp"
#include "parsers/skipped_source.hpp"

namespace veltora {

struct AccountSheet {
    std::string account;
    std::vector<LedgerLine> lines;  // at most `limit`
    Amount debit_total;             // over the returned lines only
    Amount credit_total;
    // Journals that could not be opened; their lines are missing from the sheet and its totals.
    std::vector<SkippedSource> skipped;
};

LegacyResult<std::vector<MemberRecord>> search_members_console(const std::filesystem::path& woc_dir,
                                                               std::string_view query);
std::vector<MemberRecord> filter_members(const std::vector<MemberRecord>& members, const ContractIndex& contracts,
                                         std::string_view query);
LegacyResult<std::vector<VoucherRecord>> search_receipts_console(const std::filesystem::path& woc_dir,
                                                                 std::string_view query);
std::vector<VoucherRecord> filter_receipts(const std::vector<VoucherRecord>& vouchers, std::string_view query,
                                           const std::optional<std::string>& cash_desk_filter);
LegacyResult<AccountSheet> search_account_sheet(const std::vector<ArchiveFolder>& archives, std::string_view account,
                                                const std::optional<std::string>& year,
                                                const std::optional<std::string>& partner, std::size_t limit);
std::vector<GuarantorRecord> filter_guarantors(const std::vector<GuarantorRecord>& guarantors, std::string_view query);
std::vector<AccountRecord> filter_accounts(const std::vector<AccountRecord>& accounts, std::string_view query);

}  // namespace veltora
