#pragma once
// The process's one QApplication and the event loop that runs a viewer window until it closes.
#include <expected>
#include <functional>
#include <string>

#include "gui/qt/viewer_window.hpp"

class QApplication;

namespace veltora::gui::qt {

// Creates the QApplication on the first call, on a platform that can start (see platform_probe),
// and hands back the same instance later, including one a test made. Never aborts the process.
std::expected<QApplication*, std::string> viewer_application();

// Opens a window on the program that make_program builds (once the application exists, so the
// program may use it) and runs the event loop until that window closes. May run again in the
// same process: the application and its event loop are reused.
std::expected<void, std::string> run_window(const std::function<ViewerProgram()>& make_program);

}  // namespace veltora::gui::qt
