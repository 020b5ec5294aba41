#pragma once
// Runs the desktop viewer until its window closes. Never aborts the process: when no window
// can be opened it returns a readable description and the console takes over.
#include <expected>
#include <iosfwd>
#include <memory>
#include <string>

#include "config/viewer_config.hpp"

namespace veltora {
struct Statement;
}

namespace veltora::gui {

// The window starts from `session`: its settings file, and its folders over those the file names.
// Warnings about the archive (files refused for their size) go to `warnings`.
std::expected<void, std::string> run_viewer(const ViewerSession& session, std::ostream& warnings);

// A member statement as PDF bytes (QPdfWriter, fonts embedded), drawn without a display when
// there is none. The console-only build has none to give and says so.
// Safe on any thread while the application object exists (the viewer's, or hold_pdf_drawing's).
std::expected<std::string, std::string> render_statement_pdf(const Statement& statement);

// The application object PDF drawing needs, made here (on the calling thread) when there is none
// and kept while the handle is held; render_statement_pdf may then run on several threads at once.
std::shared_ptr<void> hold_pdf_drawing();

}  // namespace veltora::gui
