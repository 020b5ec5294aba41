/*
 * Opens a trial connection, reads its error state and closes it again, keeping nothing between
 * calls.
 */
#include "gui/qt/x_server_probe.hpp"

#include <xcb/xcb.h>

namespace veltora::gui::qt {

bool x_server_accepts(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool accepted = xcb_connection_has_error(connection) == 0;
    // xcb_connect returns an object even when it fails, so a refused connection must be released
    // here too.
    xcb_disconnect(connection);
    return accepted;
}

}  // namespace veltora::gui::qt
