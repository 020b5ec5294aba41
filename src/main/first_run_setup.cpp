/*
 * Asks for the WOC and FIR directories on the console and saves them as settings. Each answer goes
 * into the caller's config as soon as it is read, and the settings file is written once, after
 * both. The first error ends the setup and is handed to the caller.
 */
#include "main/first_run_setup.hpp"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/ostream.h>

#include "encoding/unicode.hpp"
#include "main/input_line.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

const std::string kRule(80, '=');

LegacyError stream_error(std::string text) {
    return LegacyError::io(std::make_error_code(std::io_errc::stream), std::move(text));
}

// Prints the prompt with the resolved default in brackets and reads one answer. The answer
// is trimmed; an empty answer, or none at all, keeps the default.
std::expected<std::filesystem::path, LegacyError> ask_directory(std::string_view label,
                                                                const std::filesystem::path& shown, std::istream& in,
                                                                std::ostream& out) {
    fmt::print(out, "  {} [{}]: ", label, platform::utf8_from_path(shown));
    // The prompt has no line end, so it is flushed to be visible before the wait for input; if
    // that fails, no answer is read.
    if (!out.flush()) return std::unexpected(stream_error("failed to flush standard output"));
    std::string line;
    if (auto read = read_input_line(in, line); !read) return std::unexpected(read.error());
    // As at the prompt: bytes that are not UTF-8 text are a failed read, not some other path.
    if (!unicode::is_valid_utf8(line)) {
        const auto fault = make_error_code(LegacyIoFault::InvalidUtf8Input);
        return std::unexpected(LegacyError::io(fault, fault.message()));
    }
    std::string answer = unicode::trim(line);
    // Blanks alone count as empty after trimming. The path returned is the resolved one shown in
    // the brackets, so accepting the default stores that path in config.
    if (answer.empty()) return shown;
    return platform::path_from_utf8(answer);
}

}  // namespace

std::expected<void, LegacyError> run_first_run_setup(ViewerConfig& config, const std::filesystem::path& config_path,
                                                     std::istream& in, std::ostream& out) {
    fmt::print(out, "\n{0}\n  Veltora Legacy Viewer - Configurare Căi Moștenite RazaDezi (config.ini)\n{0}\n", kRule);
    fmt::print(out, "  Fișierul [{}] nu a fost găsit sau conține căi invalide pe disc.\n",
               platform::utf8_from_path(config_path));
    fmt::print(out, "  Vă rugăm să specificați directoarele RazaDezi WOC (arhive binare) și FIR (șabloane).\n\n");

    auto woc = ask_directory("Cale director WOC (arhive binare .WOK)", resolve_woc_dir(config), in, out);
    if (!woc) return std::unexpected(woc.error());
    config.woc_dir = *woc;
    // Resolved only now, with the new WOC directory already in config. An error here leaves that
    // change in the caller's config, with nothing saved.
    auto fir = ask_directory("Cale director FIR (șabloane chitanțe)", resolve_fir_dir(config), in, out);
    if (!fir) return std::unexpected(fir.error());
    config.fir_dir = *fir;

    // A failed save is passed on with its own code and description, and the confirmation below is
    // not printed.
    if (auto saved = save_config(config, config_path); !saved)
        return std::unexpected(LegacyError::io(saved.error().code, saved.error().description));

    fmt::print(out, "\n  [✓] Configurația a fost salvată în: {}\n", platform::utf8_from_path(config_path));
    // Both directories are resolved again from the new settings, not repeated as typed.
    fmt::print(out, "      WOC : {}\n", platform::utf8_from_path(resolve_woc_dir(config)));
    fmt::print(out, "      FIR : {}\n", platform::utf8_from_path(resolve_fir_dir(config)));
    fmt::print(out, "{}\n\n", kRule);
    return {};
}

}  // namespace veltora::console
