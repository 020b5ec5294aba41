#include "gui/receipt_trace_work.hpp"

#include <algorithm>
#include <system_error>

#include "gui/app_operations.hpp"
#include "gui/app_state.hpp"
#include "parsers/account_tables.hpp"

namespace veltora::gui {
namespace {

// The WOC directory's own folder among the discovered ones; one made for it when the discovery did
// not reach it, so its own documents always count.
// Asked on every keystroke of the trace: the paths as written first, the file system only when
// none is the same text (a WOC directory typed through a link).
ArchiveFolder woc_folder(const ViewerApp& app) {
    const std::filesystem::path& dir = app.loaded_woc_dir;
    for (const ArchiveFolder& folder : app.archives.folders) {
        if (folder.path == dir) return folder;
    }
    std::error_code error;
    for (const ArchiveFolder& folder : app.archives.folders) {
        if (std::filesystem::equivalent(folder.path, dir, error)) return folder;
    }
    return ArchiveFolder{.path = dir,
                         .year_label = "Curent",
                         .has_journal = std::filesystem::exists(archive_file_path(dir, kJournalFile), error),
                         .has_vouchers = std::filesystem::exists(archive_file_path(dir, kVouchersFile), error)};
}

}  // namespace

std::vector<ArchiveFolder> receipt_scope_folders(const ViewerApp& app) {
    ArchiveFolder own = woc_folder(app);
    if (!app.receipt_whole_archive) return {std::move(own)};
    std::vector<ArchiveFolder> folders = app.archives.folders;
    const bool discovered = std::ranges::any_of(folders, [&](const ArchiveFolder& f) { return f.path == own.path; });
    if (!discovered) folders.insert(folders.begin(), std::move(own));
    return folders;
}

ReceiptTraceRequest receipt_trace_request(const ViewerApp& app) {
    ReceiptTraceQuery query{.text = filter_query(app.receipt_search), .year = app.receipt_year};
    query.desk = app.receipt_desk ? app.receipt_desk
                                  : (app.cash_desk_filter ? desk_filter_code(*app.cash_desk_filter) : std::nullopt);
    return {receipt_scope_folders(app), app.archives.root, std::move(query)};
}

ReceiptTrace run_receipt_trace(const ReceiptTraceRequest& request, const WorkControl& control) {
    return trace_receipts(request.folders, request.root, request.query, kReceiptTraceKept, control);
}

void apply_receipt_trace(ViewerApp& app, ReceiptTrace trace) {
    app.receipt_results = std::move(trace.receipts);
    app.receipt_total = trace.total;
    app.receipt_skipped = std::move(trace.skipped);
    app.receipt_files = std::move(trace.files_read);
    app.row_focus.reset();
    if (!app.receipt_target) return;
    for (std::size_t i = 0; i < app.receipt_results.size(); ++i) {
        const TracedReceipt& r = app.receipt_results[i];
        if (r.documents_file == app.receipt_target->documents_file &&
            r.voucher.record_index == app.receipt_target->record) {
            app.row_focus = RowFocus{.table = TableId::Receipts, .position = i, .request = ++app.row_focus_requests};
            break;
        }
    }
    app.receipt_target.reset();
}

}  // namespace veltora::gui
