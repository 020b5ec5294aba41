/*
 * Applies the two final answers of the output lane to the state. Each is dropped unless it belongs
 * to the pending output; otherwise its generation is recorded as settled, and the result becomes a
 * footer text or a print preview.
 */
#include <memory>
#include <utility>

#include "gui/output_lane.hpp"
#include "gui/path_text.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "gui/update_steps.hpp"

namespace veltora::gui {

gui::Effects OutputLane::apply(ViewerApp& app, const msg::OutputWritten& answer) {
    if (!app.pending.output.answered_by(answer.generation)) return {};
    // Recorded before the outcome is read, so a failed write ends the output as a successful one
    // does.
    app.pending.output.settled = answer.generation;
    OutputOutcome outcome = answer.outcome.take();
    if (outcome) {
        say(app, viewer_text(app, "output_written", {{"path", path_to_text(*outcome)}}), false);
    } else {
        say(app, std::move(outcome.error()), true);
    }
    return {};
}

gui::Effects OutputLane::apply(ViewerApp& app, const msg::PrintStatementBuilt& answer) {
    if (!app.pending.output.answered_by(answer.generation)) return {};
    app.pending.output.settled = answer.generation;
    LegacyResult<Statement> statement = answer.statement.take();
    if (!statement) {
        say(app, statement.error().message(), true);
        return {};
    }
    return {ShowPrintPreview{std::make_shared<const Statement>(std::move(*statement))}};
}

}  // namespace veltora::gui
