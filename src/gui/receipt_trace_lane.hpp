/*
 * Ties the TraceReceipts effect to its two answers. perform hands the work the stop token and the
 * progress sink, and the apply overloads bring what comes back into the state. Both first ask the
 * pending lane whether it still awaits the answer's generation, so a superseded trace changes
 * nothing.
 */
#pragma once
// The lane of the receipts trace over the archive folders' documents.
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"

namespace veltora::gui {

struct ReceiptTraceLane : LaneDefaults {
    using Effects = TypeList<TraceReceipts>;
    using Answers = TypeList<msg::ReceiptsTraced, msg::ReceiptTraceProgress>;
    static constexpr auto generations = &PendingEffects::receipts;

    // The newest trace's rows replace those shown (receipt_trace_update.cpp).
    static gui::Effects apply(ViewerApp& app, const msg::ReceiptsTraced& answer);
    static gui::Effects apply(ViewerApp& app, const msg::ReceiptTraceProgress& answer) {
        // Progress leaves `settled` alone: the lane goes on waiting until ReceiptsTraced arrives.
        if (!app.pending.receipts.answered_by(answer.generation)) return {};
        app.receipts.progress_done = answer.done;
        app.receipts.progress_total = answer.total;
        return {};
    }

    static std::optional<ViewerMessage> perform(const TraceReceipts& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress) {
        return slow_work<msg::ReceiptsTraced, msg::ReceiptTraceProgress>(effect, stop, progress, files.receipts);
    }
};

}  // namespace veltora::gui
