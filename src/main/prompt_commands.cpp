/*
 * Implements the interactive console's commands and the table that describes them. A typed name is
 * looked up in the table, and the entry found carries a handler that receives the console state,
 * the streams and the remaining words. Handlers mostly convert their words, call one report with
 * the current WOC directory and turn its result into a Flow. User mistakes are answered with a
 * message and Continue; an error result is kept for failures that end the prompt. Directory and
 * language commands change the shared state, which later commands then read.
 */
#include "main/prompt_commands.hpp"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "config/viewer_config.hpp"
#include "main/reports/account_sheet.hpp"
#include "main/reports/chart_of_accounts.hpp"
#include "main/reports/file_summary.hpp"
#include "main/reports/listings.hpp"
#include "main/reports/member_card.hpp"
#include "main/reports/member_list.hpp"
#include "main/reports/member_search.hpp"
#include "main/reports/receipt_search.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

// Page length for "list" when the limit is absent or unreadable.
constexpr std::uint64_t kDefaultListLimit = 15;

// Decimal unsigned 64-bit number: digits only, an optional leading '+'.
std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    // Only the first plus goes; from_chars accepts no sign for an unsigned type, so "-5" and "++5"
    // are both refused.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: for "12abc" from_chars succeeds with 12 but stops at
    // "a".
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Rebuilds a search term from its separate words, one space between them, so that the words
// "Popescu" and "Ion" are searched as "Popescu Ion" without quotes.
std::string join_words(CommandArgs words) {
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return joined;
}

// Adapts a report's result to the handler signature: success keeps the prompt running, and an
// error is passed up unchanged.
LegacyResult<Flow> continue_after(LegacyResult<void> result) {
    if (!result) return std::unexpected(result.error());
    return Flow::Continue;
}

enum class DirectoryTarget { Woc, Fir };

// "dir" / "fir-dir": the path as typed, first argument only. The new directory stays in effect
// even when config.ini cannot be written; the operator is told and the summary follows.
LegacyResult<Flow> change_directory(CommandContext& c, DirectoryTarget target, const std::string& typed) {
    // The path is tested before any state changes, so a mistyped directory leaves both the session
    // and the settings file as they were.
    const std::filesystem::path path = platform::path_from_utf8(typed);
    if (!path_exists(path)) {
        c.out << fmt::format("Directorul indicat nu există pe disc: {}", typed) << '\n';
        return Flow::Continue;
    }
    // The WOC directory is held twice: the copy in the config is what gets saved, and the one
    // directly in the state is what the reports here are given. Updating only one would make the
    // saved setting and the session disagree. The FIR directory lives in the config alone.
    if (target == DirectoryTarget::Woc) {
        c.state.config.woc_dir = path;
        c.state.woc_dir = path;
    } else {
        c.state.config.fir_dir = path;
    }
    if (auto saved = save_config(c.state.config, c.state.config_path); saved) {
        c.out << (target == DirectoryTarget::Woc ? "Director WOC actualizat și salvat în config.ini: "
                                                 : "Director FIR actualizat și salvat în config.ini: ")
              << typed << '\n';
    } else {
        c.out << fmt::format("Eroare la scriere config.ini: {}", saved.error().description) << '\n';
    }
    // Runs after a failed save too, since the state already holds the new directory.
    return continue_after(print_file_summary(c.out, c.state));
}

LegacyResult<Flow> list_members(CommandContext& c, CommandArgs args) {
    // Invalid numbers fall back to the defaults silently.
    const std::uint64_t offset = args.size() > 0 ? parse_unsigned(args[0]).value_or(0) : 0;
    // Each number falls back separately: "list 20" starts at offset 20 with 15 rows, and "list x
    // 5" starts at 0 with 5.
    const std::uint64_t limit =
        args.size() > 1 ? parse_unsigned(args[1]).value_or(kDefaultListLimit) : kDefaultListLimit;
    return continue_after(print_member_list(c.out, c.state.woc_dir, offset, limit));
}

LegacyResult<Flow> search_members(CommandContext& c, CommandArgs args) {
    return continue_after(print_member_search(c.out, c.state.woc_dir, join_words(args)));
}

LegacyResult<Flow> show_member(CommandContext& c, CommandArgs args) {
    // Reading args[0] without a size check relies on this command's non-empty usage text in the
    // table, which stops the dispatcher from calling the handler without arguments. The same holds
    // for the ledger and directory handlers; clearing their usage text would make these reads run
    // past the end.
    const auto index = parse_unsigned(args[0]);
    if (!index) {
        c.out << "Index invalid. Utilizare: member <număr>" << '\n';
        return Flow::Continue;
    }
    return continue_after(print_member_card(c.out, c.state.woc_dir, *index));
}

LegacyResult<Flow> search_vouchers(CommandContext& c, CommandArgs args) {
    return continue_after(print_receipt_search(c.out, c.state.woc_dir, join_words(args)));
}

// Words past the year are ignored.
LegacyResult<Flow> show_account_sheet(CommandContext& c, CommandArgs args) {
    // With no second word, or with the word for every year, the year stays empty and the whole
    // archive is searched.
    const std::optional<std::string> year = args.size() > 1 ? archive_year_argument(args[1]) : std::nullopt;
    return continue_after(print_account_sheet(c.out, c.err, c.state.woc_dir, args[0], year));
}

