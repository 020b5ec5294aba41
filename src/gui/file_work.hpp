#pragma once
// What the viewer's file work is asked and what it answers: plain copies, so the work runs on any
// thread while the state stays on the UI thread. The work functions are in app_operations.hpp.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/audit/audit_report.hpp"
#include "analysis/member_card.hpp"
#include "analysis/member_filter.hpp"
#include "analysis/searches.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/dataset.hpp"
#include "parsers/loan_record.hpp"

namespace veltora::gui {

// Account-sheet search of the viewer: at most this many lines.
inline constexpr std::size_t kLedgerLineLimit = 1000;

// The selected member's loans and card. Selecting a member re-reads both; a new period rebuilds
// only the card.
struct MemberDetailRequest {
    MemberRecord member;
    DateRange range;
    std::vector<ArchiveFolder> archives;
    std::optional<std::filesystem::path> loans_dir;  // IMPRUMUT.WOK is read from here; none keeps the loans
};

struct MemberDetail {
    std::optional<std::vector<LoanRecord>> loans;  // none: the loans shown stay
    MemberCard card;
};

struct LedgerQuery {
    std::string account;                 // trimmed, case kept
    std::optional<std::string> year;     // none for exactly "Toate"
    std::optional<std::string> partner;  // trimmed; none when empty
    std::vector<ArchiveFolder> archives;
    bool whole = false;  // every matching line; otherwise at most kLedgerLineLimit
};

// A dataset load's answer: the records, and the members prepared for the member search, made on the
// worker so that applying the answer stays short on the UI thread.
struct LoadedDataset {
    LegacyDataset records;
    std::shared_ptr<const MemberFilterIndex> member_filter;  // none: prepared when first searched
};

// The archive folders found for a WOC directory.
struct ArchiveCatalogue {
    std::filesystem::path root;
    std::vector<ArchiveFolder> folders;  // sorted newest first
};

struct DatasetRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
};

// The audit checks of the loaded WOC directory and its archives.
struct AuditRequest {
    std::filesystem::path woc_dir;
    std::vector<ArchiveFolder> archives;
};

}  // namespace veltora::gui
