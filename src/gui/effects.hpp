#pragma once
// Effects: what update() asks of the world outside the state. Each comes back, when it is done,
// as a message that goes through update() like an operator action. The file effects carry the
// generation they answer for; update() applies an answer only while it is the newest of its kind.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/element.hpp"
#include "gui/file_work.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// The native folder dialog, run by the Qt host; answered by WocFolderPicked / FirFolderPicked.
struct OpenFolderDialog {
    PathTarget target;
    std::string title;
    std::optional<std::filesystem::path> start_directory;  // the field's path; the host drops one that does not exist
    bool operator==(const OpenFolderDialog&) const = default;
};

// Read the WOC directory's records; answered by DatasetLoaded.
struct LoadDataset {
    std::uint64_t generation;
    DatasetRequest request;
};

// Read the selected member's loans and card; answered by MemberDetailLoaded.
struct LoadMemberDetail {
    std::uint64_t generation;
    MemberDetailRequest request;
};

// Search the archives for an account sheet; answered by AccountSheetLoaded. A failed search keeps
// the previous sheet, so the answer is the first query here that succeeds (they are the queries
// not yet answered, newest first), or the newest failure.
struct SearchAccountSheet {
    std::uint64_t generation;
    std::vector<LedgerQuery> newest_first;
};

// Order the lines of a sheet too long to sort on the UI thread (kSheetSortedInView); answered by
// AccountSheetSorted. The cells are the state's lines, shared, not a copy.
struct SortAccountSheet {
    std::uint64_t generation;
    std::shared_ptr<const TableSource> cells;
    std::vector<TableColumn> columns;
    ColumnSort sort;
};

// The host's save dialog, with its own overwrite confirmation; answered by SaveTargetPicked.
struct OpenSaveDialog {
    SavePurpose purpose;
    std::string title;
    std::string suggested_name;  // a file name, without a folder
    bool operator==(const OpenSaveDialog&) const = default;
};

// Hash and write a table export; answered by OutputWritten.
struct WriteTableExport {
    std::uint64_t generation;
    TableExportRequest request;
};

// Build, draw and write a PDF statement; answered by OutputWritten.
struct WriteStatementPdf {
    std::uint64_t generation;
    StatementPdfRequest request;
};

// Run the audit and write the archive database; answered by OutputWritten.
struct WriteArchiveDatabase {
    std::uint64_t generation;
    ArchiveDatabaseRequest request;
};

// Build the statement for the print preview; answered by PrintStatementBuilt.
struct BuildPrintStatement {
    std::uint64_t generation;
    StatementRequest request;
};

// Run every audit check over the loaded archive; answered by AuditCompleted.
struct RunAuditChecks {
    std::uint64_t generation;
    AuditRequest request;
};

// Order the rows of an audit check too long to sort on the UI thread (kSheetSortedInView); answered
// by AuditTableSorted. The cells are the report's, shared, not a copy.
struct SortAuditTable {
    std::uint64_t generation;
    std::shared_ptr<const TableSource> cells;
    std::vector<TableColumn> columns;
    ColumnSort sort;
};

// Search the documents of the trace's folders; answered by ReceiptsTraced.
struct TraceReceipts {
    std::uint64_t generation;
    ReceiptTraceRequest request;
};

// The host's print preview of a statement built (QPrintPreviewDialog); answers nothing.
struct ShowPrintPreview {
    std::shared_ptr<const Statement> statement;
    bool operator==(const ShowPrintPreview&) const = default;
};

// The host's dialog of the C.A.R.'s identity, filled with `current`; answered by InstitutionEdited.
struct OpenInstitutionDialog {
    Institution current;
    bool operator==(const OpenInstitutionDialog&) const = default;
};

// The host's dialog of the sections a statement has, ticked as `sections`, before the save dialog
// or the print preview; answered by StatementOptionsChosen.
struct OpenStatementOptions {
    StatementUse use;
    StatementSections sections;
    bool operator==(const OpenStatementOptions&) const = default;
};

// Look at the disk facts the views show; answered by DiskObserved.
struct ObserveDisk {
    std::uint64_t generation;
    DiskQuestion question;
};

// Read the resources of `language`; answered by LanguageLoaded.
struct LoadLanguage {
    std::uint64_t generation;
    Language language;
};

// Write config.ini (or only check the fields' folders) and find the new archives; answered by PathFieldsApplied.
struct ApplyPathFields {
    std::uint64_t generation;
    PathFieldsRequest request;
};

// Look for the default WOC and FIR folders; answered by PathsDetected.
struct DetectPaths {
    std::uint64_t generation;
};

// Find the explorer's first folder (`start` when it exists); answered by ExplorerStartFound.
struct FindExplorerStart {
    std::uint64_t generation;
    PathTarget target;
    std::filesystem::path start;
};

// Ask whether `path` is a folder the explorer can walk to; answered by ExplorerFolderChecked.
struct CheckExplorerFolder {
    std::uint64_t generation;
    std::filesystem::path path;
};

// Look for the FIR folder beside the archive that holds `woc`; answered by FirBesideFound.
struct FindFirBeside {
    std::uint64_t generation;
    std::filesystem::path woc;
};

// Write institutie.ini; answered by InstitutionSaved.
struct SaveInstitution {
    std::uint64_t generation;
    InstitutionSaveRequest request;
};

using Effect =
    std::variant<OpenFolderDialog, LoadDataset, LoadMemberDetail, SearchAccountSheet, OpenSaveDialog, WriteTableExport,
                 WriteStatementPdf, BuildPrintStatement, ShowPrintPreview, SortAccountSheet, RunAuditChecks,
                 WriteArchiveDatabase, OpenInstitutionDialog, OpenStatementOptions, TraceReceipts, ObserveDisk,
                 LoadLanguage, ApplyPathFields, SaveInstitution, DetectPaths, FindExplorerStart, CheckExplorerFolder,
                 FindFirBeside, SortAuditTable>;
// The effects the window runs itself besides the folder dialogs.
using HostRequest = std::variant<OpenSaveDialog, ShowPrintPreview, OpenInstitutionDialog, OpenStatementOptions>;
using Effects = std::vector<Effect>;

// The generations of one lane of file work (lanes.hpp).
struct EffectLane {
    std::uint64_t issued = 0;   // generation of the newest effect asked
    std::uint64_t settled = 0;  // generation whose outcome the state shows
    bool busy() const { return issued != settled; }
    // True for the answer to the newest effect, not applied yet.
    bool answered_by(std::uint64_t generation) const { return busy() && generation == issued; }
};

}  // namespace veltora::gui
