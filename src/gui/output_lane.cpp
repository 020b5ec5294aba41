/*
 * Runs the four output effects and turns each result into the message that the update step
 * applies. The three that write a file share one helper and differ only in the function they take
 * from FileWork; the print preview yields a statement instead of a path, so it has a message of
 * its own. Each message carries the generation of its effect, which the apply overloads check
 * before they touch the state.
 */
#include "gui/output_lane.hpp"

#include <utility>

namespace veltora::gui {

namespace {

// A file written by `write`, answered by OutputWritten; none when cancelled.
template <class Asked, class Write>
std::optional<ViewerMessage> written(const Asked& effect, const std::stop_token& stop, const ProgressSink& progress,
                                     const Write& write) {
    // The lambda borrows the effect and the write function, so it must not outlive this call.
    auto outcome = cancellable_output(effect.generation, stop, progress,
                                      [&](const WorkControl& control) { return write(effect.request, control); });
    if (!outcome) return std::nullopt;
    // A failed write is still an answer: the outcome then holds the error text and travels just as
    // a path does.
    return msg::OutputWritten{effect.generation, Answer<OutputOutcome>::of(std::move(*outcome))};
}

}  // namespace

std::optional<ViewerMessage> OutputLane::perform(const WriteTableExport& effect, const FileWork& files,
                                                 const std::stop_token& stop, const ProgressSink& progress) {
    return written(effect, stop, progress, files.table_export);
}

std::optional<ViewerMessage> OutputLane::perform(const WriteStatementPdf& effect, const FileWork& files,
                                                 const std::stop_token& stop, const ProgressSink& progress) {
    return written(effect, stop, progress, files.statement_pdf);
}

std::optional<ViewerMessage> OutputLane::perform(const WriteArchiveDatabase& effect, const FileWork& files,
                                                 const std::stop_token& stop, const ProgressSink& progress) {
    return written(effect, stop, progress, files.archive_database);
}

std::optional<ViewerMessage> OutputLane::perform(const BuildPrintStatement& effect, const FileWork& files,
                                                 const std::stop_token& stop, const ProgressSink& progress) {
    auto statement = cancellable_output(effect.generation, stop, progress, [&](const WorkControl& control) {
        return files.print_statement(effect.request, control);
    });
    if (!statement) return std::nullopt;
    return msg::PrintStatementBuilt{effect.generation, Answer<LegacyResult<Statement>>::of(std::move(*statement))};
}

}  // namespace veltora::gui
