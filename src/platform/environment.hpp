#pragma once
// Environment variables as UTF-8, and the facts about the desktop that depend on the system.
#include <optional>
#include <string>

namespace veltora::platform {

std::optional<std::string> environment_variable(const char* name);
void set_environment_variable(const char* name, const std::string& value);

// How windows reach the screen: through an X or Wayland server that may be absent, or through the
// system's own window manager, which is always there.
enum class WindowSystem { display_server, native };
WindowSystem window_system();

}  // namespace veltora::platform
