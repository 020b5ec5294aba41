#pragma once
// The lane of the operator's outputs: a table export, a PDF statement, the archive database, or
// the statement of a print preview. One at a time: a second is refused while one runs, not
// superseded (update.cpp).
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"

namespace veltora::gui {

struct OutputLane : LaneDefaults {
    using Effects = TypeList<WriteTableExport, WriteStatementPdf, WriteArchiveDatabase, BuildPrintStatement>;
    using Answers = TypeList<msg::OutputWritten, msg::OutputProgress, msg::PrintStatementBuilt>;
    static constexpr auto generations = &PendingEffects::output;

    // After every update: nothing running without an output under way.
    static void settle(ViewerApp& app) {
        if (app.pending.output.busy()) return;
        app.output.running = OutputKind::None;
        app.output.done = app.output.total = 0;
    }

    static gui::Effects apply(ViewerApp& app, const msg::OutputProgress& answer) {
        if (!app.pending.output.answered_by(answer.generation)) return {};
        app.output.done = answer.done;
        app.output.total = answer.total;
        return {};
    }
    // The footer says where the output was written, or why not (output_lane_update.cpp).
    static gui::Effects apply(ViewerApp& app, const msg::OutputWritten& answer);
    // The statement built goes to the host's print preview.
    static gui::Effects apply(ViewerApp& app, const msg::PrintStatementBuilt& answer);

    static std::optional<ViewerMessage> perform(const WriteTableExport& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress);
    static std::optional<ViewerMessage> perform(const WriteStatementPdf& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress);
    static std::optional<ViewerMessage> perform(const WriteArchiveDatabase& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress);
    static std::optional<ViewerMessage> perform(const BuildPrintStatement& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress);
};

}  // namespace veltora::gui
