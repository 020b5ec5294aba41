#include <utility>

#include "gui/app_operations.hpp"
#include "gui/dataset_lane.hpp"
#include "gui/receipt_trace_update.hpp"
#include "gui/update_steps.hpp"

namespace veltora::gui {

gui::Effects DatasetLane::apply(ViewerApp& app, const msg::DatasetLoaded& answer) {
    if (!app.pending.dataset.answered_by(answer.generation)) return {};
    app.pending.dataset.settled = answer.generation;
    // The new register's first member: nothing of the old register to go back to.
    app.pending.member_origin.reset();
    gui::Effects effects = first_match_effect(app, finish_dataset(app, answer.dataset.take()));
    for (Effect& effect : trace_receipts_effect(app)) effects.push_back(std::move(effect));
    // The report was of the records replaced: the audit is done again, at once when it is shown.
    app.audit.report.reset();
    app.audit.forget_order();
    if (app.pending.audit.busy()) drop_awaited(app.pending.audit);
    drop_awaited(app.pending.audit_order);
    if (app.mode == ViewMode::Audit) {
        for (Effect& effect : audit_effect(app)) effects.push_back(std::move(effect));
    }
    return effects;
}

}  // namespace veltora::gui
