#pragma once
// The command line as LaunchOptions. Arguments arrive already split (program name first), so
// the platform's own splitting rule stays outside this parser.
#include <string>
#include <vector>

#include "main/launch_options.hpp"

namespace veltora::console {

// Never fails: unknown arguments are ignored, a value option without a value is ignored, and
// "-h"/"--help" stops the scan at once with `help` set.
LaunchOptions parse_options(const std::vector<std::string>& args);

}  // namespace veltora::console
