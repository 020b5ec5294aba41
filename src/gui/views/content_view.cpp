/*
 * Maps the current mode to the view function that draws it and passes the whole state on
 * unchanged.
 */
#include "gui/views/content_view.hpp"

#include "gui/views/account_sheet_view.hpp"
#include "gui/views/audit_view.hpp"
#include "gui/views/members_view.hpp"
#include "gui/views/receipts_view.hpp"
#include "gui/views/registry_view.hpp"
#include "gui/views/templates_view.hpp"

namespace veltora::gui {

Element content_view(const ViewerApp& app) {
    switch (app.mode) {
        case ViewMode::Members: return members_view(app);
        case ViewMode::Receipts: return receipts_view(app);
        case ViewMode::AccountSheets: return account_sheet_view(app);
        case ViewMode::AccountsGuarantors: return registry_view(app);
        case ViewMode::Templates: return templates_view(app);
        case ViewMode::Audit: return audit_view(app);
    }
    // Reached only by a value that is none of the enumerators above; the switch has no default, so
    // a compiler can warn about a new mode left out.
    return members_view(app);
}

}  // namespace veltora::gui
