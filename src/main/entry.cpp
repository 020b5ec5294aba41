#include "main/entry.hpp"

#include <ostream>

namespace veltora::console {

int run_entry(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream& err) {
    err << "Error: entry not built yet\n";
    return 1;
}

}  // namespace veltora::console
