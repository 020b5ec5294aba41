/*
 * Answers false for every display name, without attempting any connection.
 */
#include "gui/qt/x_server_probe.hpp"

namespace veltora::gui::qt {

bool x_server_accepts(const std::string&) { return false; }

}  // namespace veltora::gui::qt
