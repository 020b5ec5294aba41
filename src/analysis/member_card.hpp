#pragma once
// A member's history gathered from every journal and document file of the archive folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/member_record.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/voucher_record.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct DateRange {
    std::string start_text;
    std::string end_text;
};

// Year of a period text: 4 bytes parsed whole, 10 bytes or more by their last 4 bytes.
std::optional<std::uint16_t> year_of(std::string_view text);
// The folder's year (a "Curent" folder's is current_folder_year) lies within the bounds.
bool folder_in_range(const ArchiveFolder& folder, std::optional<std::uint16_t> start_year,
                     std::optional<std::uint16_t> end_year);

// Journal lines and documents are dated by their folder alone: a period is applied to the folders'
// months. Its bounds as the folders can honour them: a year, and a month where the text names one
// (dd.mm.yyyy); a bare year runs from its January to its December.
struct FolderPeriod {
    std::optional<std::uint16_t> first_year;
    std::optional<std::uint8_t> first_month;
    std::optional<std::uint16_t> last_year;
    std::optional<std::uint8_t> last_month;
    // Whether a bound falls inside a year, so the months change what the years alone would take.
    bool splits_a_year() const { return first_month.value_or(1) != 1 || last_month.value_or(12) != 12; }
};
FolderPeriod folder_period_of(const DateRange& range);
// Month of a dd.mm.yyyy text (bytes 4-5 from its end's year); none for a bare year or no date.
std::optional<std::uint8_t> month_of(std::string_view text);
// A folder with a month lies in the period when its year and month do; one without a month (the
// WOC directory, a year folder) when its year does, as folder_in_range says.
bool folder_in_period(const ArchiveFolder& folder, const FolderPeriod& period);

struct FundDeposit {
    std::string date;
    std::string document_number;
    std::string label;
    std::string cash_desk;
    std::string operator_name = "dmr";
    std::string account;  // credit account
    std::string archive_year;
    Amount amount;
};

struct AidReceived {
    std::string date;
    std::string document_number;
    std::string label;
    std::string cash_desk;
    std::string operator_name = "dmr";
    std::string account;  // debit account
    std::string archive_year;
    Amount amount;
};

struct CashFlow {
    std::string date;
    std::string document_number;
    std::string direction;
    std::string explanation;
    std::string debit_account;
    std::string credit_account;
    std::string cash_desk;
    std::string archive_year;
    Amount paid_in;
    Amount paid_out;
};

// Rows each list of a card keeps for display. A name as short as "A" matches nearly every
// journal line of every year, so the lists cannot grow with the archives: past this many rows a
// list only counts (its *_left_out field) while the totals still take in every matching line.
// About 2 MB per full list; the busiest member of the large sample has 1 882 rows in one list.
inline constexpr std::size_t kCardRowCap = 5000;

struct MemberCard {
    std::string member_name;
    std::vector<FundDeposit> fund_deposits;  // the first kCardRowCap, file order
    std::vector<AidReceived> aids;
    std::vector<CashFlow> cash_flows;
    std::vector<VoucherRecord> receipts;
    std::vector<LedgerLine> ledger_lines;
    // Matching rows past kCardRowCap: counted, not kept. A list's full count is its size plus these.
    std::uint64_t fund_deposits_left_out = 0;
    std::uint64_t aids_left_out = 0;
    std::uint64_t cash_flows_left_out = 0;
    std::uint64_t receipts_left_out = 0;
    std::uint64_t ledger_lines_left_out = 0;
    Amount total_fund_deposits;  // over every matching line, kept or left out
    Amount total_aids;
    Amount total_paid_in;
    Amount total_paid_out;
    std::uint32_t card_number = 0;
    // Journals and document files that could not be opened, and records that could not be read;
    // the card holds everything else.
    std::vector<SkippedSource> skipped;
    // Journals and document files the card was gathered from (opened and walked), in walk order:
    // what a statement's provenance names.
    std::vector<std::filesystem::path> files_read;
};

// Every matching row of a list, kept or left out.
inline std::uint64_t fund_deposit_count(const MemberCard& card) {
    return card.fund_deposits.size() + card.fund_deposits_left_out;
}
inline std::uint64_t aid_count(const MemberCard& card) { return card.aids.size() + card.aids_left_out; }
inline std::uint64_t cash_flow_count(const MemberCard& card) {
    return card.cash_flows.size() + card.cash_flows_left_out;
}
inline std::uint64_t receipt_count(const MemberCard& card) { return card.receipts.size() + card.receipts_left_out; }
inline std::uint64_t ledger_line_count(const MemberCard& card) {
    return card.ledger_lines.size() + card.ledger_lines_left_out;
}

// A line or document known to belong to the card's member, added as the card's own walk adds it:
// to its lists while they have room, to the totals always.
void add_card_line(MemberCard& card, LedgerLine line);
void add_card_receipt(MemberCard& card, VoucherRecord voucher);

// Never fails: unreadable files and records are skipped and named in `skipped`. The folders are
// read on `threads` threads (0: folder_scan_threads()) and merged in their order, so the card is
// the same for any number. Cancelled work returns what it had merged; nobody should show it.
MemberCard build_member_card(const MemberRecord& member, const DateRange& range,
                             const std::vector<ArchiveFolder>& archives, const WorkControl& control = {},
                             unsigned threads = 0);

}  // namespace veltora
