/*
 * Loops over print prompt, read line, split into words, look up and run, holding one
 * CommandContext whose references let a changed directory or language reach the next command. A
 * handler answers with a Flow: Continue brings the next prompt, Quit ends the loop as success.
 * Unknown names and missing arguments are answered on `out` and keep the loop going, while an
 * error from a handler leaves the loop at once.
 */
#include "main/prompt.hpp"

#include <cerrno>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "encoding/unicode.hpp"
#include "main/input_line.hpp"
#include "main/prompt_commands.hpp"
#include "main/terminal_safe_buf.hpp"

namespace veltora::console {
namespace {

constexpr std::string_view kPrompt = "Veltora Legacy [read-only]> ";

LegacyResult<Flow> run_command(CommandContext& context, std::string_view name, CommandArgs args) {
    const PromptCommand* command = find_prompt_command(name);
    if (!command) {
        context.out << fmt::format("Comandă necunoscută '{}'. Tastați 'help' pentru ajutor.", name) << '\n';
        return Flow::Continue;
    }
    // Handlers whose table row has a usage text read args[0] without checking, so this test has to
    // come before the call.
    if (args.empty() && !command->usage.empty()) {
        context.out << "Utilizare: " << command->usage << '\n';
        return Flow::Continue;
    }
    return command->handler(context, args);
}

}  // namespace

LegacyResult<void> run_prompt(ConsoleState& state, std::istream& in, std::ostream& out, std::ostream& err) {
    CommandContext context{state, out, err};
    for (;;) {
        // Cleared so that a failed flush is not reported with a value left over from an earlier
        // command.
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
        // Only the name is lowered, to match the table: "LIST 0 20" runs "list" with {"0", "20"}.
        // The span points into `words`, which lives until the handler has returned.
        auto flow = run_command(context, name, CommandArgs(words).subspan(1));
        if (!flow) return std::unexpected(flow.error());
        if (*flow == Flow::Quit) return {};
    }
}

}  // namespace veltora::console
