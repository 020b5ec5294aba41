#include "main/console_run.hpp"

#include <ostream>

namespace veltora::console {

// The console reports are not part of this build yet: say which one was asked for and fail.
int run_console(ConsoleState&, const LaunchOptions& options, std::istream&, std::ostream&, std::ostream& err) {
    const char* report = options.search     ? "căutare membri"
                         : options.member   ? "fișă membru"
                         : options.accounts ? "plan de conturi"
                         : options.vouchers ? "căutare chitanțe"
                         : options.ledger   ? "fișă de cont"
                                            : "consolă interactivă";
    err << "Error: raportul '" << report << "' nu este încă disponibil în această versiune\n";
    return 1;
}

}  // namespace veltora::console
