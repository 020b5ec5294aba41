/*
 * Writes one warning line for each source a report skipped, in the order given; an empty list
 * writes nothing.
 */
#include "main/reports/skipped_warnings.hpp"
#include "platform/utf8_path.hpp"

#include <fmt/format.h>

namespace veltora::console {

void write_skipped_warnings(std::ostream& err, const std::vector<SkippedSource>& skipped) {
    for (const SkippedSource& source : skipped) {
        const std::string where =
            source.record_index
                ? fmt::format("{} (înregistrarea {})", platform::utf8_from_path(source.path), *source.record_index)
                : platform::utf8_from_path(source.path);
        err << fmt::format("Atenție: {} nu a putut fi citit: {}", where, source.error.message()) << '\n';
    }
}

}  // namespace veltora::console
