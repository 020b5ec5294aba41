#include "main/prompt_commands.hpp"
#include "main/reports/listings.hpp"
#include "main/reports/table.hpp"

namespace veltora::console {

// Usage texts are padded to 25 characters so the colons line up.
void print_help_listing(std::ostream& out) {
    out << '\n' << "--- COMENZI DISPONIBILE ---" << '\n';
    for (const PromptCommand& command : prompt_commands()) {
        if (command.listed_as.empty()) continue;
        out << "  " << pad(command.listed_as, 25, Align::Left) << ": " << command.description << '\n';
    }
    out << '\n';
}

}  // namespace veltora::console
