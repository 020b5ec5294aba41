/*
 * Carries out each small file effect on the calling thread and packs the outcome into its message.
 * The effect's generation goes back unchanged, so the receiver can match an answer to its request.
 */
#include "gui/small_effects.hpp"

#include "gui/disk_facts.hpp"
#include "gui/settings_files.hpp"

namespace veltora::gui {

msg::DiskObserved answer_of(const ObserveDisk& effect) {
    return {effect.generation, Answer<DiskFacts>::of(observe_disk(effect.question))};
}

msg::LanguageLoaded answer_of(const LoadLanguage& effect) {
    return {effect.generation, effect.language,
            Answer<LegacyResult<LanguageResources>>::of(load_language_resources(effect.language))};
}

msg::PathFieldsApplied answer_of(const ApplyPathFields& effect) {
    return {effect.generation, Answer<PathFieldsOutcome>::of(apply_path_fields(effect.request))};
}

// The edited data and path return with the result, so the handler knows which save it concerns.
msg::InstitutionSaved answer_of(const SaveInstitution& effect) {
    return {effect.generation, effect.request.edited, effect.request.path,
            Answer<std::expected<void, SaveError>>::of(save_institution_file(effect.request))};
}

}  // namespace veltora::gui
