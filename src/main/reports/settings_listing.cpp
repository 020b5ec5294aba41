/*
 * Prints the settings file in use, the two directories and whether the configured paths exist. The
 * directories are resolved again from the configuration on each call, not taken from the WOC
 * directory held in the console state.
 */
#include <string>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "main/reports/listings.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {

// Shows the directories as resolved now, so the listing follows changes on disk.
void print_settings_listing(std::ostream& out, const ConsoleState& state) {
    out << '\n' << "--- CONFIGURAȚIE CURENTĂ (config.ini) ---" << '\n';
    out << fmt::format("  Fișier setări : {}", platform::utf8_from_path(state.config_path)) << '\n';
    out << fmt::format("  Director WOC  : {}", platform::utf8_from_path(resolve_woc_dir(state.config))) << '\n';
    out << fmt::format("  Director FIR  : {}", platform::utf8_from_path(resolve_fir_dir(state.config))) << '\n';
    // One verdict covers the configured paths together; it doesn't tell which one is missing.
    out << fmt::format("  Statut valid  : {}",
                       paths_valid(state.config) ? "✓ Toate căile există" : "✗ Una sau mai multe căi lipsesc")
        << '\n';
    out << std::string(40, '-') << '\n' << '\n';
}

}  // namespace veltora::console
