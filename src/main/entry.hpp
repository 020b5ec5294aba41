#pragma once
// The single entry of the executable: options, settings, mode decision, console or viewer.
#include <iosfwd>
#include <string>
#include <vector>

namespace veltora::console {

// Returns the process exit status.
int run_entry(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace veltora::console
