#pragma once
// How the output commands (statements, audit, database) end on a refusal or failure: the Romanian
// reason after "Eroare: " on standard error, status 1.
#include <ostream>
#include <string_view>

#include <fmt/ostream.h>

namespace veltora::console {

inline int fail(std::ostream& err, std::string_view message) {
    fmt::print(err, "Eroare: {}\n", message);
    return 1;
}

}  // namespace veltora::console
