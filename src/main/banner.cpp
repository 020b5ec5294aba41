#include "main/banner.hpp"
#include "platform/utf8_path.hpp"

#include <ostream>
#include <string>

#include <fmt/ostream.h>

namespace veltora::console {

void print_banner(std::ostream& out, const ConsoleState& state) {
    const std::string rule(80, '=');
    fmt::print(out, "{}\n", rule);
    fmt::print(out, "  {} - Veltora Legacy Read-Only Viewer\n", state.strings.app.title);
    fmt::print(out, "  {}\n", state.strings.app.subtitle);
    fmt::print(out, "  [STATUT: EXCLUSIV READ-ONLY - NICIUN FIȘIER NU ESTE MODIFICAT]\n");
    fmt::print(out, "  Director WOC (Date)       : {}\n", platform::utf8_from_path(state.woc_dir));
    // FIR is resolved each time it is shown; only the WOC directory is kept in the state.
    fmt::print(out, "  Director FIR (Șabloane)   : {}\n", platform::utf8_from_path(resolve_fir_dir(state.config)));
    fmt::print(out, "{}\n", rule);
}

}  // namespace veltora::console
