// The executable's entry: the desktop viewer is whichever one the binary was built with (loaded
// from the viewer module, or the console-only stand-in). Kept apart from entry.cpp so console
// tests need no viewer.
#include <ostream>

#include "gui/run_viewer.hpp"
#include "main/entry.hpp"

namespace veltora::console {

int run_entry(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const ViewerRunner viewer([&err](const ViewerSession& session) { return gui::run_viewer(session, err); });
    return run_entry(args, in, out, err, viewer, StatementPdfRenderer(&gui::render_statement_pdf),
                     PdfDrawingHold(&gui::hold_pdf_drawing));
}

}  // namespace veltora::console
