#pragma once
// The console banner: application title and subtitle from the language resources, the
// read-only notice and the directories in use.
#include <iosfwd>

#include "main/launch_options.hpp"

namespace veltora::console {

void print_banner(std::ostream& out, const ConsoleState& state);

}  // namespace veltora::console
