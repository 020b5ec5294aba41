#pragma once
// The lane of the order of an audit check's rows too long to sort on the UI thread
// (kSheetSortedInView), superseded by a newer header click, another check or a new report.
#include <memory>
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"
#include "gui/table_order.hpp"

namespace veltora::gui {

struct AuditOrderLane : LaneDefaults {
    using Effects = TypeList<SortAuditTable>;
    using Answers = TypeList<msg::AuditTableSorted>;
    static constexpr auto generations = &PendingEffects::audit_order;

    static gui::Effects apply(ViewerApp& app, const msg::AuditTableSorted& answer) {
        if (!app.pending.audit_order.answered_by(answer.generation)) return {};
        app.pending.audit_order.settled = answer.generation;
        app.audit.order_cells = answer.cells;
        app.audit.order = answer.order;
        app.audit.order_sort = answer.sort;
        return {};
    }

    static std::optional<ViewerMessage> perform(const SortAuditTable& effect, const FileWork&,
                                                const std::stop_token& stop, const ProgressSink&) {
        auto order =
            std::make_shared<const RowOrder>(sorted_source_order(effect.columns, *effect.cells, effect.sort, stop));
        if (stop.stop_requested()) return std::nullopt;  // superseded
        return msg::AuditTableSorted{effect.generation, effect.sort, effect.cells, std::move(order)};
    }
};

}  // namespace veltora::gui
