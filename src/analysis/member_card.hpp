#pragma once
// A member's history gathered from every journal and document file of the archive folders.
#include <cstdint>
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

namespace veltora {

struct DateRange {
    std::string start_text;
    std::string end_text;
};

// Year of a period text: 4 bytes parsed whole, 10 bytes or more by their last 4 bytes.
std::optional<std::uint16_t> year_of(std::string_view text);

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

struct MemberCard {
    std::string member_name;
    std::vector<FundDeposit> fund_deposits;
    std::vector<AidReceived> aids;
    std::vector<CashFlow> cash_flows;
    std::vector<VoucherRecord> receipts;
    std::vector<LedgerLine> ledger_lines;
    Amount total_fund_deposits;
    Amount total_aids;
    Amount total_paid_in;
    Amount total_paid_out;
    std::uint32_t card_number = 0;
    // Journals and document files that could not be opened, and records that could not be read;
    // the card holds everything else.
    std::vector<SkippedSource> skipped;
};

// Never fails: unreadable files and records are skipped and named in `skipped`.
MemberCard build_member_card(const MemberRecord& member, const DateRange& range,
                             const std::vector<ArchiveFolder>& archives);

}  // namespace veltora
