/*
 * Decides after a message whether the disk must be looked at, and stores what was found.
 * disk_observation_effects builds the question from the state, compares it with the last one asked
 * and issues a new generation when needed; DiskLane::apply takes only that generation's answer and
 * replaces the stored facts whole.
 */
#include "gui/disk_observation.hpp"

#include <utility>
#include <variant>

#include "gui/disk_lane.hpp"

namespace veltora::gui {

namespace {

// Operator messages that ask to see the disk as it is now, even when nothing they change would:
// the templates mode chosen (its preview), the panel opened, a folder walked to, a reload.
bool looks_again(const ViewerMessage& message) {
    if (const auto* mode = std::get_if<msg::ModeSelected>(&message)) return mode->mode == ViewMode::Templates;
    return std::holds_alternative<msg::OpenPathPanel>(message) || std::holds_alternative<msg::OpenExplorer>(message) ||
           std::holds_alternative<msg::ExplorerNavigate>(message) ||
           std::holds_alternative<msg::LoadConfiguredData>(message);
}

}  // namespace

DiskQuestion disk_question(const ViewerApp& app) {
    DiskQuestion question;
    question.configured_fir_dir = app.config.fir_dir;
    if (app.paths.panel_open) question.typed_paths.emplace(app.paths.woc_input, app.paths.fir_input);
    if (app.mode == ViewMode::Templates) question.preview_fir_dir = app.dataset.loaded_fir_dir;
    if (app.paths.explorer_target) question.explorer_dir = app.paths.explorer_dir;
    return question;
}

Effects disk_observation_effects(ViewerApp& app, const ViewerMessage& message) {
    PendingEffects& pending = app.pending;
    DiskQuestion question = disk_question(app);
    const bool tick = std::holds_alternative<msg::DiskTick>(message);
    // A tick waits for the observation under way, as a new generation would void its answer: with
    // 4 running, issuing 5 makes apply drop 4, and a slow disk might never get an answer in. A
    // changed question or a fresh look does supersede it.
    const bool asked = (tick && !pending.disk.busy()) || looks_again(message) || pending.disk_asked != question;
    if (!asked) return {};
    // Remembered when asked, not when answered, so later messages do not repeat a question still
    // on its way.
    pending.disk_asked = question;
    return {ObserveDisk{++pending.disk.issued, std::move(question)}};
}

void handle(ViewerApp&, const msg::DiskTick&) {}

gui::Effects DiskLane::apply(ViewerApp& app, const msg::DiskObserved& answer) {
    if (!app.pending.disk.answered_by(answer.generation)) return {};
    app.pending.disk.settled = answer.generation;
    apply_disk_facts(app, answer.facts.take());
    return {};
}

void apply_disk_facts(ViewerApp& app, DiskFacts facts) { app.disk = std::move(facts); }

}  // namespace veltora::gui
