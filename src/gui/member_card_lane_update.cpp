/*
 * Moves an awaited member card into the state; a stale answer changes nothing.
 */
#include "gui/app_operations.hpp"
#include "gui/member_card_lane.hpp"

namespace veltora::gui {

gui::Effects MemberCardLane::apply(ViewerApp& app, const msg::MemberDetailLoaded& answer) {
    if (!app.pending.member.answered_by(answer.generation)) return {};
    app.pending.member.settled = answer.generation;
    app.pending.loans_owed_from.reset();
    // take() empties the shared answer, hence the generation check first.
    apply_member_detail(app, answer.detail.take());
    return {};
}

}  // namespace veltora::gui
