#pragma once
// Fixed listings of the interactive console: the command help, the settings in use and the
// FIR receipt template with its preview.
#include <ostream>

#include "main/launch_options.hpp"

namespace veltora::console {

void print_help_listing(std::ostream& out);
void print_settings_listing(std::ostream& out, const ConsoleState& state);
void print_template_listing(std::ostream& out, const ConsoleState& state);

}  // namespace veltora::console
