#pragma once
// The first window inside its screen's available area (the desktop less its panels), frame and
// title bar included: a 1024×768 window on a screen 768 pixels high would hide its footer.
class QWidget;

namespace veltora::gui::qt {

// Shrinks the window (not yet shown) to the available area of its screen, leaving room for the
// frame the window manager adds, and places it inside that area.
void fit_to_available_area(QWidget& window);

}  // namespace veltora::gui::qt
