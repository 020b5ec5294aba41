/*
 * Goes straight to the process's own environment, which all threads share.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace veltora::platform {

// A variable set to nothing gives an empty string; only an unset one gives nullopt.
std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void set_environment_variable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

WindowSystem window_system() { return WindowSystem::display_server; }

}  // namespace veltora::platform
