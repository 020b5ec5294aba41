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

    static std::optional<ViewerMessage> perform(const RunAuditChecks& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress) {
        return slow_work<msg::AuditCompleted, msg::AuditProgress>(effect, stop, progress, files.audit);
    }
};

}  // namespace veltora::gui
