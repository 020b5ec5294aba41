#pragma once
// The lane of the order of an account sheet too long to sort on the UI thread (kSheetSortedInView),
// superseded by a newer header click or new lines.
#include <memory>
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"
#include "gui/table_order.hpp"

namespace veltora::gui {

struct SheetOrderLane : LaneDefaults {
    using Effects = TypeList<SortAccountSheet>;
    using Answers = TypeList<msg::AccountSheetSorted>;
    static constexpr auto generations = &PendingEffects::sheet_order;

    static gui::Effects apply(ViewerApp& app, const msg::AccountSheetSorted& answer) {
        if (!app.pending.sheet_order.answered_by(answer.generation)) return {};
        app.pending.sheet_order.settled = answer.generation;
        app.sheet.order = answer.order;
        app.sheet.order_sort = answer.sort;
        return {};
    }

    static std::optional<ViewerMessage> perform(const SortAccountSheet& effect, const FileWork&,
                                                const std::stop_token& stop, const ProgressSink&) {
        auto order =
            std::make_shared<const RowOrder>(sorted_source_order(effect.columns, *effect.cells, effect.sort, stop));
        if (stop.stop_requested()) return std::nullopt;  // superseded: a newer click or new lines
        return msg::AccountSheetSorted{effect.generation, effect.sort, std::move(order)};
    }
};

}  // namespace veltora::gui
