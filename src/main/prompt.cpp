#include "main/prompt.hpp"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "main/input_line.hpp"
#include "main/reports/account_sheet.hpp"
#include "main/reports/chart_of_accounts.hpp"
#include "main/reports/file_summary.hpp"
#include "main/reports/listings.hpp"
#include "main/reports/member_card.hpp"
#include "main/reports/member_list.hpp"
#include "main/reports/member_search.hpp"
#include "main/reports/receipt_search.hpp"
#include "main/terminal_safe_buf.hpp"

namespace veltora::console {
namespace {

constexpr std::string_view kPrompt = "Veltora Legacy [read-only]> ";
constexpr std::uint64_t kDefaultListLimit = 15;

enum class Flow { Continue, Quit };
using Args = std::span<const std::string>;

// Decimal unsigned 64-bit number: digits only, an optional leading '+'.
std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string join_words(Args words) {
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

LegacyResult<Flow> continue_after(LegacyResult<void> result) {
    if (!result) return std::unexpected(result.error());
    return Flow::Continue;
}

enum class DirectoryTarget { Woc, Fir };

// "dir" / "fir-dir": the path as typed, first argument only. The new directory stays in effect
// even when config.ini cannot be written; the operator is told and the summary follows.
LegacyResult<Flow> change_directory(ConsoleState& state, DirectoryTarget target, const std::string& typed,
                                    std::ostream& out) {
    const std::filesystem::path path(typed);
    if (!path_exists(path)) {
        out << fmt::format("Directorul indicat nu există pe disc: {}", typed) << '\n';
        return Flow::Continue;
    }
    if (target == DirectoryTarget::Woc) {
        state.config.woc_dir = path;
        state.woc_dir = path;
    } else {
        state.config.fir_dir = path;
    }
    if (auto saved = save_config(state.config, state.config_path); saved) {
        out << (target == DirectoryTarget::Woc ? "Director WOC actualizat și salvat în config.ini: "
                                               : "Director FIR actualizat și salvat în config.ini: ")
            << typed << '\n';
    } else {
        out << fmt::format("Eroare la scriere config.ini: {}", saved.error().description) << '\n';
    }
    return continue_after(print_file_summary(out, state));
}

LegacyResult<Flow> switch_language(ConsoleState& state, Args args, std::ostream& out) {
    if (args.empty()) return Flow::Continue;
    const Language language = args[0] == "en" ? Language::English : Language::Romanian;
    auto strings = load_language_resources(language);
    if (!strings) return std::unexpected(strings.error());
    state.strings = std::move(*strings);
    state.language = language;
    out << fmt::format("Limba schimbată în: {}", language_name(language)) << '\n';
    return Flow::Continue;
}

LegacyResult<Flow> run_command(ConsoleState& state, std::string_view name, Args args, std::ostream& out,
                               std::ostream& err) {
    if (name == "q" || name == "quit" || name == "exit") {
        out << "Ieșire din utilitarul de vizualizare." << '\n';
        return Flow::Quit;
    }
    if (name == "gui") {
        out << "Pornire interfață grafică nativă..." << '\n';
        out.flush();
        // A viewer that cannot open (no display, or no second window in this process) is not an error.
        if (state.run_viewer) (void)state.run_viewer();
        return Flow::Continue;
    }
    if (name == "help" || name == "?") {
        print_help_listing(out);
        return Flow::Continue;
    }
    if (name == "summary") return continue_after(print_file_summary(out, state));
    if (name == "config" || name == "settings") {
        print_settings_listing(out, state);
        return Flow::Continue;
    }
    if (name == "fir") {
        print_template_listing(out, state);
        return Flow::Continue;
    }
    if (name == "list") {
        // Invalid numbers fall back to the defaults silently.
        const std::uint64_t offset = args.size() > 0 ? parse_unsigned(args[0]).value_or(0) : 0;
        const std::uint64_t limit =
            args.size() > 1 ? parse_unsigned(args[1]).value_or(kDefaultListLimit) : kDefaultListLimit;
        return continue_after(print_member_list(out, state.woc_dir, offset, limit));
    }
    if (name == "search") {
        if (args.empty()) {
            out << "Utilizare: search <termen>" << '\n';
            return Flow::Continue;
        }
        return continue_after(print_member_search(out, state.woc_dir, join_words(args)));
    }
    if (name == "vouchers" || name == "chitante") {
        if (args.empty()) {
            out << "Utilizare: vouchers <numar_chitanta_sau_nume>" << '\n';
            return Flow::Continue;
        }
        return continue_after(print_receipt_search(out, state.woc_dir, join_words(args)));
    }
    if (name == "ledger" || name == "fisa") {
        if (args.empty()) {
            out << "Utilizare: ledger <simbol_cont> [an]" << '\n';
            return Flow::Continue;
        }
        const std::optional<std::string> year = args.size() > 1 ? std::optional(args[1]) : std::nullopt;
        return continue_after(print_account_sheet(out, err, state.woc_dir, args[0], year));
    }
    if (name == "member") {
        if (args.empty()) {
            out << "Utilizare: member <index>" << '\n';
            return Flow::Continue;
        }
        const auto index = parse_unsigned(args[0]);
        if (!index) {
            out << "Index invalid. Utilizare: member <număr>" << '\n';
            return Flow::Continue;
        }
        return continue_after(print_member_card(out, state.woc_dir, *index));
    }
    if (name == "accounts" || name == "conturi") return continue_after(print_chart_of_accounts(out, state.woc_dir));
    if (name == "dir" || name == "fir-dir") {
        const bool woc = name == "dir";
        if (args.empty()) {
            out << (woc ? "Utilizare: dir <cale>" : "Utilizare: fir-dir <cale>") << '\n';
            return Flow::Continue;
        }
        return change_directory(state, woc ? DirectoryTarget::Woc : DirectoryTarget::Fir, args[0], out);
    }
    if (name == "lang") return switch_language(state, args, out);

    out << fmt::format("Comandă necunoscută '{}'. Tastați 'help' pentru ajutor.", name) << '\n';
    return Flow::Continue;
}

}  // namespace

LegacyResult<void> run_prompt(ConsoleState& state, std::istream& in, std::ostream& out, std::ostream& err) {
    for (;;) {
        errno = 0;
        out << kPrompt;
        out.flush();
        if (!out) return std::unexpected(output_error(out, errno));

        std::string line;
        auto read = read_input_line(in, line);
        if (!read) return std::unexpected(read.error());
        if (*read == LineRead::End) return {};
        if (!unicode::is_valid_utf8(line)) {
            const auto fault = make_error_code(LegacyIoFault::InvalidUtf8Input);
            return std::unexpected(LegacyError::io(fault, fault.message()));
        }

        const std::vector<std::string> words = unicode::split_white_space(line);
        if (words.empty()) continue;
        const std::string name = unicode::to_lower(words.front());
        auto flow = run_command(state, name, Args(words).subspan(1), out, err);
        if (!flow) return std::unexpected(flow.error());
        if (*flow == Flow::Quit) return {};
    }
}

}  // namespace veltora::console
