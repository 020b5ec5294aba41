#pragma once
// What the command line asked for, and the console's state for the whole run.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "config/viewer_config.hpp"
#include "localization/language.hpp"

namespace veltora::console {

struct LaunchOptions {
    bool gui = false;
    bool cli = false;
    bool interactive = false;
    std::optional<std::filesystem::path> config_path;
    std::optional<std::filesystem::path> woc_dir;
    std::optional<std::filesystem::path> fir_dir;
    std::optional<std::string> search;
    std::optional<std::uint64_t> member;
    bool accounts = false;
    std::optional<std::string> vouchers;
    std::optional<std::string> ledger;
    Language language = Language::Romanian;
    bool help = false;  // "-h"/"--help" met: print the help text and stop

    bool one_shot() const { return search || member || accounts || vouchers || ledger; }
};

// Runs the desktop viewer until its window closes, or says why it could not start. Passed in
// rather than called directly so the console builds and tests without a viewer linked in.
using ViewerRunner = std::function<std::expected<void, std::string>()>;

struct ConsoleState {
    ViewerConfig config;
    std::filesystem::path config_path;
    std::filesystem::path woc_dir;  // resolved once at start; "dir" replaces it
    Language language = Language::Romanian;
    LanguageResources strings;
    ViewerRunner run_viewer;  // the "gui" command; set by the entry
};

}  // namespace veltora::console
