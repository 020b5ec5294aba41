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
        if (!ledger_whole_searching(app)) app.sheet.progress_done = app.sheet.progress_total = 0;
    }

    // The answer is that of the newest query that succeeded among those unanswered (see
    // SearchAccountSheet); the older ones need no answer of their own any more. New lines start in
    // the archives' order, and are sorted again if the operator sorted the sheet
    // (account_sheet_lane_update.cpp).
    static gui::Effects apply(ViewerApp& app, const msg::AccountSheetLoaded& answer);
    static gui::Effects apply(ViewerApp& app, const msg::AccountSheetProgress& answer) {
        if (!app.pending.sheet.answered_by(answer.generation)) return {};
        app.sheet.progress_done = answer.done;
        app.sheet.progress_total = answer.total;
        return {};
    }

    // The newest query that succeeds, or the newest failure when none does; none when stopped during
    // the search (its totals, or its lines, would be incomplete).
    static std::optional<ViewerMessage> perform(const SearchAccountSheet& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress);
};

}  // namespace veltora::gui
