#pragma once
// The lane of the disk facts the views show (the panel's lines, the explorer's listing, the
// template preview): looked at again when update() or the window's timer asks, the newest answer
// winning. It holds back no operator message.
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"
#include "gui/small_effects.hpp"

namespace veltora::gui {

struct DiskLane : LaneDefaults {
    using Effects = TypeList<ObserveDisk>;
    using Answers = TypeList<msg::DiskObserved>;
    static constexpr auto generations = &PendingEffects::disk;

    // The newest facts into the state (disk_observation.cpp).
    static gui::Effects apply(ViewerApp& app, const msg::DiskObserved& answer);

    static std::optional<ViewerMessage> perform(const ObserveDisk& effect, const FileWork&, const std::stop_token&,
                                                const ProgressSink&) {
        return answer_of(effect);
    }
};

}  // namespace veltora::gui
