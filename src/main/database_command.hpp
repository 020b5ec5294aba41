#pragma once
// --export-db FILE: the whole archive as one SQLite database (docs/database.md). Progress on
// standard error; SIGINT or SIGTERM stop it with nothing written. Returns the exit status: 0
// written, 1 not written, 130 / 143 stopped by the signal.
#include <iosfwd>

#include "main/launch_options.hpp"

namespace veltora::console {

int run_database_command(const ConsoleState& state, const LaunchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace veltora::console
