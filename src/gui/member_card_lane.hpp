#pragma once
// The lane of the selected member's card and loans, read from every archive folder.
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"

namespace veltora::gui {

struct MemberCardLane : LaneDefaults {
    using Effects = TypeList<LoadMemberDetail>;
    using Answers = TypeList<msg::MemberDetailLoaded, msg::MemberDetailProgress>;
    static constexpr auto generations = &PendingEffects::member;

    // After every update: no progress and nothing to go back to without a card under way.
    static void settle(ViewerApp& app) {
        if (member_detail_loading(app)) return;
        app.pending.member_origin.reset();
        app.member.progress_done = app.member.progress_total = 0;
    }

    // The card and loans into the state (member_card_lane_update.cpp).
    static gui::Effects apply(ViewerApp& app, const msg::MemberDetailLoaded& answer);
    static gui::Effects apply(ViewerApp& app, const msg::MemberDetailProgress& answer) {
        if (!app.pending.member.answered_by(answer.generation)) return {};
        app.member.progress_done = answer.done;
        app.member.progress_total = answer.total;
        return {};
    }

    static std::optional<ViewerMessage> perform(const LoadMemberDetail& effect, const FileWork& files,
                                                const std::stop_token& stop, const ProgressSink& progress) {
        return slow_work<msg::MemberDetailLoaded, msg::MemberDetailProgress>(effect, stop, progress,
                                                                             files.member_detail);
    }
};

}  // namespace veltora::gui
