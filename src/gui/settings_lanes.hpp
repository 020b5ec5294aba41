#pragma once
// The lanes of the settings files: the language files read, config.ini and institutie.ini
// written. While one runs, operator messages wait for it, as they would for a read or a write on
// the UI thread, so each sees the paths and the texts of those before it; the window's timer and a
// load's cancel pass. Each is run whole once asked: nothing supersedes a settings file half written.
#include <optional>
#include <stop_token>

#include "gui/lane.hpp"
#include "gui/lane_work.hpp"
#include "gui/small_effects.hpp"

namespace veltora::gui {

// What the three have in common; each names its effect, its answer and its generations, and
// applies its answer.
template <class Effect, class Answer, EffectLane PendingEffects::*Generations>
struct SettingsFileLane : LaneDefaults {
    using Effects = TypeList<Effect>;
    using Answers = TypeList<Answer>;
    static constexpr auto generations = Generations;
    static constexpr bool holds_messages = true;
    static constexpr bool runs_whole = true;
    using LetThrough = TypeList<msg::CancelDatasetLoad, msg::DiskTick>;

    static std::optional<ViewerMessage> perform(const Effect& effect, const FileWork&, const std::stop_token&,
                                                const ProgressSink&) {
        return answer_of(effect);
    }
};

// A failed read leaves the language and the resources as they were (settings_update.cpp).
struct LanguageLane : SettingsFileLane<LoadLanguage, msg::LanguageLoaded, &PendingEffects::language> {
    static gui::Effects apply(ViewerApp& app, const msg::LanguageLoaded& answer);
};

// The status line of the answer; the paths adopted close the panel, and the data and the account
// sheet of the new WOC directory are read again (settings_update.cpp).
struct PathFieldsLane : SettingsFileLane<ApplyPathFields, msg::PathFieldsApplied, &PendingEffects::paths> {
    static gui::Effects apply(ViewerApp& app, const msg::PathFieldsApplied& answer);
};

// Once written, the identity is kept for the next statements; a write refused or failed leaves
// both as they were and says why in the footer (institution_edit.cpp).
struct InstitutionLane : SettingsFileLane<SaveInstitution, msg::InstitutionSaved, &PendingEffects::institution> {
    static gui::Effects apply(ViewerApp& app, const msg::InstitutionSaved& answer);
};

}  // namespace veltora::gui
