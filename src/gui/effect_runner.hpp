#pragma once
// The one place that performs effects. A file effect is performed by perform() on any thread: it
// reads only the copies it carries and returns its answer as a message for update(). A folder
// dialog needs the window, so it is handed to the host (the Qt window) instead.
// update_now() is the synchronous runner: update() then every file effect it leaves, answered on
// the calling thread, until only dialogs are left. The asynchronous runner is async_viewer.hpp.
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

#include "gui/app_operations.hpp"
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"
#include "gui/output_work.hpp"
#include "parsers/work_control.hpp"

namespace veltora::gui {

// The file work itself. Tests stand in for a part of it to see failures that no file produces on demand.
struct FileWork {
    // `control` is cancelled when the card is superseded or cancelled, and hears the folders read.
    std::function<MemberDetail(const MemberDetailRequest&, const WorkControl&)> member_detail = load_member_detail;
    // `control` is cancelled when the search is superseded, and hears the journals searched.
    std::function<LegacyResult<AccountSheet>(const LedgerQuery&, const WorkControl&)> account_sheet =
        [](const LedgerQuery& query, const WorkControl& control) { return run_ledger_query(query, control); };
    // `control` is cancelled when the load is superseded or cancelled, and hears the registers read.
    std::function<LoadedDataset(const DatasetRequest&, const WorkControl&)> dataset = load_dataset_for;
    // A query with `whole` set: every matching line, checking `control` between journals.
    std::function<LegacyResult<AccountSheet>(const LedgerQuery&, const WorkControl&)> whole_account_sheet =
        run_whole_ledger_query;
    // The operator's outputs; `control` cancels them (between files hashed, rows written) and hears
    // their progress in files hashed.
    std::function<OutputOutcome(const TableExportRequest&, const WorkControl&)> table_export =
        [](const TableExportRequest& request, const WorkControl& control) {
            return write_table_export(request, control);
        };
    // Without a drawing of the pages (a build without Qt, the tests of update) the PDF is refused.
    std::function<OutputOutcome(const StatementPdfRequest&, const WorkControl&)> statement_pdf =
        [](const StatementPdfRequest& request, const WorkControl& control) {
            return write_statement_pdf(request, StatementPdfRenderer(), control);
        };
    std::function<OutputOutcome(const ArchiveDatabaseRequest&, const WorkControl&)> archive_database =
        [](const ArchiveDatabaseRequest& request, const WorkControl& control) {
            return write_archive_database(request, control);
        };
    std::function<LegacyResult<Statement>(const StatementRequest&, const WorkControl&)> print_statement =
        [](const StatementRequest& request, const WorkControl& control) {
            return build_print_statement(request, control);
        };
    // `control` is cancelled when the audit is superseded or cancelled, and hears the folders read.
    std::function<audit::AuditReport(const AuditRequest&, const WorkControl&)> audit = run_audit_checks;
    // `control` is cancelled when the trace is superseded or cancelled, and hears the folders searched.
    std::function<ReceiptTrace(const ReceiptTraceRequest&, const WorkControl&)> receipts = run_receipt_trace;
};

// Where a long effect sends its progress messages; called on the thread doing the work, at most
// once every kProgressInterval.
using ProgressSink = std::function<void(ViewerMessage)>;
inline constexpr std::chrono::milliseconds kProgressInterval{100};
// A member card or a dataset load shows its progress, and offers to cancel, only once it has run this long.
inline constexpr std::chrono::milliseconds kSlowWork{500};

// The answer of a file effect; none for a host's effect (a dialog, the print preview), or when `stop` was requested
// before the work began (the effect was superseded and its answer would be dropped anyway) or, for a search of every
// line, a member card or a dataset load, before it ended (its rows would be incomplete).
std::optional<ViewerMessage> perform(const Effect& effect, const FileWork& files = {}, std::stop_token stop = {},
                                     const ProgressSink& progress = {});

// update() and then, depth first and in order, every file effect it and its answers leave.
// Returns the folder dialog asked for, if any (one message asks for at most one).
std::optional<OpenFolderDialog> update_now(ViewerApp& app, const ViewerMessage& message);

}  // namespace veltora::gui
