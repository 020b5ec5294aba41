#pragma once
// The console's word on what a report had to leave out: one line per skipped file (or record)
// on standard error, so standard output stays the report alone.
#include <ostream>
#include <vector>

#include "parsers/skipped_source.hpp"

namespace veltora::console {

// "Atenție: {path} nu a putut fi citit: {operator message}" per entry; a skipped record names
// its index after the path.
void write_skipped_warnings(std::ostream& err, const std::vector<SkippedSource>& skipped);

}  // namespace veltora::console
