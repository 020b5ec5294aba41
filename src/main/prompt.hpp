#pragma once
// The interactive console: reads one command per line and runs the matching report or listing.
#include <iosfwd>

#include "encoding/legacy_error.hpp"
#include "main/launch_options.hpp"

namespace veltora::console {

// The one-line command reminder printed before the first prompt.
inline constexpr const char* kCommandReminder =
    "Comenzi disponibile: 'list [offset] [limit]', 'search <nume/cnp>', 'member <index>', "
    "'vouchers <nr/nume>', 'ledger <cont>', 'accounts', 'fir', 'config', 'dir <cale>', 'lang <ro|en>', "
    "'gui', 'help', 'quit'";

// Runs until "q"/"quit"/"exit" or end of input (success), or until an error that ends the program:
// a failing report, a failed read of `in` or flush of `out`, a line that is not UTF-8, or language
// resources that cannot be loaded. "gui" runs `state.run_viewer`. Warnings about archive files a
// report had to leave out go to `err`.
LegacyResult<void> run_prompt(ConsoleState& state, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace veltora::console
