/*
 * Puts the answer of the newest account-sheet search into the state.
 */
#include <utility>

#include "gui/account_sheet_lane.hpp"
#include "gui/app_operations.hpp"
#include "gui/update_steps.hpp"

namespace veltora::gui {

gui::Effects AccountSheetLane::apply(ViewerApp& app, const msg::AccountSheetLoaded& answer) {
    if (!app.pending.sheet.answered_by(answer.generation)) return {};
    app.pending.sheet.settled = answer.generation;
    app.pending.unanswered_queries.clear();
    LegacyResult<AccountSheet> result = answer.sheet.take();
    // The search counts as answered by now, so a failure ends it and leaves the old sheet, its
    // `whole` flag and its order together.
    if (!result) return {};
    app.sheet.whole = answer.whole;
    apply_ledger_result(app, std::move(result));
    app.sheet.order.reset();
    app.sheet.order_sort.reset();
    return sheet_order_effect(app);
}

}  // namespace veltora::gui