LegacyResult<Flow> show_accounts(CommandContext& c, CommandArgs) {
    return continue_after(print_chart_of_accounts(c.out, c.state.woc_dir));
}

LegacyResult<Flow> show_template(CommandContext& c, CommandArgs) {
    print_template_listing(c.out, c.state);
    return Flow::Continue;
}

LegacyResult<Flow> show_settings(CommandContext& c, CommandArgs) {
    print_settings_listing(c.out, c.state);
    return Flow::Continue;
}

LegacyResult<Flow> show_summary(CommandContext& c, CommandArgs) {
    return continue_after(print_file_summary(c.out, c.state));
}

LegacyResult<Flow> change_woc_directory(CommandContext& c, CommandArgs args) {
    return change_directory(c, DirectoryTarget::Woc, args[0]);
}

LegacyResult<Flow> change_fir_directory(CommandContext& c, CommandArgs args) {
    return change_directory(c, DirectoryTarget::Fir, args[0]);
}

// Without an argument nothing happens; any word but "en" means Romanian.
LegacyResult<Flow> switch_language(CommandContext& c, CommandArgs args) {
    if (args.empty()) return Flow::Continue;
    const Language language = args[0] == "en" ? Language::English : Language::Romanian;
    // Loaded into a local first, so a failure leaves the old strings and language in place
    // together. The error itself is returned and ends the prompt.
    auto strings = load_language_resources(language);
    if (!strings) return std::unexpected(strings.error());
    c.state.strings = std::move(*strings);
    c.state.language = language;
    c.out << fmt::format("Limba schimbată în: {}", language_name(language)) << '\n';
    return Flow::Continue;
}

LegacyResult<Flow> open_viewer(CommandContext& c, CommandArgs) {
    c.out << "Pornire interfață grafică nativă..." << '\n';
    // The viewer holds this thread until its window closes, so the message must be pushed out
    // first or it could appear only afterwards.
    c.out.flush();
    // A viewer that cannot open (no display, or no second window in this process) is not an error.
    // The window opens on the folders the prompt uses now ("dir" included), for this run only.
    if (c.state.run_viewer)
        (void)c.state.run_viewer(ViewerSession{c.state.config_path, c.state.woc_dir, c.state.config.fir_dir});
    return Flow::Continue;
}

LegacyResult<Flow> quit(CommandContext& c, CommandArgs) {
    c.out << "Ieșire din utilitarul de vizualizare." << '\n';
    return Flow::Quit;
}

LegacyResult<Flow> show_help(CommandContext& c, CommandArgs) {
    print_help_listing(c.out);
    return Flow::Continue;
}

}  // namespace

// The table is built on the first call and never changed after that, so references and pointers
// into it stay valid for the rest of the run. Handlers are plain function pointers, which is why
// all their state arrives through the context.
const std::vector<PromptCommand>& prompt_commands() {
    static const std::vector<PromptCommand> commands{
        {{"list"}, {}, "list [offset] [limit]", "Afișează pagina de membri (ex: 'list 0 20')", list_members},
        {{"search"}, "search <termen>", "search <nume/cnp>", "Caută membri după nume sau CNP", search_members},
        {{"member"}, "member <index>", "member <index>", "Afișează fișa individuală a membrului #index", show_member},
        {{"vouchers", "chitante"},
         "vouchers <numar_chitanta_sau_nume>",
         "vouchers <termen>",
         "Caută chitanțe și acte după număr sau nume",
         search_vouchers},
        {{"ledger", "fisa"},
         "ledger <simbol_cont> [an]",
         "ledger <cont> [an]",
         "Caută fișa de cont în arhive (ex: 'ledger 113.01.01')",
         show_account_sheet},
        {{"accounts", "conturi"}, {}, "accounts | conturi", "Listează planul de conturi și balanța", show_accounts},
        {{"fir"}, {}, "fir", "Afișează șabloanele de chitanțe din directorul FIR", show_template},
        {{"config", "settings"}, {}, "config | settings", "Afișează căile configurate din config.ini", show_settings},
        {{"summary"}, {}, "summary", "Afișează sumarul fișierelor din director", show_summary},
        {{"dir"},
         "dir <cale>",
         "dir <cale>",
         "Schimbă directorul WOC inspectat și salvează în config.ini",
         change_woc_directory},
        {{"fir-dir"},
         "fir-dir <cale>",
         "fir-dir <cale>",
         "Schimbă directorul FIR și salvează în config.ini",
         change_fir_directory},
        {{"lang"}, {}, "lang <ro|en>", "Schimbă limba interfeței", switch_language},
        {{"gui"}, {}, "gui", "Deschide interfața grafică nativă (Qt)", open_viewer},
        {{"quit", "q", "exit"}, {}, "quit", "Închide aplicația", quit},
        // The listing itself is not listed.
        {{"help", "?"}, {}, {}, {}, show_help},
    };
    return commands;
}

// Compares exactly, so the caller must fold the typed name to lower case first. Aliases lead to
// the same entry as the main name: "q" and "exit" both return the "quit" command. If a name were
// listed twice, the earlier entry would win.
const PromptCommand* find_prompt_command(std::string_view lower_case_name) {
    for (const PromptCommand& command : prompt_commands()) {
        for (std::string_view name : command.names) {
            if (name == lower_case_name) return &command;
        }
    }
    // Null means an unknown command; the caller has to test for it before using the handler.
    return nullptr;
}

}  // namespace veltora::console
