#pragma once
// The viewer program the window runs: update with its file work on the window's job pool.
#include <memory>

#include "gui/app_state.hpp"
#include "gui/qt/viewer_window.hpp"

namespace veltora::gui::qt {

ViewerProgram async_viewer_program(std::shared_ptr<ViewerApp> app);

}  // namespace veltora::gui::qt
