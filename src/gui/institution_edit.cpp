#include "gui/institution_edit.hpp"

#include "config/institution.hpp"
#include "gui/path_text.hpp"
#include "gui/shared/viewer_texts.hpp"
#include "parsers/fir/receipt_template.hpp"

namespace veltora::gui {

std::string default_institution_name(const ViewerApp& app) {
    return app.receipt_template ? app.receipt_template->name : ReceiptTemplate{}.name;
}

Effects handle(ViewerApp& app, const msg::InstitutionDialogAsked&) { return {OpenInstitutionDialog{app.institution}}; }

void handle(ViewerApp& app, const msg::InstitutionEdited& m) {
    if (!m.institution) return;
    const Institution edited = clean_institution(*m.institution);
    const std::filesystem::path path = institution_path(app.config_path);
    if (auto saved = save_institution(edited, path, app.config); !saved) {
        app.output.notice = viewer_text(app, "institution_not_saved", {{"reason", saved.error().description}});
        app.output.notice_is_error = true;
        return;
    }
    app.institution = institution_or_default(edited, default_institution_name(app));
    app.output.notice = viewer_text(app, "institution_saved", {{"path", path_to_text(path)}});
    app.output.notice_is_error = false;
}

}  // namespace veltora::gui
