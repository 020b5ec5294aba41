#pragma once
// What update() does for the receipts trace: each change of its search, filters or scope asks for
// a new trace (superseding the one under way); the newest answer replaces the rows (its apply in
// ReceiptTraceLane, defined beside these).
#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// A new trace of what the trace's inputs now say. The row focus of the old rows goes with them, and
// so does a target still awaited: the caller sets the new one after this.
Effects trace_receipts_effect(ViewerApp& app);
// The rows shown stay; the trace under way is dropped (and told to stop by the runner).
void cancel_receipt_trace(ViewerApp& app);

}  // namespace veltora::gui
