#pragma once
// The lane of the dataset load: the WOC directory's registers read again. While it runs, operator
// messages wait for it (nearly all of them read the records it replaces), except its cancel and
// the window's timer (the disk facts read no records).
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"

namespace veltora::gui {

struct DatasetLane {
    using Effects = TypeList<LoadDataset>;
    using Answers = TypeList<msg::DatasetLoaded, msg::DatasetLoadProgress>;
    static constexpr auto generations = &PendingEffects::dataset;
    static constexpr bool holds_messages = true;
    using LetThrough = TypeList<msg::CancelDatasetLoad, msg::DiskTick>;

    // After every update: no progress and nothing to go back to without a load under way.
    static void settle(ViewerApp& app) {
        if (app.pending.dataset.busy()) return;
        app.pending.dataset_origin.reset();
        app.dataset.progress_done = app.dataset.progress_total = 0;
    }

    // The new records, and what they call for: the first match's card, the receipts traced again,
    // the audit done again (at once when it is shown). dataset_lane_update.cpp.
    static gui::Effects apply(ViewerApp& app, const msg::DatasetLoaded& answer);
    static gui::Effects apply(ViewerApp& app, const msg::DatasetLoadProgress& answer) {
        if (!app.pending.dataset.answered_by(answer.generation)) return {};
        app.dataset.progress_done = answer.done;
        app.dataset.progress_total = answer.total;
        return {};
    }

    static std::optional<ViewerMessage> perform(const LoadDataset& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress) {
        return slow_work<msg::DatasetLoaded, msg::DatasetLoadProgress>(effect, stop, progress, files.dataset);
    }
};

}  // namespace veltora::gui
