#pragma once
// The lane of the account-sheet searches, the limited ones and those of every line ("Toate liniile").
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"

namespace veltora::gui {

struct AccountSheetLane : LaneDefaults {
    using Effects = TypeList<SearchAccountSheet>;
    using Answers = TypeList<msg::AccountSheetLoaded, msg::AccountSheetProgress>;
    static constexpr auto generations = &PendingEffects::sheet;

    // After every update: progress only while the newest search is one of every line.
    static void settle(ViewerApp& app) {
        if (!ledger_whole_searching(app)) app.ledger_progress_done = app.ledger_progress_total = 0;
    }

    // The newest query that succeeds, or the newest failure when none does; none when stopped during
    // the search (its totals, or its lines, would be incomplete).
    static std::optional<ViewerMessage> perform(const SearchAccountSheet& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress);
};

}  // namespace veltora::gui
