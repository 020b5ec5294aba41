#pragma once
// The C.A.R. named on the command line's statements: institutie.ini beside the settings file in
// use, else the receipt template's name with no address or fiscal code.
#include "config/institution.hpp"
#include "main/launch_options.hpp"

namespace veltora::console {

Institution statement_institution(const ConsoleState& state);

}  // namespace veltora::console
