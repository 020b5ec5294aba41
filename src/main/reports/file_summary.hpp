#pragma once
// File summary: which legacy registers the WOC directory holds and the state of the FIR template.
#include <ostream>

#include "encoding/legacy_error.hpp"
#include "main/launch_options.hpp"

namespace veltora::console {

LegacyResult<void> print_file_summary(std::ostream& out, const ConsoleState& state);

}  // namespace veltora::console
