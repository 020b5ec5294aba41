// Which Qt platform the viewer asks for, and the reason it gives when no window can open.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "gui/qt/platform_probe.hpp"

namespace veltora::gui::qt {
namespace {

// Checks choose_platform against a table of simulated machines, then tries the real system probe
// on plugin lookup and on X connections. A Machine holds plain maps and sets, and environment()
// wraps them in the callbacks handed to choose_platform, so a case supplies its own answers
// instead of the host's. One loop runs the table and compares either the chosen platform or the
// refusal text. The last two tests call system_platform_environment() and so depend on the host's
// Qt installation and X displays.
struct Machine {
    std::map<std::string, std::string> variables;
    std::set<std::string> x_servers;  // displays that accept a connection
    std::set<std::string> files;
    // A case that names .plugins replaces this whole set instead of adding to it, which is why the
    // Wayland cases list xcb again and the Windows cases list their own platforms.
    std::set<std::string> plugins{"xcb", "offscreen", "minimal"};
    bool native_windows = false;  // Windows: the system draws the windows

    // The callbacks capture this and look into the live members, so the Machine must outlive the
    // returned environment; only native_windows is copied as a value.
    PlatformEnvironment environment() const {
        return {
            .variable = [this](const char* name) -> std::optional<std::string> {
                // A variable set to an empty string comes back as an engaged optional holding "",
                // distinct from nullopt for an unset one. The "empty DISPLAY" case relies on this
                // to check that both give the same refusal.
                auto it = variables.find(name);
                return it == variables.end() ? std::nullopt : std::optional<std::string>(it->second);
            },
            .x_server_accepts = [this](const std::string& display) { return x_servers.contains(display); },
            .exists = [this](const std::filesystem::path& path) { return files.contains(path.string()); },
            .plugin_installed = [this](const std::string& platform) { return plugins.contains(platform); },
            .native_windows = native_windows,
        };
    }
};

struct Case {
    const char* name;
    Machine machine;
    std::string expected;  // the platform, or the reason after "!"
};

TEST(PlatformProbe, ChoosesAStartablePlatformOrSaysWhyNone) {
    // Designated initializers must follow Machine's member order: variables, x_servers, files,
    // plugins, native_windows. In "xcb;minimal" the plugin for xcb is present but DISPLAY is
    // unset, so the expected choice moves on to minimal.
    const Case cases[] = {
        {"no display at all", {}, "!nu se poate deschide afișajul (DISPLAY nu este setat)"},
        {"empty DISPLAY", {.variables = {{"DISPLAY", ""}}}, "!nu se poate deschide afișajul (DISPLAY nu este setat)"},
        {"X server refuses",
         {.variables = {{"DISPLAY", ":99"}}},
         "!nu se poate deschide afișajul „:99” (serverul X nu acceptă conexiunea)"},
        {"X server accepts", {.variables = {{"DISPLAY", ":0"}}, .x_servers = {":0"}}, "xcb"},
        {"offscreen asked for", {.variables = {{"QT_QPA_PLATFORM", "offscreen"}}}, "offscreen"},
        {"platform arguments kept",
         {.variables = {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}},
         "offscreen:fontengine=freetype"},
        {"first startable of a list", {.variables = {{"QT_QPA_PLATFORM", "xcb;minimal"}}}, "minimal"},
        {"asked-for plugin missing",
         {.variables = {{"QT_QPA_PLATFORM", "vnc"}}},
         "!lipsește modulul Qt pentru platforma grafică „vnc”"},
        {"asked for xcb without display",
         {.variables = {{"QT_QPA_PLATFORM", "xcb"}}},
         "!nu se poate deschide afișajul (DISPLAY nu este setat)"},
        {"wayland session with socket",
         {.variables = {{"XDG_SESSION_TYPE", "wayland"},
                        {"WAYLAND_DISPLAY", "wayland-0"},
                        {"XDG_RUNTIME_DIR", "/run/user/1000"}},
          .files = {"/run/user/1000/wayland-0"},
          .plugins = {"xcb", "wayland"}},
         "wayland"},
        {"wayland session, no wayland plugin, X works",
         {.variables = {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}},
          .x_servers = {":1"}},
         "xcb"},
        {"wayland socket gone, X refuses",
         {.variables = {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}, {"DISPLAY", ":1"}},
          .plugins = {"xcb", "wayland"}},
         "!nu se poate deschide afișajul „:1” (serverul X nu acceptă conexiunea); nu se poate deschide afișajul "
         "Wayland „wayland-0” (nu există)"},
        {"Windows needs no display", {.plugins = {"windows", "offscreen"}, .native_windows = true}, "windows"},
        {"Windows, DISPLAY set by some tool",
         {.variables = {{"DISPLAY", ":0"}}, .plugins = {"windows"}, .native_windows = true},
         "windows"},
        {"Windows, offscreen asked for",
         {.variables = {{"QT_QPA_PLATFORM", "offscreen"}}, .plugins = {"windows", "offscreen"}, .native_windows = true},
         "offscreen"},
        {"Windows without its plugin",
         {.plugins = {"offscreen"}, .native_windows = true},
         "!nu este instalată nicio platformă grafică Qt"},
    };
    for (const Case& c : cases) {
        const auto chosen = choose_platform(c.machine.environment());
        if (c.expected.starts_with("!")) {
            // The streamed *chosen is evaluated only when the assertion fails, that is, when a
            // value exists to dereference.
            ASSERT_FALSE(chosen.has_value()) << c.name << ": chose " << *chosen;
            // substr(1) drops the "!" marker, and the rest must match the whole message, including
            // the order of joined reasons.
            EXPECT_EQ(chosen.error(), c.expected.substr(1)) << c.name;
        } else {
            ASSERT_TRUE(chosen.has_value()) << c.name << ": " << chosen.error();
            EXPECT_EQ(*chosen, c.expected) << c.name;
        }
    }
}

TEST(PlatformProbe, SystemEnvironmentFindsTheInstalledOffscreenPlugin) {
    // The test machine always has Qt's offscreen platform; the probe must see it where Qt keeps it.
    EXPECT_TRUE(system_platform_environment().plugin_installed("offscreen"));
    // The negative check keeps a probe that answers yes to every name from passing.
    EXPECT_FALSE(system_platform_environment().plugin_installed("no-such-platform"));
}

TEST(PlatformProbe, RefusedXConnectionIsReportedNotFatal) {
    // A display number no server listens on: xcb_connect fails and the probe says so.
    EXPECT_FALSE(system_platform_environment().x_server_accepts(":93117"));
}

}  // namespace
}  // namespace veltora::gui::qt
