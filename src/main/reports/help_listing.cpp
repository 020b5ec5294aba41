#include <array>
#include <string_view>

#include "main/reports/listings.hpp"
#include "main/reports/table.hpp"

namespace veltora::console {
namespace {

struct HelpEntry {
    std::string_view usage;
    std::string_view description;
};

// Usage texts are padded to 25 characters so the colons line up.
constexpr std::array<HelpEntry, 14> kEntries{{
    {"list [offset] [limit]", "Afișează pagina de membri (ex: 'list 0 20')"},
    {"search <nume/cnp>", "Caută membri după nume sau CNP"},
    {"member <index>", "Afișează fișa individuală a membrului #index"},
    {"vouchers <termen>", "Caută chitanțe și acte după număr sau nume"},
    {"ledger <cont> [an]", "Caută fișa de cont în arhive (ex: 'ledger 113.01.01')"},
    {"accounts | conturi", "Listează planul de conturi și balanța"},
    {"fir", "Afișează șabloanele de chitanțe din directorul FIR"},
    {"config | settings", "Afișează căile configurate din config.ini"},
    {"summary", "Afișează sumarul fișierelor din director"},
    {"dir <cale>", "Schimbă directorul WOC inspectat și salvează în config.ini"},
    {"fir-dir <cale>", "Schimbă directorul FIR și salvează în config.ini"},
    {"lang <ro|en>", "Schimbă limba interfeței"},
    {"gui", "Deschide interfața grafică nativă (Qt)"},
    {"quit", "Închide aplicația"},
}};

}  // namespace

void print_help_listing(std::ostream& out) {
    out << '\n' << "--- COMENZI DISPONIBILE ---" << '\n';
    for (const HelpEntry& entry : kEntries) {
        out << "  " << pad(entry.usage, 25, Align::Left) << ": " << entry.description << '\n';
    }
    out << '\n';
}

}  // namespace veltora::console
