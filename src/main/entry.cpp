// Options, then settings and their command-line overrides, then either the desktop viewer or
// the console: first-run setup, language resources, banner, and the hand-over to the reports.
#include "main/entry.hpp"

#include <ostream>

#include <fmt/ostream.h>

#include "config/viewer_config.hpp"
#include "main/banner.hpp"
#include "main/console_run.hpp"
#include "main/first_run_setup.hpp"
#include "main/help_text.hpp"
#include "main/options.hpp"

namespace veltora::console {
namespace {

int fail(std::ostream& err, const LegacyError& error) {
    fmt::print(err, "Error: {}\n", error.diagnostic());
    return 1;
}

bool wants_viewer(const LaunchOptions& options) {
    return options.gui || !(options.cli || options.interactive || options.one_shot());
}

}  // namespace

int run_entry(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
              const ViewerRunner& run_viewer, const StatementPdfRenderer& render_pdf,
              const PdfDrawingHold& hold_pdf_drawing) {
    const LaunchOptions options = parse_options(args);
    if (options.help) {
        out << help_text();
        return 0;
    }

    // Overrides from the command line hold for this run only; they are never saved.
    const std::filesystem::path config_path = options.config_path.value_or(default_config_path());
    auto [config, needs_setup, settings_notice] = load_config(config_path);
    // The settings could not be written or were left alone; the run goes on with them in memory.
    if (settings_notice) fmt::print(err, "{}\n", *settings_notice);
    if (options.woc_dir) {
        config.woc_dir = *options.woc_dir;
        needs_setup = false;
    }
    if (options.fir_dir) config.fir_dir = *options.fir_dir;

    if (wants_viewer(options)) {
        fmt::print(out, "Pornire interfață nativă Veltora Legacy Viewer (Qt)...\n");
        out.flush();
        auto viewer = run_viewer(ViewerSession{config_path, options.woc_dir, options.fir_dir});
        if (viewer) return 0;
        // Not an error of the program: the console takes over with the same options.
        fmt::print(err, "Avertisment: Eroare la inițializarea GUI nativ ({}). Se comută automat pe modul CLI.\n",
                   viewer.error());
    }

    if (needs_setup && !options.one_shot()) {
        if (auto setup = run_first_run_setup(config, config_path, in, out); !setup) return fail(err, setup.error());
    }

    auto strings = load_language_resources(options.language);
    if (!strings) return fail(err, strings.error());

    ConsoleState state{
        .config = config,
        .config_path = config_path,
        .woc_dir = resolve_woc_dir(config),
        .language = options.language,
        .strings = std::move(*strings),
        .run_viewer = run_viewer,
        .render_pdf = render_pdf,
        .hold_pdf_drawing = hold_pdf_drawing,
    };
    print_banner(out, state);
    return run_console(state, options, in, out, err);
}

}  // namespace veltora::console
