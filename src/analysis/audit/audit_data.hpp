#pragma once
// What the checks look at: the registers of the WOC directory and one pass over every archive
// folder's journal and documents, kept as the totals, lists and leftovers the checks need (never
// the journal lines themselves, so the pass holds little whatever the archive's size).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/audit/audit_report.hpp"
#include "encoding/amount.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/registers.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/work_control.hpp"

namespace veltora::audit {

// One register of the WOC directory: its records, or why there are none.
template <class Record>
struct Register {
    std::string file;        // relative to the archive root
    bool available = false;  // the file opened
    std::string problem;     // "BAZA.WOK lipsește", when not available
    std::vector<Record> records;
};

// What the checks read of a member's BAZA.WOK record.
struct AuditMember {
    std::string name;
    std::uint32_t card_number = 0;
    std::string cnp;  // 13 digits or empty
    Amount fund_balance;
    Amount fund_opening_balance;
    std::uint64_t record_index = 0;
};

struct AuditRegisters {
    Register<AuditMember> members;
    Register<MemberLoans> loans;  // one entry per member whose block could be read
    Register<AccountRecord> accounts;
    Register<GuarantorRecord> guarantors;
};

struct AccountTotals {
    Amount debit;
    Amount credit;
    std::uint64_t lines = 0;  // lines naming the account on either side
};

// A document of one numbered sequence of a folder.
struct NumberedDocument {
    std::uint64_t number = 0;
    std::uint64_t record = 0;
    std::uint32_t date = 0;  // yyyymmdd of its dd.mm.yyyy date; 0: no date
};

// The numbered documents of one desk code and series in a folder, in record order.
struct DocumentSequence {
    std::uint8_t desk = 0;
    std::string series;  // the letters before the digits; empty: plain numbers
    std::vector<NumberedDocument> documents;
};

// A document the number check names on its own: without a date, or with a number that is no number.
struct OddDocument {
    std::string number;     // as decoded, trimmed
    std::uint8_t desk = 0;  // desk_code
    std::string date_text;  // dd.mm.yyyy or "-"
    std::uint64_t record = 0;
    bool dated = true;
    bool numeric = true;
};

struct DocumentRef {
    std::string number;
    std::uint64_t record = 0;
};

struct LineEntry {
    std::uint64_t record = 0;
    std::string document_number;
    std::string debit_account;
    std::string credit_account;
    std::string partner_text;
    std::optional<std::uint32_t> card;
    Amount amount;
};

// A member's lines, by the member card's rule and its classification.
struct MemberSums {
    std::uint64_t lines = 0;
    Amount fund_in;   // credit account 113...: the card's fund deposits
    Amount fund_out;  // debit account 113...: refunds and withdrawals
    Amount aids;
    Amount paid_in;
    Amount paid_out;
};

struct FolderDigest {
    std::string name;            // the folder relative to the archive root ("2021/07")
    std::string year;            // the folder's year label
    std::string journal_file;    // relative to the archive root; empty: no journal read
    std::string documents_file;  // empty: no documents read
    std::vector<std::pair<std::uint8_t, std::uint64_t>> documents_per_desk;  // ascending desk code
    std::vector<DocumentSequence> sequences;                  // in the order their first document comes; let go once
                                                              // the year's findings are in AuditData::sequence_findings
    std::vector<OddDocument> odd_documents;                   // in record order
    std::unordered_map<std::string, AccountTotals> accounts;  // per symbol as written on the lines
    std::uint64_t lines = 0;
    std::vector<DocumentRef> documents_without_lines;  // in record order
    std::vector<LineEntry> unmatched_cash_lines;       // 5311 lines whose number names no document
    std::vector<LineEntry> lines_without_account;      // an empty debit or credit account
    std::vector<LineEntry> lines_of_unknown_card;      // card number of no member
    std::vector<SkippedSource> skipped;
};

struct AuditData {
    std::filesystem::path archive_root;
    AuditRegisters registers;
    std::vector<FolderDigest> folders;  // in the archive list's order, newest first
    std::string current_year;           // the WOC directory's year: the year of its chart and balances
    // Per member (position in the register): every folder's lines, and the current year's alone.
    // Sums are exact, so they come out the same whichever worker added which folder.
    std::vector<MemberSums> member_totals;
    std::vector<MemberSums> member_current_year;
    // Per year label: the number check's findings on its sequences (document_sequences.hpp).
    std::map<std::string, std::vector<AuditFinding>> sequence_findings;
    std::vector<std::filesystem::path> files_read;
    std::vector<SkippedSource> skipped;
};

// "2021/07/ACTE.WOK": '/'-separated, relative to the root when below it, else as given.
std::string relative_name(const std::filesystem::path& path, const std::filesystem::path& root);

// Workers of the audit pass: one per core, at most 8. Unlike a search, the pass does work on every
// byte it reads, so it gains from more cores than the other folder scans.
unsigned audit_threads();

// One pass over the registers and every folder (several at once, merged in folder order). `threads`
// 0: audit_threads(). Cancelled work returns what it had; nobody should show it.
AuditData gather_audit_data(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                            const WorkControl& control = {}, unsigned threads = 0);

// The year of the WOC directory's own archive folder, else the newest year of the archive.
std::string current_year_of(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives);

// The folders counted as the current year: those labelled with it and those labelled "Curent".
bool in_current_year(const FolderDigest& folder, const std::string& current_year);

}  // namespace veltora::audit
