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
    const std::filesystem::path& dir = app.dataset.loaded_woc_dir;
    for (const ArchiveFolder& folder : app.dataset.archives.folders) {
        if (folder.path == dir) return folder;
    }
    std::error_code error;
    for (const ArchiveFolder& folder : app.dataset.archives.folders) {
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
    if (!app.receipts.whole_archive) return {std::move(own)};
    std::vector<ArchiveFolder> folders = app.dataset.archives.folders;
    const bool discovered = std::ranges::any_of(folders, [&](const ArchiveFolder& f) { return f.path == own.path; });
    if (!discovered) folders.insert(folders.begin(), std::move(own));
    return folders;
}

ReceiptTraceRequest receipt_trace_request(const ViewerApp& app) {
    ReceiptTraceQuery query{.text = filter_query(app.receipts.search), .year = app.receipts.year};
    query.desk = app.receipts.desk ? app.receipts.desk
                                   : (app.receipts.cash_desk_filter ? desk_filter_code(*app.receipts.cash_desk_filter)
                                                                    : std::nullopt);
    return {receipt_scope_folders(app), app.dataset.archives.root, std::move(query)};
}

ReceiptTrace run_receipt_trace(const ReceiptTraceRequest& request, const WorkControl& control) {
    return trace_receipts(request.folders, request.root, request.query, kReceiptTraceKept, control);
}

void apply_receipt_trace(ViewerApp& app, ReceiptTrace trace) {
    app.receipts.results = std::move(trace.receipts);
    app.receipts.total = trace.total;
    app.receipts.skipped = std::move(trace.skipped);
    app.receipts.files = std::move(trace.files_read);
    app.row_focus.reset();
    if (!app.receipts.target) return;
    for (std::size_t i = 0; i < app.receipts.results.size(); ++i) {
        const TracedReceipt& r = app.receipts.results[i];
        if (r.documents_file == app.receipts.target->documents_file &&
            r.voucher.record_index == app.receipts.target->record) {
            app.row_focus = RowFocus{.table = TableId::Receipts, .position = i, .request = ++app.row_focus_requests};
            break;
        }
    }
    app.receipts.target.reset();
}

}  // namespace veltora::gui
