#pragma once
// The viewer program the window runs: update with its file effects on the window's effect pool.
#include <memory>

#include "gui/app_state.hpp"
#include "gui/qt/viewer_window.hpp"

namespace veltora::gui::qt {

ViewerProgram async_viewer_program(std::shared_ptr<ViewerApp> app);

// Every member filter builds a new list of record copies (up to 20,000 × 784 bytes) and frees the
// previous one. By default glibc maps such blocks afresh and unmaps them on free, so each keystroke
// in the member search paid for thousands of page faults (tens of milliseconds on the UI thread).
// After this call blocks up to 32 MiB come from the heap, which keeps what is freed for the next
// list. Process-wide; the viewer calls it once before it loads anything.
void keep_large_blocks_for_reuse();

}  // namespace veltora::gui::qt
