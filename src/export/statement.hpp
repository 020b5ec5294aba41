#pragma once
// "Extras fișă membru": a member's identity, period, summary figures, the sections the operator
// ticks (each a table with its totals) and the provenance of every figure. Built once, then
// rendered as a PDF (the Qt side) or flattened into one table for CSV and XLSX.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/audit/member_fund_check.hpp"
#include "analysis/member_card.hpp"
#include "config/institution.hpp"
#include "encoding/amount.hpp"
#include "export/cnp_policy.hpp"
#include "export/export_table.hpp"
#include "export/provenance.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/registers.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct StatementSections {
    bool deposits = true;
    bool aids = true;
    bool cash = true;
    bool receipts = true;
    bool loans = true;  // loans and guarantors
    bool journal = true;
    bool operator==(const StatementSections&) const = default;
};

struct StatementRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    std::uint64_t member_index = 0;  // record of BAZA.WOK, as the console's --member
    DateRange range;                 // dd.mm.yyyy texts; empty: no bound
    std::vector<ArchiveFolder> archives;
    StatementSections sections;
    CnpPolicy cnp_policy = CnpPolicy::Full;  // a member's own statement has the code whole by default
    Institution institution;                 // the C.A.R. issuing it, on every page's header
};

// Which table a section is and what each of its columns holds, whatever their captions say: the
// flat table places a column by these (statement_table).
enum class StatementTable { Other, Deposits, Aids, CashFlows, Receipts, Loans, Guarantors, Journal };
enum class StatementColumn {
    Other,
    ArchiveYear,
    Document,
    Explanation,
    CashDesk,
    Account,
    LineAmount,
    Direction,
    DebitAccount,
    CreditAccount,
    PaidIn,
    PaidOut,
    ReceiptNumber,
    ReceiptDate,
    ReceiptKind,
    Operation,
    Payer,
    Cashier,
    Contract,
    GrantedOn,
    Installments,
    PrincipalInitial,
    PrincipalRepaid,
    PrincipalBalance,
    InterestTotal,
    InterestPaid,
    MonthlyInstallment,
    Name,
    Cnp,
    Occupation,
    Workplace,
    Partner,
};

struct StatementSection {
    std::string title;
    ExportTable table;
    std::vector<ExportCell> totals;   // as long as the captions; empty when the section has none
    std::uint64_t rows_left_out = 0;  // matched but not kept (the card's row cap); totals include them
    StatementTable kind = StatementTable::Other;
    std::vector<StatementColumn> columns;  // one per caption; a column without one is Other
};

inline constexpr std::string_view kStatementTitle = "Extras fișă membru";

struct Statement {
    // The document's title, on its first page, in every page's header and in the PDF's metadata;
    // the header names the member after it unless `about_member` is false (the audit report).
    std::string title = std::string(kStatementTitle);
    bool about_member = true;
    MemberRecord member;
    std::string period;       // "dd.mm.yyyy – dd.mm.yyyy", "toată perioada" without bounds
    Institution institution;  // cleaned (clean_institution); every page's header names it
    // The closing "Întocmit / Verificat" signature and stamp area (a member's statement has it).
    bool signatures = true;
    std::vector<std::pair<std::string, std::string>> identity;  // caption, value
    std::vector<std::pair<std::string, Amount>> summary;
    std::vector<StatementSection> sections;
    Provenance provenance;
};

// The member, its loans and guarantors from the WOC directory, its card from the archives of the
// period, then the provenance (every file read hashed). Fails when the member cannot be read or a
// file that contributed cannot be hashed.
LegacyResult<Statement> build_statement(const StatementRequest& request, std::chrono::system_clock::time_point now,
                                        const WorkControl& control = {}, DigestCache* cache = nullptr);

// What one member's statement is made of, as read from the archive: the member, its loans and
// guarantors, its card, the fund check, and every file read for them in the order read.
struct StatementSources {
    MemberRecord member;
    std::vector<LoanRecord> loans;
    std::vector<GuarantorRecord> guarantors;
    MemberCard card;
    std::optional<audit::MemberFundCheck> fund_check;
    std::vector<std::filesystem::path> files_read;
};

// The statement of sources already read (a batch reads them once for every member): given what
// build_statement reads, the statement is the same.
LegacyResult<Statement> assemble_statement(const StatementRequest& request, StatementSources sources,
                                           std::chrono::system_clock::time_point now, const WorkControl& control = {},
                                           DigestCache* cache = nullptr);

// "dd.mm.yyyy – dd.mm.yyyy" ("început", "prezent" for a missing bound), "toată perioada" without bounds.
std::string period_text(const DateRange& range);

// One table for CSV and XLSX: "Secțiune" then date, document, description, account, amounts.
ExportTable statement_table(const Statement& statement);

// The notice that stands where a section's list stops: "Încă N rânduri potrivite nu sunt listate; ...".
std::string left_out_notice(std::uint64_t rows_left_out);

// The member's number as the statement shows it once: "nr. membru 64" (the card number, "fișa").
std::string member_number_text(const MemberRecord& member);

// The signature area's captions, in order ("Întocmit", "Verificat"), for the PDF and the flat table.
inline constexpr std::array<std::string_view, 2> kSignatureCaptions = {"Întocmit", "Verificat"};

// "<card number> <name>", safe as a file name on every file system (letters, digits, '-', '_',
// ' ' kept, diacritics kept; bidirectional controls dropped, so the name reads as it is; anything
// else becomes '_').
std::string statement_file_stem(const MemberRecord& member);

}  // namespace veltora
