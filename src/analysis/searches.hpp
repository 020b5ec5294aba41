#pragma once
// Matching rules of every search and filter of both front ends. Results keep source order.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/packed_ledger_lines.hpp"
#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/registers.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/voucher_record.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

// Every matching line of a sheet counted and added up, those past the search's limit included.
struct SheetTotals {
    std::uint64_t lines = 0;
    Amount debit;   // lines whose debit account starts with the account searched
    Amount credit;  // lines whose credit account starts with it
    bool operator==(const SheetTotals&) const = default;
};

struct AccountSheet {
    std::string account;
    std::vector<LedgerLine> lines;  // at most `limit`
    Amount debit_total;             // over the returned lines only
    Amount credit_total;
    // Over every matching line: only from search_account_sheet_counted (otherwise those of `lines`
    // are not even counted past the limit).
    SheetTotals every_line;
    // Instead of `lines` (then empty), from search_account_sheet_packed: the same lines, packed.
    std::shared_ptr<const PackedLedgerLines> packed;
    // Journals that could not be opened; their lines are missing from the sheet and its totals.
    std::vector<SkippedSource> skipped;
};

// Console searches stream their matches instead of gathering them, so a register of any length
// is searched in bounded memory: `total` is called once with the number of matches, before the
// first `row`; then `row` gets every match in file order. The search reads the file twice: the
// first pass counts and remembers the positions of up to `kept_positions` matches (8 bytes
// each), so the second reads just those records; past that many it walks the whole file again.
template <class Record>
struct SearchSink {
    std::function<void(std::uint64_t total)> total;
    std::function<void(const Record& match)> row;
};
inline constexpr std::size_t kSearchKeptPositions = 65536;  // 512 KiB of positions

// Member search by name (upper case) or CNP. The first error ends the search.
LegacyResult<void> stream_members_console(const std::filesystem::path& woc_dir, std::string_view query,
                                          const SearchSink<MemberRecord>& sink,
                                          std::size_t kept_positions = kSearchKeptPositions);
// Document search by texts or card number. The first error ends the search.
LegacyResult<void> stream_receipts_console(const std::filesystem::path& woc_dir, std::string_view query,
                                           const SearchSink<VoucherRecord>& sink,
                                           std::size_t kept_positions = kSearchKeptPositions);

// The same searches gathered into a list, for callers that know the register is small.
LegacyResult<std::vector<MemberRecord>> search_members_console(const std::filesystem::path& woc_dir,
                                                               std::string_view query);
std::vector<MemberRecord> filter_members(const std::vector<MemberRecord>& members, const ContractIndex& contracts,
                                         std::string_view query);
// The viewer's member rule: the lower-cased name, the CNP, the card number, a contract number, the
// lower-cased salary section or the lower-cased employer contains `key` (already lower-cased and trimmed).
bool member_matches(const MemberRecord& member, const ContractIndex& contracts, std::string_view key);
LegacyResult<std::vector<VoucherRecord>> search_receipts_console(const std::filesystem::path& woc_dir,
                                                                 std::string_view query);
std::vector<VoucherRecord> filter_receipts(const std::vector<VoucherRecord>& vouchers, std::string_view query,
                                           const std::optional<std::string>& cash_desk_filter);
// filter_receipts' text rule for one document; `key` already lower-cased and trimmed.
bool receipt_matches(const VoucherRecord& voucher, std::string_view key);
// `year` is an archive folder's year label ("2021", "Curent"); none searches every folder. A label
// that names no folder finds nothing: what a front end shows for "every year" is its own business.
// The folders are read on `threads` threads (0: folder_scan_threads()) and merged in their order,
// so the sheet is the same for any number. `control` is asked between folders whether to go on (a
// cancelled search returns the lines merged so far) and told how many of the folders are merged.
LegacyResult<AccountSheet> search_account_sheet(const std::vector<ArchiveFolder>& archives, std::string_view account,
                                                const std::optional<std::string>& year,
                                                const std::optional<std::string>& partner, std::size_t limit,
                                                const WorkControl& control = {}, unsigned threads = 0);
// search_account_sheet(discover_woc_archives(woc_dir), ...) on the calling thread, each folder
// discovered only when the sheet reaches it (ArchiveFolderStream): a sheet filled from the newest
// folders leaves the rest of the tree unwalked. The same lines, totals, skipped journals and error.
LegacyResult<AccountSheet> search_woc_account_sheet(const std::filesystem::path& woc_dir, std::string_view account,
                                                    const std::optional<std::string>& year,
                                                    const std::optional<std::string>& partner, std::size_t limit);
// The same search walking every journal to its end: past `limit` lines it keeps no line but counts
// and adds up each match into AccountSheet::every_line, in the same pass. A record that cannot be
// read after the sheet is full is named in `skipped` (the totals lack it) and the walk goes on.
LegacyResult<AccountSheet> search_account_sheet_counted(const std::vector<ArchiveFolder>& archives,
                                                        std::string_view account,
                                                        const std::optional<std::string>& year,
                                                        const std::optional<std::string>& partner, std::size_t limit,
                                                        const WorkControl& control = {}, unsigned threads = 0);
// The counted search keeping its lines packed (AccountSheet::packed) as each journal is merged, so
// that a sheet of millions of lines is never held as LedgerLines.
LegacyResult<AccountSheet> search_account_sheet_packed(const std::vector<ArchiveFolder>& archives,
                                                       std::string_view account, const std::optional<std::string>& year,
                                                       const std::optional<std::string>& partner, std::size_t limit,
                                                       const WorkControl& control = {}, unsigned threads = 0);
std::vector<GuarantorRecord> filter_guarantors(const std::vector<GuarantorRecord>& guarantors, std::string_view query);
std::vector<AccountRecord> filter_accounts(const std::vector<AccountRecord>& accounts, std::string_view query);

}  // namespace veltora
