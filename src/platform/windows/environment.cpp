/*
 * Reads and sets environment variables through the wide C runtime calls, converting to and from
 * UTF-8.
 */
#include "platform/environment.hpp"

#include <cstdlib>

#include "windows_error.hpp"

namespace veltora::platform {

std::optional<std::string> environment_variable(const char* name) {
    const wchar_t* value = ::_wgetenv(wide_from_utf8(name).c_str());
    return value ? std::optional<std::string>(utf8_from_wide(value)) : std::nullopt;
}

// An empty value removes the variable, as the C runtime defines it.
void set_environment_variable(const char* name, const std::string& value) {
    ::_wputenv_s(wide_from_utf8(name).c_str(), wide_from_utf8(value).c_str());
}

WindowSystem window_system() { return WindowSystem::native; }

}  // namespace veltora::platform
