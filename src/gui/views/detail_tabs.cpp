#include "gui/views/detail_tabs.hpp"

namespace veltora::gui {

Element detail_tab_content(const ViewerApp&, const MemberRecord&) { return Element(Column{}); }

}  // namespace veltora::gui
