/*
 * Takes an edit of the institution's identity through a background save and back into the state.
 * The edit handler only numbers and issues the request; the identity in use changes when the lane
 * applies a successful answer, so a failed save leaves it as it was and shows the reason.
 */
#include "gui/institution_edit.hpp"

#include <utility>

#include "config/institution.hpp"
#include "gui/path_text.hpp"
#include "gui/settings_lanes.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "parsers/fir/receipt_template.hpp"

namespace veltora::gui {

std::string default_institution_name(const ViewerApp& app) {
    return app.dataset.receipt_template ? app.dataset.receipt_template->name : ReceiptTemplate{}.name;
}

Effects handle(ViewerApp& app, const msg::InstitutionDialogAsked&) { return {OpenInstitutionDialog{app.institution}}; }

Effects handle(ViewerApp& app, const msg::InstitutionEdited& m) {
    // Returns before the generation is raised, so no answer is awaited for an empty edit.
    if (!m.institution) return {};
    InstitutionSaveRequest request{clean_institution(*m.institution), institution_path(app.config_path), app.config};
    return {SaveInstitution{++app.pending.institution.issued, std::move(request)}};
}

gui::Effects InstitutionLane::apply(ViewerApp& app, const msg::InstitutionSaved& answer) {
    // A stale answer changes nothing. An accepted one is settled before its result is checked, so
    // a failed save also ends the wait.
    if (!app.pending.institution.answered_by(answer.generation)) return {};
    app.pending.institution.settled = answer.generation;
    if (auto saved = answer.saved.take(); !saved) {
        app.output.notice = viewer_text(app, "institution_not_saved", {{"reason", saved.error().description}});
        app.output.notice_is_error = true;
        return {};
    }
    // The fallback name is worked out now, from the dataset held when the answer arrives, not when
    // the save was asked.
    app.institution = institution_or_default(answer.edited, default_institution_name(app));
    app.output.notice = viewer_text(app, "institution_saved", {{"path", path_to_text(answer.path)}});
    app.output.notice_is_error = false;
    return {};
}

}  // namespace veltora::gui
