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

// What the three have in common; each names its effect, its answer and its generations.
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

using LanguageLane = SettingsFileLane<LoadLanguage, msg::LanguageLoaded, &PendingEffects::language>;
using PathFieldsLane = SettingsFileLane<ApplyPathFields, msg::PathFieldsApplied, &PendingEffects::paths>;
using InstitutionLane = SettingsFileLane<SaveInstitution, msg::InstitutionSaved, &PendingEffects::institution>;

}  // namespace veltora::gui
