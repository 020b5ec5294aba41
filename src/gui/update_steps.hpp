#pragma once
// The steps that update()'s handlers and the lanes' answers both take: asking a lane for work,
// dropping what it still owes, saying a word in the footer.
#include <optional>
#include <string>

#include "gui/app_state.hpp"
#include "gui/effects.hpp"

namespace veltora::gui {

// Nothing on its way in `lane` is wanted any more: its answers, whatever their generation, are dropped.
void drop_awaited(EffectLane& lane);

// The audit of the loaded archive, superseding one still under way.
Effects audit_effect(ViewerApp& app);

Effects member_detail_effect(ViewerApp& app, MemberDetailRequest request);
Effects member_detail_effect(ViewerApp& app, std::optional<MemberDetailRequest> request);
// The message emptied the detail itself; no answer still on its way may fill it again.
void void_member_detail(ViewerApp& app);
// After a search of the member list: the first match's loans and card, or the cleared selection.
Effects first_match_effect(ViewerApp& app, std::optional<MemberDetailRequest> first);

Effects sheet_effect(ViewerApp& app, bool whole = false);
// The order the operator's sort asks of a sheet too long for the view to sort (kSheetSortedInView):
// computed on a worker, superseding any order still on its way. A shorter sheet needs none.
Effects sheet_order_effect(ViewerApp& app);
// The same for the rows of the audit check shown: the operator's sort of a check too long for the
// view to sort, computed on a worker unless the order held is already that one.
Effects audit_order_effect(ViewerApp& app);

// Before a message that may load the records: the directory and archives the records shown came
// from, which a cancelled load goes back to. Only the first of a run of loads keeps it.
void remember_dataset_origin(ViewerApp& app);
// The records first: nearly everything else reads them. The account sheet reads only the
// archives, so it does not wait for them.
Effects reload_effects(ViewerApp& app);

// The footer's word about the outputs.
void say(ViewerApp& app, std::string text, bool error);

}  // namespace veltora::gui
