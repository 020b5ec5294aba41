/*
 * Chooses the first Qt platform entry that has no known obstacle, or explains why none can start.
 * choose_platform builds the candidate list from the environment and passes each entry to
 * obstacle, which returns an empty text for a usable platform and a readable reason otherwise.
 * What they know of the system comes through the functions in PlatformEnvironment;
 * system_platform_environment fills these with the real lookups.
 */
#include "gui/qt/platform_probe.hpp"

#include <fmt/format.h>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <cstdlib>
#include <vector>

#include "gui/qt/qt_text.hpp"
#include "gui/qt/x_server_probe.hpp"
#include "platform/environment.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui::qt {

namespace {

// Empty parts are dropped: "xcb;;wayland" gives two entries. The min turns "not found" into the
// end of the text, so the last part is taken too and start then lands one past the size, which
// ends the loop.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Treats a variable set to an empty text as not set, so callers test only for a value.
std::optional<std::string> set_variable(const PlatformEnvironment& environment, const char* name) {
    auto value = environment.variable(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// Empty when the platform can start, else the reason it cannot.
std::string obstacle(const PlatformEnvironment& environment, const std::string& entry) {
    // Options after the colon are not part of the plugin's name: "offscreen:fontengine=freetype"
    // is looked up as "offscreen". Without a colon the whole entry is the name.
    const std::string name = entry.substr(0, entry.find(':'));
    if (!environment.plugin_installed(name)) {
        return fmt::format("lipsește modulul Qt pentru platforma grafică „{}”", name);
    }
    if (name == "xcb") {
        const auto display = set_variable(environment, "DISPLAY");
        if (!display) return "nu se poate deschide afișajul (DISPLAY nu este setat)";
        if (!environment.x_server_accepts(*display)) {
            return fmt::format("nu se poate deschide afișajul „{}” (serverul X nu acceptă conexiunea)", *display);
        }
        return {};
    }
    // The prefix test also covers variants such as "wayland-egl".
    if (name.starts_with("wayland")) {
        const auto display = set_variable(environment, "WAYLAND_DISPLAY");
        if (!display) return "nu se poate deschide afișajul Wayland (WAYLAND_DISPLAY nu este setat)";
        std::filesystem::path socket = platform::path_from_utf8(*display);
        // A plain name such as "wayland-0" lies under XDG_RUNTIME_DIR; an absolute path is used as
        // it is and does not need that variable.
        if (socket.is_relative()) {
            const auto runtime = set_variable(environment, "XDG_RUNTIME_DIR");
            if (!runtime) return "nu se poate deschide afișajul Wayland (XDG_RUNTIME_DIR nu este setat)";
            socket = platform::path_from_utf8(*runtime) / socket;
        }
        // Only the socket's presence is checked; no connection is tried.
        if (!environment.exists(socket)) {
            return fmt::format("nu se poate deschide afișajul Wayland „{}” (nu există)", *display);
        }
        return {};
    }
    return {};  // offscreen, minimal, vnc, ...: nothing to connect to before Qt starts
}

// Plugin roots get "/platforms" appended, while QT_QPA_PLATFORM_PLUGIN_PATH already names the
// folder of the platform plugins and is added unchanged.
std::vector<std::string> platform_folders() {
    std::vector<std::string> folders;
    auto add = [&](const QString& folder) { folders.push_back(to_utf8(folder)); };
    add(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    const QString extra = qEnvironmentVariable("QT_PLUGIN_PATH");
    for (const QString& folder : extra.split(QDir::listSeparator(), Qt::SkipEmptyParts))
        add(folder + QStringLiteral("/platforms"));
    const QString platform_folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platform_folder.isEmpty()) add(platform_folder);
    return folders;
}

bool platform_plugin_installed(const std::string& platform) {
    // Plugin files are named after their platform: libqxcb.so, libqoffscreen.so,
    // libqwayland-generic.so for "wayland"; qwindows.dll, qoffscreen.dll.
    const QString stem = QStringLiteral("q") + to_qstring(platform == "wayland" ? "wayland-generic" : platform);
    // The trailing star also accepts versioned library names; both systems' patterns are tried
    // everywhere.
    const QStringList names{QStringLiteral("lib") + stem + QStringLiteral(".so*"), stem + QStringLiteral(".dll")};
    for (const std::string& folder : platform_folders()) {
        const QDir dir(to_qstring(folder));
        if (!dir.entryList(names, QDir::Files).isEmpty()) return true;
    }
    return false;
}

}  // namespace

PlatformEnvironment system_platform_environment() {
    return {
        .variable = platform::environment_variable,
        .x_server_accepts = x_server_accepts,
        .exists =
            [](const std::filesystem::path& path) {
                // The overload with an error code does not throw on a failed lookup; such a path
                // counts as absent.
                std::error_code ignored;
                return std::filesystem::exists(path, ignored);
            },
        .plugin_installed = platform_plugin_installed,
        .native_windows = platform::window_system() == platform::WindowSystem::native,
    };
}

std::expected<std::string, std::string> choose_platform(const PlatformEnvironment& environment) {
    std::vector<std::string> candidates;
    if (const auto requested = set_variable(environment, "QT_QPA_PLATFORM")) {
        candidates = split(*requested, ';');
    } else if (environment.native_windows) {
        // An explicit request replaces the default list entirely. Otherwise the session type
        // decides only which of the two is tried first, and the other stays as the fallback.
        candidates = {"windows"};
    } else if (set_variable(environment, "XDG_SESSION_TYPE") == "wayland") {
        candidates = {"wayland", "xcb"};
    } else {
        candidates = {"xcb", "wayland"};
    }
    std::vector<std::string> reasons;
    for (const std::string& candidate : candidates) {
        std::string reason = obstacle(environment, candidate);
        // The whole entry is returned, options included, because Qt needs them too.
        if (reason.empty()) return candidate;
        // A desktop without a Wayland plugin is the usual case; only its X reason is worth reading.
        const bool default_list = !set_variable(environment, "QT_QPA_PLATFORM");
        // This test relies on the opening words of obstacle's missing-plugin message, so the two
        // texts must change together.
        if (default_list && reason.starts_with("lipsește modulul")) continue;
        reasons.push_back(std::move(reason));
    }
    // With the default list this is reached when every candidate was skipped for a missing plugin.
    if (reasons.empty()) return std::unexpected(std::string("nu este instalată nicio platformă grafică Qt"));
    std::string joined = reasons.front();
    for (std::size_t i = 1; i < reasons.size(); ++i) joined += "; " + reasons[i];
    return std::unexpected(joined);
}

}  // namespace veltora::gui::qt
