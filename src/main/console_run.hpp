#pragma once
// The console after its banner: one one-shot report, or the summary, the first members and the prompt.
#include <iosfwd>

#include "main/launch_options.hpp"

namespace veltora::console {

// Returns the process exit status. Errors of reports are printed as "Error: " + diagnostic form.
int run_console(ConsoleState& state, const LaunchOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace veltora::console
