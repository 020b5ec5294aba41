#include "gui/institution_edit.hpp"

#include <utility>

#include "config/institution.hpp"
#include "gui/path_text.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "parsers/fir/receipt_template.hpp"

namespace veltora::gui {

std::string default_institution_name(const ViewerApp& app) {
    return app.receipt_template ? app.receipt_template->name : ReceiptTemplate{}.name;
}

Effects handle(ViewerApp& app, const msg::InstitutionDialogAsked&) { return {OpenInstitutionDialog{app.institution}}; }

Effects handle(ViewerApp& app, const msg::InstitutionEdited& m) {
    if (!m.institution) return {};
    InstitutionSaveRequest request{clean_institution(*m.institution), institution_path(app.config_path), app.config};
    return {SaveInstitution{++app.pending.institution.issued, std::move(request)}};
}

void handle(ViewerApp& app, const msg::InstitutionSaved& m) {
    if (!app.pending.institution.answered_by(m.generation)) return;
    app.pending.institution.settled = m.generation;
    if (auto saved = m.saved.take(); !saved) {
        app.output.notice = viewer_text(app, "institution_not_saved", {{"reason", saved.error().description}});
        app.output.notice_is_error = true;
        return;
    }
    app.institution = institution_or_default(m.edited, default_institution_name(app));
    app.output.notice = viewer_text(app, "institution_saved", {{"path", path_to_text(m.path)}});
    app.output.notice_is_error = false;
}

}  // namespace veltora::gui
