#pragma once
// The lane of the path panel's questions to the disk (path_lookups.hpp). While one is on its way,
// operator messages wait for it, as a settings file's do, so each sees the fields and the
// explorer's folder as the answer left them; the window's timer and a load's cancel pass. Each is
// run whole once asked: it is a handful of looks at the disk.
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"
#include "gui/path_lookups.hpp"

namespace veltora::gui {

struct PathLookupLane : LaneDefaults {
    using Effects = TypeList<DetectPaths, FindExplorerStart, CheckExplorerFolder, FindFirBeside>;
    using Answers = TypeList<msg::PathLookedUp>;
    static constexpr auto generations = &PendingEffects::path_lookup;
    static constexpr bool holds_messages = true;
    static constexpr bool runs_whole = true;
    using LetThrough = TypeList<msg::CancelDatasetLoad, msg::DiskTick>;

    // The answer into the fields, the status line or the explorer (path_settings.cpp).
    static gui::Effects apply(ViewerApp& app, const msg::PathLookedUp& answer);

    template <class E>
    requires listed_in<E, Effects>
    static std::optional<ViewerMessage> perform(const E& effect, const FileWork&, const std::stop_token&,
                                                const ProgressSink&) {
        return answer_of(effect);
    }
};

}  // namespace veltora::gui
