/*
 * Makes the file stems in two passes, counting them in lower case first and then adding the record
 * index to those that clash.
 */
#include "export/batch_file_names.hpp"

#include <unordered_map>

#include <fmt/format.h>

#include "encoding/unicode.hpp"
#include "export/statement.hpp"

namespace veltora {

std::vector<std::string> batch_file_stems(std::span<const MemberRecord> members) {
    std::vector<std::string> stems;
    stems.reserve(members.size());
    std::unordered_map<std::string, std::size_t> uses;  // by the stem in lower case
    for (const MemberRecord& member : members) {
        stems.push_back(statement_file_stem(member));
        ++uses[unicode::to_lower(stems.back())];
    }
    // Needs the finished counts, so that the first of two clashing members is marked too: "12 Ana"
    // and "12 ANA" both count 2.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (uses[unicode::to_lower(stems[i])] > 1) stems[i] += fmt::format(" (index {})", members[i].record_index);
    }
    return stems;
}

}  // namespace veltora
