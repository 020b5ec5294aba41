#pragma once
// The single entry of the executable: options, settings, mode decision, console or viewer.
#include <iosfwd>
#include <string>
#include <vector>

#include "main/launch_options.hpp"

namespace veltora::console {

// Returns the process exit status. Uses the desktop viewer linked into the executable.
int run_entry(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// The same with the viewer supplied by the caller (tests pass a stand-in).
int run_entry(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
              const ViewerRunner& run_viewer, const StatementPdfRenderer& render_pdf = {},
              const PdfDrawingHold& hold_pdf_drawing = {});

}  // namespace veltora::console
