/*
 * Holds the whole command-line help as one compile-time string and hands out a view of it. Nothing
 * is assembled or translated at run time, so the call cannot fail and costs nothing. The text is
 * written by hand and shares no table with the option parser, which compares its own literals. An
 * option added, renamed or given another default there has to be edited here as well.
 */
#include "main/help_text.hpp"

namespace veltora::console {

// The view points at a string literal, so it stays valid for the whole run and callers need not
// copy it. Adjacent literals join without a separator: the two audit entries are each split across
// two literals, and only the second half carries the newline, so each prints as a single line. A
// name that fills all 19 columns, such as "--statement <INDEX>", still needs one space after it,
// which starts its description a column later than the others.
std::string_view help_text() {
    // Option names are padded to 19 columns so the descriptions line up.
    return "Veltora Legacy Read-Only Viewer\n"
           "Utilizare: veltora-legacy-viewer [OPȚIUNI]\n"
           "\n"
           "Opțiuni:\n"
           "  --gui              Lansează interfața grafică nativă Qt (implicit când există un afișaj)\n"
           "  --cli              Forțează rularea în mod consolă / terminal\n"
           "  --config <CALE>    Specifică fișierul de configurare INI (implicit: config.ini)\n"
           "  --dir <CALE>       Specifică directorul WOC cu arhive moștenite (implicit: woc/2021/07)\n"
           "  --fir <CALE>       Specifică directorul FIR cu șabloane de chitanțe (implicit: FIR)\n"
           "  --search <TERMEN>  Caută membri după nume sau CNP\n"
           "  --member <INDEX>   Afișează fișa individuală completă a membrului specificat\n"
           "  --vouchers <ACT>   Caută chitanțe și acte după număr sau partener (ACTE.WOK)\n"
           "  --ledger <CONT>    Caută fișa de cont în arhivele istorice (ARHCONT.WOK)\n"
           "  --accounts         Afișează planul de conturi și balanța contabilă\n"
           "  -i, --interactive  Rulează în mod consolă interactivă\n"
           "  --ro               Interfață în limba română (implicit)\n"
           "  --en               Interfață în limba engleză\n"
           "  -h, --help         Afișează acest mesaj de ajutor\n"
           "  --statement <INDEX> Scrie extrasul fișei membrului cu indexul dat (ca la --member) în --out\n"
           "  --statement all    Scrie câte un extras pentru fiecare membru în dosarul dat de --out\n"
           "  --from <ZZ.LL.AAAA> Începutul perioadei extrasului (implicit: toată perioada)\n"
           "  --to <ZZ.LL.AAAA>  Sfârșitul perioadei extrasului\n"
           "  --out <CALE>       Fișierul extrasului (.pdf, .xlsx sau .csv) sau dosarul pentru „all”\n"
           "  --format <FORMAT>  Formatul extraselor pentru „all”: pdf (implicit), xlsx sau csv\n"
           "  --separator <;|,>  Separatorul câmpurilor CSV (implicit ;)\n"
           "  --force            Înlocuiește un fișier de ieșire existent\n"
           "  --verify <FIȘIER>  Verifică proveniența unui extras (PDF, XLSX sau .proveniență.txt) față de arhivă\n"
           "  --audit            Verifică dacă arhiva este întreagă și coerentă (ieșire 0 în regulă, 2 abateri, 1 "
           "eroare)\n"
           "  --audit --out <F>  Scrie auditul în F.pdf sau F.xlsx, sau cu --format csv câte un CSV pe verificare în "
           "dosarul F\n"
           "  --export-db <F>    Scrie toată arhiva într-o bază de date SQLite F (cu schemă, totaluri și proveniență)\n"
           "  --cnp <full|masked> CNP întreg sau mascat în fișierele scrise (implicit: mascat în tabele și audit)\n";
}

}  // namespace veltora::console
