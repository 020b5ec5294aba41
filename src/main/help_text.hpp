#pragma once
// The "--help" text: Romanian whatever language was asked for.
#include <string_view>

namespace veltora::console {

// Every line ends in a newline. The aliases --conturi, --chitante, --fisa-cont and --lang=en
// are accepted but deliberately not listed.
std::string_view help_text();

}  // namespace veltora::console
