#pragma once
// The lane of the audit checks over the loaded archive.
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"

namespace veltora::gui {

struct AuditLane : LaneDefaults {
    using Effects = TypeList<RunAuditChecks>;
    using Answers = TypeList<msg::AuditCompleted, msg::AuditProgress>;
    static constexpr auto generations = &PendingEffects::audit;

    // After every update: no progress without an audit under way.
    static void settle(ViewerApp& app) {
        if (!app.pending.audit.busy()) app.audit.done = app.audit.total = 0;
    }

    static std::optional<ViewerMessage> perform(const RunAuditChecks& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress) {
        return slow_work<msg::AuditCompleted, msg::AuditProgress>(effect, stop, progress, files.audit);
    }
};

}  // namespace veltora::gui
