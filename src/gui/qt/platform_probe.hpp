#pragma once
// Decides, before QApplication exists, which Qt platform can start. Qt ends the process (qFatal)
// when no platform plugin of its list can connect, so the viewer looks first and, when nothing
// can start, returns a readable reason and lets the console take over.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace veltora::gui::qt {

// What the probe may look at; the real one reads the process environment, the X server, the
// Wayland socket and Qt's plugin folders. Tests give their own.
struct PlatformEnvironment {
    std::function<std::optional<std::string>(const char* name)> variable;  // absent or empty: not set
    std::function<bool(const std::string& display)> x_server_accepts;
    std::function<bool(const std::filesystem::path& path)> exists;
    std::function<bool(const std::string& platform)> plugin_installed;  // "xcb", "wayland", "offscreen", ...
    // The system draws its own windows (Windows): its "windows" platform needs no display server.
    bool native_windows = false;
};

PlatformEnvironment system_platform_environment();

// The platform entry to give Qt ("-platform"), e.g. "xcb" or "offscreen:fontengine=freetype",
// or a description of why no window can be opened.
std::expected<std::string, std::string> choose_platform(const PlatformEnvironment& environment);

}  // namespace veltora::gui::qt
