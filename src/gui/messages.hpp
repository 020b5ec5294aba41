#pragma once
// Every operator action of the viewer, and every answer of its file work, is one ViewerMessage,
// applied by update().
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "gui/disk_question.hpp"
#include "gui/file_work.hpp"
#include "gui/keyboard_messages.hpp"
#include "gui/output_work.hpp"
#include "gui/receipt_trace_work.hpp"
#include "gui/settings_work.hpp"
#include "gui/table_identity.hpp"
#include "gui/table_source.hpp"
#include "localization/language.hpp"

namespace veltora::gui {

enum class ViewMode : std::uint8_t {
    Members = 0,
    Receipts = 1,
    AccountSheets = 2,
    AccountsGuarantors = 3,
    Templates = 4,
    Audit = 5
};
enum class PathTarget : std::uint8_t { Woc = 0, Fir = 1 };
enum class DetailTab : std::uint8_t {
    Summary = 0,
    FundDeposits = 1,
    AidsReceived = 2,
    CashFlows = 3,
    MemberReceipts = 4,
    LoansGuarantors = 5,
    LedgerJournal = 6
};

// The answer of a file effect, shared by the copies of its message so that no copy duplicates a
// whole dataset. update() moves the value into the state the one time it applies the message;
// a message answering an older generation is dropped untouched.
template <class T>
struct Answer {
    std::shared_ptr<T> value;
    static Answer of(T v) { return Answer{std::make_shared<T>(std::move(v))}; }
    T take() const { return std::move(*value); }
    bool operator==(const Answer&) const = default;  // the same answer, not an equal one
};

// What a statement is asked for: a PDF file or the print preview.
enum class StatementUse : std::uint8_t { Pdf, Print };

// A section of the statement, as the "Extras" menu ticks it.
enum class StatementPart { Deposits, Aids, Cash, Receipts, Loans, Journal };
// The tick of `part` among the statement's sections ("Împrumuturi" covers the loans and the guarantors).
constexpr bool StatementSections::*statement_part_tick(StatementPart part) {
    switch (part) {
        case StatementPart::Deposits: return &StatementSections::deposits;
        case StatementPart::Aids: return &StatementSections::aids;
        case StatementPart::Cash: return &StatementSections::cash;
        case StatementPart::Receipts: return &StatementSections::receipts;
        case StatementPart::Loans: return &StatementSections::loans;
        case StatementPart::Journal: break;
    }
    return &StatementSections::journal;
}

namespace msg {
// clang-format off
struct ModeSelected { ViewMode mode; bool operator==(const ModeSelected&) const = default; };
struct LanguageToggled { bool operator==(const LanguageToggled&) const = default; };
struct MemberSearchChanged { std::string text; bool operator==(const MemberSearchChanged&) const = default; };
struct MemberSelected { std::size_t position; bool operator==(const MemberSelected&) const = default; };
struct DetailTabSelected { DetailTab tab; bool operator==(const DetailTabSelected&) const = default; };
struct RangeStartChanged { std::string text; bool operator==(const RangeStartChanged&) const = default; };
struct RangeEndChanged { std::string text; bool operator==(const RangeEndChanged&) const = default; };
struct RangePresetSelected { std::string start; std::string end; bool operator==(const RangePresetSelected&) const = default; };
struct ApplyRange { bool operator==(const ApplyRange&) const = default; };
struct ReceiptSearchChanged { std::string text; bool operator==(const ReceiptSearchChanged&) const = default; };
struct CashDeskFilterSelected { std::optional<std::string> filter; bool operator==(const CashDeskFilterSelected&) const = default; };
struct LedgerAccountChanged { std::string text; bool operator==(const LedgerAccountChanged&) const = default; };
struct LedgerPartnerChanged { std::string text; bool operator==(const LedgerPartnerChanged&) const = default; };
struct ArchiveYearSelected { std::string year; bool operator==(const ArchiveYearSelected&) const = default; };
struct SearchAllArchives { bool operator==(const SearchAllArchives&) const = default; };
struct RegistryToggled { bool show_guarantors; bool operator==(const RegistryToggled&) const = default; };
struct RegistryFilterChanged { std::string text; bool operator==(const RegistryFilterChanged&) const = default; };
struct OpenPathPanel { bool operator==(const OpenPathPanel&) const = default; };
struct ClosePathPanel { bool operator==(const ClosePathPanel&) const = default; };
struct WocPathEdited { std::string text; bool operator==(const WocPathEdited&) const = default; };
struct FirPathEdited { std::string text; bool operator==(const FirPathEdited&) const = default; };
struct SavePaths { bool operator==(const SavePaths&) const = default; };
struct AutoDetectPaths { bool operator==(const AutoDetectPaths&) const = default; };
struct BrowseWoc { bool operator==(const BrowseWoc&) const = default; };
struct WocFolderPicked { std::optional<std::filesystem::path> path; bool operator==(const WocFolderPicked&) const = default; };
struct BrowseFir { bool operator==(const BrowseFir&) const = default; };
struct FirFolderPicked { std::optional<std::filesystem::path> path; bool operator==(const FirFolderPicked&) const = default; };
struct OpenExplorer { PathTarget target; bool operator==(const OpenExplorer&) const = default; };
struct ExplorerNavigate { std::filesystem::path path; bool operator==(const ExplorerNavigate&) const = default; };
struct ExplorerChooseCurrent { bool operator==(const ExplorerChooseCurrent&) const = default; };
struct CloseExplorer { bool operator==(const CloseExplorer&) const = default; };
// The footer's list of what could not be read, opened or closed.
struct SkippedListToggled { bool operator==(const SkippedListToggled&) const = default; };

// Load the configured WOC directory and search the account sheet, as at start-up.
struct LoadConfiguredData { bool operator==(const LoadConfiguredData&) const = default; };
// clang-format on
// Answers of the file effects; each names the generation of the effect it answers.
struct DatasetLoaded {
    std::uint64_t generation;
    Answer<LoadedDataset> dataset;
    bool operator==(const DatasetLoaded&) const = default;
};
struct MemberDetailLoaded {
    std::uint64_t generation;
    Answer<MemberDetail> detail;
    bool operator==(const MemberDetailLoaded&) const = default;
};
struct AccountSheetLoaded {
    std::uint64_t generation;
    Answer<LegacyResult<AccountSheet>> sheet;
    bool whole = false;  // the answer of a search over every matching line
    bool operator==(const AccountSheetLoaded&) const = default;
};
// A header clicked: sort by that column, or reverse the sort when it already sorts by it.
struct TableSortClicked {
    TableId table;
    std::size_t column;
    bool operator==(const TableSortClicked&) const = default;
};
// The host's selection of table cells changed; the footer shows its count and sum.
struct TableSelectionChanged {
    TableSelection selection;
    bool operator==(const TableSelectionChanged&) const = default;
};
// A sort button of the member list: `column` is a MemberSortKey; again on the same one reverses.
struct MemberListSortClicked {
    std::size_t column;
    bool operator==(const MemberListSortClicked&) const = default;
};
// "Toate liniile": search the account sheet for every matching line, without the usual limit.
// clang-format off
struct SearchWholeAccountSheet { bool operator==(const SearchWholeAccountSheet&) const = default; };
// Stop the whole-sheet search under way; the sheet shown stays.
struct CancelWholeAccountSheet { bool operator==(const CancelWholeAccountSheet&) const = default; };
// clang-format on
// How far the account-sheet search of `generation` got: `done` of `total` journals.
struct AccountSheetProgress {
    std::uint64_t generation;
    std::uint64_t done;
    std::uint64_t total;
    bool operator==(const AccountSheetProgress&) const = default;
};
// How far the member card of `generation` got: `done` of `total` archive folders. Sent only once
// the card has been read for kSlowWork (effect_runner.hpp).
struct MemberDetailProgress {
    std::uint64_t generation;
    std::uint64_t done;
    std::uint64_t total;
    bool operator==(const MemberDetailProgress&) const = default;
};
// Stop reading the member card under way and go back to what was shown before it was asked for.
struct CancelMemberDetail {
    bool operator==(const CancelMemberDetail&) const = default;
};
// How far the dataset load of `generation` got: `done` of `total` registers. Sent only once the load
// has run for kSlowWork (effect_runner.hpp).
struct DatasetLoadProgress {
    std::uint64_t generation;
    std::uint64_t done;
    std::uint64_t total;
    bool operator==(const DatasetLoadProgress&) const = default;
};
// Stop the dataset load under way: the records shown stay, with the WOC directory they came from.
struct CancelDatasetLoad {
    bool operator==(const CancelDatasetLoad&) const = default;
};
// The rows of the account sheet of `generation` of its order lane ordered by `sort` on a worker.
struct AccountSheetSorted {
    std::uint64_t generation;
    ColumnSort sort;
    std::shared_ptr<const RowOrder> order;
    bool operator==(const AccountSheetSorted&) const = default;
};
// The menu's "Alege arhiva WOC…": the path panel with the WOC folder dialog over it, so the folder
// picked lands in the panel's field, to be saved (and loaded) from there.
// clang-format off
struct ChooseWocArchive { bool operator==(const ChooseWocArchive&) const = default; };

// "Exportă tabelul…": every row of table `table` as filtered and sorted, to a file the operator
// picks; TableId::None names the current mode's main table.
struct ExportTableAsked { TableId table; bool operator==(const ExportTableAsked&) const = default; };
// "Salvează extras PDF…": the selected member's statement for the period the card shows.
struct SaveStatementPdfAsked { bool operator==(const SaveStatementPdfAsked&) const = default; };
// "Exportă arhiva ca bază de date…": the whole archive as one SQLite file the operator picks.
struct ExportDatabaseAsked { bool operator==(const ExportDatabaseAsked&) const = default; };
// clang-format on
// The Fișier menu's CNP choice for the files written: each output's own default (none), or whole
// or masked in every one.
struct CnpPolicyChosen {
    std::optional<CnpPolicy> policy;
    bool operator==(const CnpPolicyChosen&) const = default;
};
// A section of the statement ticked or unticked in the "Extras" menu; the next statement has it or not.
// clang-format off
struct StatementPartToggled { StatementPart part; bool operator==(const StatementPartToggled&) const = default; };
// "Tipărește…": the same statement in a print preview.
struct PrintStatementAsked { bool operator==(const PrintStatementAsked&) const = default; };
// clang-format on
// The save dialog's answer: the file chosen, after the dialog's own overwrite confirmation (none:
// cancelled), and for a CSV the separator of the filter chosen.
struct SaveTargetPicked {
    SavePurpose purpose;
    std::optional<std::filesystem::path> path;
    char separator = ';';
    bool operator==(const SaveTargetPicked&) const = default;
};
// Stop the output under way: nothing is written.
struct CancelOutput {
    bool operator==(const CancelOutput&) const = default;
};
// How far the output of `generation` got: `done` of `total` legacy files hashed.
struct OutputProgress {
    std::uint64_t generation;
    std::uint64_t done;
    std::uint64_t total;
    bool operator==(const OutputProgress&) const = default;
};
// The answer of a table export or a PDF statement.
struct OutputWritten {
    std::uint64_t generation;
    Answer<OutputOutcome> outcome;
    bool operator==(const OutputWritten&) const = default;
};
// The statement for the print preview, built.
struct PrintStatementBuilt {
    std::uint64_t generation;
    Answer<LegacyResult<Statement>> statement;
    bool operator==(const PrintStatementBuilt&) const = default;
};
// Enter or a double click on row `row` (as shown, after the sort) of a table whose rows open.
struct TableRowOpened {
    TableId table;
    std::size_t row;
    bool operator==(const TableRowOpened&) const = default;
};
// "Verificări": the check whose findings the table shows (position in the report).
// clang-format off
struct AuditCheckSelected { std::size_t check; bool operator==(const AuditCheckSelected&) const = default; };
// Run the audit of the loaded archive again.
struct RunAudit { bool operator==(const RunAudit&) const = default; };
// Stop the audit under way; the report shown before it stays.
struct CancelAudit { bool operator==(const CancelAudit&) const = default; };
// clang-format on
// How far the audit of `generation` got: `done` of `total` archive folders.
struct AuditProgress {
    std::uint64_t generation;
    std::uint64_t done;
    std::uint64_t total;
    bool operator==(const AuditProgress&) const = default;
};
struct AuditCompleted {
    std::uint64_t generation;
    Answer<audit::AuditReport> report;
    bool operator==(const AuditCompleted&) const = default;
};
// The rows of `cells` (a check of a report) ordered by `sort` on a worker.
struct AuditTableSorted {
    std::uint64_t generation;
    ColumnSort sort;
    std::shared_ptr<const TableSource> cells;
    std::shared_ptr<const RowOrder> order;
    bool operator==(const AuditTableSorted&) const = default;
};
// Fișier → "Date instituție…": the dialog with the C.A.R.'s name, address and fiscal code.
struct InstitutionDialogAsked {
    bool operator==(const InstitutionDialogAsked&) const = default;
};
// The dialog's answer: the identity to keep (none: cancelled).
struct InstitutionEdited {
    std::optional<Institution> institution;
    bool operator==(const InstitutionEdited&) const = default;
};
// The statement options dialog's answer: the sections of the statement to save or print (none: cancelled).
struct StatementOptionsChosen {
    StatementUse use;
    std::optional<StatementSections> sections;
    bool operator==(const StatementOptionsChosen&) const = default;
};
// The receipts trace's scope: every archive folder, or the WOC directory's own.
// clang-format off
struct ReceiptScopeSelected { bool whole_archive; bool operator==(const ReceiptScopeSelected&) const = default; };
// The desk and year an audit summary row opened the trace with, dropped.
struct ReceiptFilterCleared { bool operator==(const ReceiptFilterCleared&) const = default; };
struct CancelReceiptTrace { bool operator==(const CancelReceiptTrace&) const = default; };
// clang-format on
struct ReceiptTraceProgress {
    std::uint64_t generation;
    std::uint64_t done;
    std::uint64_t total;
    bool operator==(const ReceiptTraceProgress&) const = default;
};
struct ReceiptsTraced {
    std::uint64_t generation;
    Answer<ReceiptTrace> trace;
    bool operator==(const ReceiptsTraced&) const = default;
};
// The window's timer while it is shown: the disk facts are looked at again, so a template or a
// folder changed on disk shows without an operator action.
struct DiskTick {
    bool operator==(const DiskTick&) const = default;
};
struct DiskObserved {
    std::uint64_t generation;
    Answer<DiskFacts> facts;
    bool operator==(const DiskObserved&) const = default;
};
// The folders found by auto-detection, and whether both exist as the panel's checks want them.
struct PathsDetected {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
    bool valid;
    bool operator==(const PathsDetected&) const = default;
};
// The explorer opened on `dir`: the field's folder when it exists, the working directory otherwise.
struct ExplorerStartFound {
    PathTarget target;
    std::filesystem::path dir;
    bool operator==(const ExplorerStartFound&) const = default;
};
// Whether the folder walked to is a folder; the explorer moves only to one.
struct ExplorerFolderChecked {
    std::filesystem::path path;
    bool is_folder;
    bool operator==(const ExplorerFolderChecked&) const = default;
};
// The FIR folder beside the WOC field's folder, if the field names an existing path and there is one.
struct FirBesideFound {
    std::optional<std::filesystem::path> fir_dir;
    bool operator==(const FirBesideFound&) const = default;
};
// The answer of one of the path panel's looks at the disk: one message for the four, so the
// variant of messages stays within what the Windows object format can name.
struct PathLookedUp {
    std::uint64_t generation;
    std::variant<PathsDetected, ExplorerStartFound, ExplorerFolderChecked, FirBesideFound> answer;
    bool operator==(const PathLookedUp&) const = default;
};
// The language files read for a toggle; a failed read leaves the language shown.
struct LanguageLoaded {
    std::uint64_t generation;
    Language language;
    Answer<LegacyResult<LanguageResources>> resources;
    bool operator==(const LanguageLoaded&) const = default;
};
// config.ini written (or the fields checked for one run) and the new folders' archives found.
struct PathFieldsApplied {
    std::uint64_t generation;
    Answer<PathFieldsOutcome> outcome;
    bool operator==(const PathFieldsApplied&) const = default;
};
struct InstitutionSaved {
    std::uint64_t generation;
    Institution edited;
    std::filesystem::path path;
    Answer<std::expected<void, SaveError>> saved;
    bool operator==(const InstitutionSaved&) const = default;
};
}  // namespace msg

// Declaration order matters only for readability.
using ViewerMessage = std::variant<
    msg::ModeSelected, msg::LanguageToggled, msg::MemberSearchChanged, msg::MemberSelected, msg::DetailTabSelected,
    msg::RangeStartChanged, msg::RangeEndChanged, msg::RangePresetSelected, msg::ApplyRange, msg::ReceiptSearchChanged,
    msg::CashDeskFilterSelected, msg::LedgerAccountChanged, msg::LedgerPartnerChanged, msg::ArchiveYearSelected,
    msg::SearchAllArchives, msg::RegistryToggled, msg::RegistryFilterChanged, msg::OpenPathPanel, msg::ClosePathPanel,
    msg::WocPathEdited, msg::FirPathEdited, msg::SavePaths, msg::AutoDetectPaths, msg::BrowseWoc, msg::WocFolderPicked,
    msg::BrowseFir, msg::FirFolderPicked, msg::OpenExplorer, msg::ExplorerNavigate, msg::ExplorerChooseCurrent,
    msg::CloseExplorer, msg::SkippedListToggled, msg::LoadConfiguredData, msg::DatasetLoaded, msg::MemberDetailLoaded,
    msg::AccountSheetLoaded, msg::TableSortClicked, msg::TableSelectionChanged, msg::SearchWholeAccountSheet,
    msg::CancelWholeAccountSheet, msg::AccountSheetProgress, msg::ChooseWocArchive, msg::ExportTableAsked,
    msg::SaveStatementPdfAsked, msg::PrintStatementAsked, msg::SaveTargetPicked, msg::CancelOutput, msg::OutputProgress,
    msg::OutputWritten, msg::PrintStatementBuilt, msg::MemberDetailProgress, msg::CancelMemberDetail,
    msg::DatasetLoadProgress, msg::CancelDatasetLoad, msg::StatementPartToggled, msg::AccountSheetSorted,
    msg::AuditCheckSelected, msg::RunAudit, msg::CancelAudit, msg::AuditProgress, msg::AuditCompleted,
    msg::TableRowOpened, msg::ExportDatabaseAsked, msg::CnpPolicyChosen, msg::InstitutionDialogAsked,
    msg::InstitutionEdited, msg::StatementOptionsChosen, msg::EscapePressed, msg::FindAsked, msg::HelpToggled,
    msg::DetailTabStepped, msg::OpenPathsForRun, msg::MemberOpened, msg::ReceiptScopeSelected,
    msg::ReceiptFilterCleared, msg::CancelReceiptTrace, msg::ReceiptTraceProgress, msg::ReceiptsTraced,
    msg::MemberListSortClicked, msg::DiskTick, msg::DiskObserved, msg::LanguageLoaded, msg::PathFieldsApplied,
    msg::InstitutionSaved, msg::PathLookedUp, msg::AuditTableSorted>;

}  // namespace veltora::gui
