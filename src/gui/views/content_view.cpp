#include "gui/views/content_view.hpp"

#include "gui/views/members_view.hpp"

namespace veltora::gui {

Element content_view(const ViewerApp& app) {
    switch (app.mode) {
        case ViewMode::Members: return members_view(app);
        default: break;  // the global views come with the receipts, sheets, registry and template modes
    }
    return Element(Column{});
}

}  // namespace veltora::gui
