#pragma once
// The interactive console's commands: one table of names, aliases, usage, help line and handler,
// read both by the dispatcher and by the help listing, so the two cannot disagree.
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/legacy_error.hpp"
#include "main/launch_options.hpp"

namespace veltora::console {

enum class Flow { Continue, Quit };

// What a handler may touch: the console state and the two output streams.
struct CommandContext {
    ConsoleState& state;
    std::ostream& out;
    std::ostream& err;  // warnings about archive files a report had to leave out
};

// The words after the command name, as typed (not case-folded).
using CommandArgs = std::span<const std::string>;
using CommandHandler = LegacyResult<Flow> (*)(CommandContext& context, CommandArgs args);

struct PromptCommand {
    std::vector<std::string_view> names;  // lower case; the first is the command, the rest its aliases
    // "Utilizare: <usage>" is printed instead of running the handler when no argument is given;
    // empty for commands whose arguments are optional.
    std::string_view usage;
    std::string_view listed_as;    // left column of the help listing; empty: not listed
    std::string_view description;  // right column of the help listing
    CommandHandler handler;
};

// In the order of the help listing.
const std::vector<PromptCommand>& prompt_commands();

// The command one of whose names is `lower_case_name`; null when none.
const PromptCommand* find_prompt_command(std::string_view lower_case_name);

}  // namespace veltora::console
