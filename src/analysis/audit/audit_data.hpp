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

struct AuditRegisters {
    Register<MemberRecord> members;
    Register<MemberLoans> loans;  // one entry per member whose block could be read
    Register<AccountRecord> accounts;
    Register<GuarantorRecord> guarantors;
};

struct AccountTotals {
    Amount debit;
    Amount credit;
    std::uint64_t lines = 0;  // lines naming the account on either side
};

struct DocumentEntry {
    std::string number;     // as decoded, trimmed
    std::uint8_t desk = 0;  // desk_code
    std::string date_text;  // dd.mm.yyyy or "-"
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

// A member's lines of one folder, by the member card's rule and its classification.
struct MemberSums {
    std::uint64_t lines = 0;
    Amount fund_in;   // credit account 113...: the card's fund deposits
    Amount fund_out;  // debit account 113...: refunds and withdrawals
    Amount aids;
    Amount paid_in;
    Amount paid_out;
};

struct FolderDigest {
    std::string name;           // the folder relative to the archive root ("2021/07")
    std::string year;           // the folder's year label
    std::string journal_file;   // relative to the archive root; empty: no journal read
    std::string documents_file; // empty: no documents read
    std::vector<DocumentEntry> documents;
    std::unordered_map<std::string, AccountTotals> accounts;  // per symbol as written on the lines
    std::uint64_t lines = 0;
    std::vector<std::size_t> documents_without_lines;  // positions in `documents`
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
    // Sums are exact, so they are added up on the workers in any order and come out the same.
    std::vector<MemberSums> member_totals;
    std::vector<MemberSums> member_current_year;
    std::vector<std::filesystem::path> files_read;
    std::vector<SkippedSource> skipped;
};

// "2021/07/ACTE.WOK": '/'-separated, relative to the root when below it, else as given.
std::string relative_name(const std::filesystem::path& path, const std::filesystem::path& root);

AuditRegisters load_audit_registers(const std::filesystem::path& woc_dir, const std::filesystem::path& archive_root,
                                    std::vector<std::filesystem::path>& files_read,
                                    std::vector<SkippedSource>& skipped);

// One pass over every folder (several at once, merged in folder order). Cancelled work returns
// what it had; nobody should show it.
AuditData gather_audit_data(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives,
                            const WorkControl& control = {});

// The year of the WOC directory's own archive folder, else the newest year of the archive.
std::string current_year_of(const std::filesystem::path& woc_dir, const std::vector<ArchiveFolder>& archives);

// The folders counted as the current year: those labelled with it and those labelled "Curent".
bool in_current_year(const FolderDigest& folder, const std::string& current_year);

}  // namespace veltora::audit
