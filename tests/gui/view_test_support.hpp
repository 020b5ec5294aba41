#pragma once
// Helpers for the view tests: states built directly in memory and checks on the messages that
// buttons and inputs carry.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "gui/app_state.hpp"
#include "gui/disk_facts.hpp"
#include "gui/disk_observation.hpp"
#include "gui/element_query.hpp"

namespace veltora::gui::testing {

// The payload of `message` when it is of kind M; nothing otherwise (or when there is no message).
template <class M>
std::optional<M> message_as(const std::optional<ViewerMessage>& message) {
    if (!message) return std::nullopt;
    if (const M* m = std::get_if<M>(&*message)) return *m;
    return std::nullopt;
}

// The disk facts `app` shows looked at now, as the answer to the observation update() would ask for.
inline void observe_disk_now(ViewerApp& app) { apply_disk_facts(app, observe_disk(disk_question(app))); }

// True when the button exists, is active and sends exactly `expected`.
inline bool sends(const Button* button, const ViewerMessage& expected) {
    return button && button->on_press && *button->on_press == expected;
}

// Archive folders as the discovery labels them: "2021/07" (year and month), "1999" (a year alone),
// "Curent" (the WOC directory's own).
inline std::vector<ArchiveFolder> archive_folders(std::initializer_list<std::string_view> labels) {
    std::vector<ArchiveFolder> folders;
    for (std::string_view label : labels) {
        ArchiveFolder folder{
            .path = std::string("/woc/") + std::string(label), .has_journal = true, .has_vouchers = true};
        const auto slash = label.find('/');
        folder.year_label = std::string(label.substr(0, slash));
        if (slash != std::string_view::npos) folder.month_label = std::string(label.substr(slash + 1));
        folders.push_back(std::move(folder));
    }
    return folders;
}

inline MemberRecord make_member(std::string name, std::uint32_t card_number, std::uint64_t record_index = 0) {
    MemberRecord m;
    m.name = std::move(name);
    m.card_number = card_number;
    m.record_index = record_index;
    return m;
}

// A state showing `member` selected, in the members mode.
inline ViewerApp app_with_selected(const MemberRecord& member) {
    ViewerApp app;
    app.dataset.members = {member};
    app.member.filtered = {0};
    app.member.selected = 0;
    return app;
}

inline Amount amount(std::string_view text) { return Amount::parse(text); }

}  // namespace veltora::gui::testing
