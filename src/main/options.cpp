/*
 * Turns the argument list into a LaunchOptions value in two passes. The first pass looks only for
 * a request for English; the second walks left to right, comparing each argument with the known
 * names and storing switches and values as it meets them. Apart from member numbers and the
 * separator, values are stored without being checked, so bad formats or dates have to be caught by
 * whoever uses them.
 */
#include "main/options.hpp"
#include "platform/utf8_path.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace veltora::console {
namespace {

// A decimal unsigned 64-bit number: an optional "+", then digits only, nothing else.
std::optional<std::uint64_t> parse_member_index(std::string_view text) {
    // Only one plus is removed: "+42" gives 42, while "++42" fails the digit test below.
    if (text.starts_with('+')) text.remove_prefix(1);
    // The empty test is needed because all_of is true for an empty range, so a lone "+" would
    // otherwise pass.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 18446744073709551615 is the largest number accepted; one more makes from_chars report out of
    // range.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;  // overflow
    return value;
}

}  // namespace

LaunchOptions parse_options(const std::vector<std::string>& args) {
    LaunchOptions options;
    // "--lang=en" counts only here, and the program name is looked at too.
    if (std::ranges::any_of(args, [](const std::string& arg) { return arg == "--en" || arg == "--lang=en"; }))
        options.language = Language::English;

    // Starts at 1 to skip the program name. An empty list or a bare program name runs no iteration
    // and leaves the defaults.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value option takes the next argument whatever it looks like; as the last argument
        // it is ignored. Repeating one keeps the last value.
        const bool has_value = i + 1 < args.size();
        auto take_value = [&]() -> std::optional<std::string> {
            if (!has_value) return std::nullopt;
            // Advancing the loop's own index keeps the value from being read again as an option:
            // in "--search --gui" the search term is "--gui" and the viewer switch stays off.
            return args[++i];
        };

        if (arg == "--gui") {
            options.gui = true;
        } else if (arg == "--cli") {
            options.cli = true;
        } else if (arg == "--config") {
            if (auto value = take_value()) options.config_path = platform::path_from_utf8(*value);
        } else if (arg == "--dir") {
            if (auto value = take_value()) options.woc_dir = platform::path_from_utf8(*value);
        } else if (arg == "--fir") {
            if (auto value = take_value()) options.fir_dir = platform::path_from_utf8(*value);
        } else if (arg == "--search") {
            if (auto value = take_value()) options.search = *value;
        } else if (arg == "--member") {
            // A value that is not a number is consumed and leaves `member` as it was.
            if (auto value = take_value()) {
                if (auto index = parse_member_index(*value)) options.member = *index;
            }
        } else if (arg == "--accounts" || arg == "--conturi") {
            options.accounts = true;
        } else if (arg == "--vouchers" || arg == "--chitante") {
            if (auto value = take_value()) options.vouchers = *value;
        } else if (arg == "--ledger" || arg == "--fisa-cont") {
            if (auto value = take_value()) options.ledger = *value;
        } else if (arg == "-i" || arg == "--interactive") {
            // Interactive mode implies console mode, so "-i" alone sets both flags.
            options.cli = true;
            options.interactive = true;
        } else if (arg == "--ro") {
            // Overrides the first pass, so "--lang=en" loses to "--ro" in either order. Between
            // "--ro" and "--en", the later one met as an option wins.
            options.language = Language::Romanian;
        } else if (arg == "--en") {
            options.language = Language::English;
        } else if (arg == "--statement" || arg == "--extras") {
            if (auto value = take_value()) options.statement = *value;
        } else if (arg == "--from") {
            if (auto value = take_value()) options.period_from = *value;
        } else if (arg == "--to") {
            if (auto value = take_value()) options.period_to = *value;
        } else if (arg == "--out") {
            if (auto value = take_value()) options.out = platform::path_from_utf8(*value);
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--format") {
            if (auto value = take_value()) options.format = *value;
        } else if (arg == "--separator") {
            // One character only: ';' or ','; anything else is ignored.
            if (auto value = take_value(); value && (*value == ";" || *value == ","))
                options.csv_separator = (*value)[0];
        } else if (arg == "--verify") {
            if (auto value = take_value()) options.verify = platform::path_from_utf8(*value);
        } else if (arg == "--audit") {
            options.audit = true;
        } else if (arg == "--export-db") {
            if (auto value = take_value()) options.export_db = platform::path_from_utf8(*value);
        } else if (arg == "--cnp") {
            if (auto value = take_value()) options.cnp = *value;
        } else if (arg == "--help" || arg == "-h") {
            // Options before this one are kept and later ones are not read, except that the first
            // pass has already seen an English request anywhere in the list.
            options.help = true;
            return options;
        }
    }
    return options;
}

}  // namespace veltora::console
