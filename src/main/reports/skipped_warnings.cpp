/*
 * Writes one warning line to the error stream for each source that a report skipped, and nothing
 * for an empty list.
 */
#include "main/reports/skipped_warnings.hpp"

#include <fmt/format.h>

namespace veltora::console {

void write_skipped_warnings(std::ostream& err, const std::vector<SkippedSource>& skipped) {
    for (const SkippedSource& source : skipped) {
        // Tests whether an index is present, not its value, so record 0 is named too.
        const std::string where = source.record_index
                                      ? fmt::format("{} (înregistrarea {})", source.path.string(), *source.record_index)
                                      : source.path.string();
        err << fmt::format("Atenție: {} nu a putut fi citit: {}", where, source.error.message()) << '\n';
    }
}

}  // namespace veltora::console
