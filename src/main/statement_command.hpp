#pragma once
// --statement and --verify: statements written to files, and a provenance checked against the
// archive as it is now. Each returns the process exit status (1 on any failure).
#include <iosfwd>

#include "main/launch_options.hpp"

namespace veltora::console {

int run_statement_command(const ConsoleState& state, const LaunchOptions& options, std::ostream& out,
                          std::ostream& err);

int run_verify_command(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace veltora::console
