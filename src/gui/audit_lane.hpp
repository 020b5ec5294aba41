#pragma once
// The lane of the audit checks over the loaded archive.
#include <memory>
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"
#include "gui/update_steps.hpp"

namespace veltora::gui {

struct AuditLane : LaneDefaults {
    using Effects = TypeList<RunAuditChecks>;
    using Answers = TypeList<msg::AuditCompleted, msg::AuditProgress>;
    static constexpr auto generations = &PendingEffects::audit;

    // After every update: no progress without an audit under way.
    static void settle(ViewerApp& app) {
        if (!app.pending.audit.busy()) app.audit.done = app.audit.total = 0;
    }

    static gui::Effects apply(ViewerApp& app, const msg::AuditProgress& answer) {
        if (!app.pending.audit.answered_by(answer.generation)) return {};
        app.audit.done = answer.done;
        app.audit.total = answer.total;
        return {};
    }
    // The check selected stays, unless the new report has fewer; a long table shown sorted is
    // ordered again on a worker.
    static gui::Effects apply(ViewerApp& app, const msg::AuditCompleted& answer) {
        if (!app.pending.audit.answered_by(answer.generation)) return {};
        app.pending.audit.settled = answer.generation;
        app.audit.forget_order();
        app.audit.report = std::make_shared<const audit::AuditReport>(answer.report.take());
        if (app.audit.selected >= app.audit.report->checks.size()) app.audit.selected = 0;
        return audit_order_effect(app);
    }

    static std::optional<ViewerMessage> perform(const RunAuditChecks& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress) {
        return slow_work<msg::AuditCompleted, msg::AuditProgress>(effect, stop, progress, files.audit);
    }
};

}  // namespace veltora::gui
