/*
 * Starts, lands and cancels receipts traces, all through the counters of one pending lane. Each
 * start takes a new generation, which the answer must carry to be applied.
 */
#include "gui/receipt_trace_update.hpp"

#include "gui/receipt_trace_lane.hpp"

namespace veltora::gui {

Effects trace_receipts_effect(ViewerApp& app) {
    app.row_focus.reset();
    app.receipts.target.reset();
    app.receipts.progress_done = app.receipts.progress_total = 0;
    return {TraceReceipts{++app.pending.receipts.issued, receipt_trace_request(app)}};
}

gui::Effects ReceiptTraceLane::apply(ViewerApp& app, const msg::ReceiptsTraced& answer) {
    EffectLane& lane = app.pending.receipts;
    if (!lane.answered_by(answer.generation)) return {};
    lane.settled = answer.generation;
    app.receipts.progress_done = app.receipts.progress_total = 0;
    apply_receipt_trace(app, answer.trace.take());
    return {};
}

void cancel_receipt_trace(ViewerApp& app) {
    EffectLane& lane = app.pending.receipts;
    if (!lane.busy()) return;
    // The new number is settled at once, so nothing is awaited. With `issued` at 4, both counters
    // become 5, while the trace under way still answers as 4 and is dropped.
    lane.settled = ++lane.issued;
    app.receipts.target.reset();
    app.receipts.progress_done = app.receipts.progress_total = 0;
}

}  // namespace veltora::gui
