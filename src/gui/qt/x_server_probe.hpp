#pragma once
// Whether an X server accepts a connection on `display`, asked with libxcb before Qt tries (Qt
// aborts the process when it cannot connect). Always false where there is no X (Windows builds,
// whose windows need no server).
#include <string>

namespace veltora::gui::qt {

bool x_server_accepts(const std::string& display);

}  // namespace veltora::gui::qt
