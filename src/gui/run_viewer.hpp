#pragma once
// Runs the desktop viewer until its window closes. Never aborts the process: when no window
// can be opened it returns a readable description and the console takes over.
#include <expected>
#include <string>

namespace veltora::gui {

std::expected<void, std::string> run_viewer();

}  // namespace veltora::gui
