#pragma once
// The receipts trace's file work: the documents of the archive folders in the chosen scope that
// match the search, read on a worker (answered by ReceiptsTraced), and how its answer lands.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/receipt_trace.hpp"
#include "parsers/archive_discovery.hpp"
#include "parsers/work_control.hpp"

namespace veltora::gui {

struct ViewerApp;

// Matches the trace keeps (its table shows the first kReceiptRowLimit of them, an export all);
// past them it only counts.
inline constexpr std::size_t kReceiptTraceKept = 5000;

struct ReceiptTraceRequest {
    std::vector<ArchiveFolder> folders;  // the scope's folders, newest first
    std::filesystem::path root;          // the archive root the folder names are relative to
    ReceiptTraceQuery query;
};

// A document to select in the trace once its answer is here: its file and record, as an audit
// finding names them ("2019/07/ACTE.WOK", 12).
struct ReceiptTarget {
    std::string documents_file;
    std::uint64_t record = 0;
};

// The folders of the scope: every discovered folder with documents ("Toate arhivele"), or the
// WOC directory's own ("Arhiva curentă").
std::vector<ArchiveFolder> receipt_scope_folders(const ViewerApp& app);
ReceiptTraceRequest receipt_trace_request(const ViewerApp& app);
ReceiptTrace run_receipt_trace(const ReceiptTraceRequest& request, const WorkControl& control);
// The answer's rows into the state; the awaited target, when the answer holds it, becomes the
// selected row.
void apply_receipt_trace(ViewerApp& app, ReceiptTrace trace);

}  // namespace veltora::gui
