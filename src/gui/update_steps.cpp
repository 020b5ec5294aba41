/*
 * Each step turns the viewer's current state into work for a lane: it raises the lane's `issued`
 * counter and puts that number in the effect, so a later request outdates the earlier ones. The
 * steps do none of the work themselves; they return effects, and an empty list means nothing needs
 * doing. What a superseded request still owed is kept in `app.pending`, so the next request can
 * take it over.
 */
#include "gui/update_steps.hpp"

#include <utility>

#include "gui/app_operations.hpp"
#include "gui/audit_navigation.hpp"
#include "gui/shared/audit_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/table_order.hpp"

namespace veltora::gui {

// Uses up a generation that no effect carries: with issued 5 and settled 3 both become 6, and the
// next request gets 7.
void drop_awaited(EffectLane& lane) { lane.settled = ++lane.issued; }

Effects audit_effect(ViewerApp& app) { return {RunAuditChecks{++app.pending.audit.issued, audit_request(app)}}; }

Effects member_detail_effect(ViewerApp& app, MemberDetailRequest request) {
    PendingEffects& pending = app.pending;
    app.member.card_range = request.range;
    if (request.loans_dir) {
        // Kept because a card-only request may supersede this one before its loans arrive; that
        // request then has to ask for them too.
        pending.loans_owed_from = request.loans_dir;
    } else if (pending.member.busy()) {
        // Must run before `issued` is raised below, since that changes the lane `busy()` is asked
        // about.
        request.loans_dir = pending.loans_owed_from;
    }
    return {LoadMemberDetail{++pending.member.issued, std::move(request)}};
}

void void_member_detail(ViewerApp& app) {
    drop_awaited(app.pending.member);
    app.pending.loans_owed_from.reset();
}

Effects member_detail_effect(ViewerApp& app, std::optional<MemberDetailRequest> request) {
    // No request leaves the lane as it is, so an answer under way still counts; first_match_effect
    // instead voids it.
    if (!request) return {};
    return member_detail_effect(app, std::move(*request));
}

Effects first_match_effect(ViewerApp& app, std::optional<MemberDetailRequest> first) {
    if (!first) {
        void_member_detail(app);
        return {};
    }
    return member_detail_effect(app, std::move(*first));
}

Effects sheet_effect(ViewerApp& app, bool whole) {
    PendingEffects& pending = app.pending;
    LedgerQuery query = ledger_query(app);
    query.whole = whole;
    // The query joins those still unanswered, and the effect gets a copy of them all, newest
    // first.
    pending.unanswered_queries.push_back(std::move(query));
    return {SearchAccountSheet{++pending.sheet.issued,
                               {pending.unanswered_queries.rbegin(), pending.unanswered_queries.rend()}}};
}

Effects sheet_order_effect(ViewerApp& app) {
    EffectLane& lane = app.pending.sheet_order;
    // Dropped before the early return, so that a late order cannot land on a sheet that needs
    // none.
    drop_awaited(lane);
    const auto wanted = app.table_sorts.find(TableId::AccountSheet);
    if (app.sheet.lines.size() <= kSheetSortedInView || wanted == app.table_sorts.end() ||
        app.sheet.order_sort == wanted->second) {
        return {};
    }
    return {SortAccountSheet{++lane.issued, account_sheet_source(app), table_columns(TableId::AccountSheet),
                             wanted->second}};
}

Effects audit_order_effect(ViewerApp& app) {
    EffectLane& lane = app.pending.audit_order;
    drop_awaited(lane);
    const TableId id = audit_table_id(app);
    const auto wanted = app.table_sorts.find(id);
    std::shared_ptr<const TableSource> cells = audit_table_source(app);
    if (!cells || cells->row_count() <= kSheetSortedInView || wanted == app.table_sorts.end()) return {};
    const AuditState& audit = app.audit;
    // The held order counts only for the same cells and the same sort; new cells need a new order
    // even under an unchanged sort.
    if (audit.order_cells && audit.order_cells->identity() == cells->identity() && audit.order_sort == wanted->second) {
        return {};
    }
    return {SortAuditTable{++lane.issued, std::move(cells), table_columns(id), wanted->second}};
}

void remember_dataset_origin(ViewerApp& app) {
    // While a load is under way the origin already kept must stay.
    if (app.pending.dataset.busy()) return;
    app.pending.dataset_origin = static_cast<const DatasetSource&>(app.dataset);
}

Effects reload_effects(ViewerApp& app) {
    Effects effects{LoadDataset{++app.pending.dataset.issued, dataset_request(app)}};
    for (Effect& sheet : sheet_effect(app)) effects.push_back(std::move(sheet));
    return effects;
}

void say(ViewerApp& app, std::string text, bool error) {
    app.output.notice = std::move(text);
    app.output.notice_is_error = error;
}

}  // namespace veltora::gui
