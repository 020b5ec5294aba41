#pragma once
// --audit: the checks printed on the console, or written with --out as XLSX (one sheet per check)
// or, with --format csv, as one CSV per check in a folder. Returns the exit status: 0 every check
// in order, 2 differences found, 1 a check or the output could not be done.
#include <iosfwd>

#include "main/launch_options.hpp"

namespace veltora::console {

int run_audit_command(const ConsoleState& state, const LaunchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace veltora::console
