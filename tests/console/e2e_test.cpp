// End-to-end runs of the real binary in a temporary working directory holding a small archive:
// every one-shot option and every interactive command, with whole standard output, the first
// line of standard error and the exit status compared against the documented layouts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/console_archive.hpp"
#include "console/standard_reports.hpp"
#include "reliability/process_run.hpp"
#include "support/temp_folder.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;
namespace fx = veltora::fixtures;
using namespace console_test;

// Starts the real program in a throwaway archive, feeds it command lines or a typed session, and
// compares what comes back with expected text. Most tests are tables of cases handed to run_cases,
// which builds a new standard archive for each case, lets the case alter it, runs the program and
// checks output, first error line and status. Expected output is put together from shared pieces:
// the banner, the start of an interactive session, the prompt and the standard reports. The later
// tests generate a larger sample instead and compare the program's outputs with each other, or
// have the program verify its own files, because their exact text is not written down here.
struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when the process did not exit normally
};

// Runs `program` in `cwd` with `input` on standard input (standard streams go through files kept
// outside the working directory, so they never show up in the archive the program inspects).
// A run that does not end within a minute is killed and reported as a failure.
ProcessResult run_process(const fs::path& program, const fs::path& cwd, const std::vector<std::string>& args,
                          const std::string& input, const std::vector<std::string>& unset_env = {},
                          const std::vector<std::pair<std::string, std::string>>& set_env = {}) {
    // The program path comes first because argv[0] is also what gets started; callers pass the
    // remaining arguments alone.
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const reliability::RunResult run = reliability::run_process({.argv = argv,
                                                                 .cwd = cwd,
                                                                 .stdin_text = input,
                                                                 .set_env = set_env,
                                                                 .unset_env = unset_env,
                                                                 .timeout = std::chrono::minutes(1)});
    // Records a failure without leaving the function, so the partial output still reaches the
    // caller and its comparisons show how far the program got.
    if (run.timed_out) ADD_FAILURE() << "the program did not end within a minute";
    return ProcessResult{.out = run.out, .err = run.err, .status = run.exit_status};
}

// Text without a newline comes back whole, since find then returns npos and substr stops at the
// end; empty text stays empty. The newline itself is dropped, so expected error lines are written
// without one.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// The strings below are built at start-up in the order they stand here, so this one must stay
// above kBanner, and kBanner and kPrompt above kInteractiveStart. Moved below its user, a string
// would be read before it was constructed.
const std::string kRule(80, '=');

// The console banner for the archive's detected directories.
const std::string kBanner = kRule + "\n" +
                            "  Veltora - Sistem Financiar C.A.R. - Veltora Legacy Read-Only Viewer\n"
                            "  Gestiune Fond Social, Credite, Contabilitate și Raportare BNR\n"
                            "  [STATUT: EXCLUSIV READ-ONLY - NICIUN FIȘIER NU ESTE MODIFICAT]\n"
                            "  Director WOC (Date)       : woc/2021/07\n"
                            "  Director FIR (Șabloane)   : FIR\n" +
                            kRule + "\n";

// Has no newline at its end. Input comes from a file and is not echoed, so in the expected output
// the answer to a command follows the prompt on the same line.
const std::string kPrompt = "Veltora Legacy [read-only]> ";

// What the interactive console prints before its first command.
const std::string kInteractiveStart = kBanner + kFileSummary + kMemberListWhole +
                                      "\n"
                                      "Comenzi disponibile: 'list [offset] [limit]', 'search <nume/cnp>', "
                                      "'member <index>', 'vouchers <nr/nume>', 'ledger <cont>', 'accounts', 'fir', "
                                      "'config', 'dir <cale>', 'lang <ro|en>', 'gui', 'help', 'quit'\n" +
                                      kPrompt;

using Prepare = std::function<void(const fx::FixtureArchive&)>;

// The tables fill these fields by position, so their order is part of every case: a new field
// belongs at the end, or the values after it shift. Fields left out keep their defaults, which
// means no error line, status 0 and an unchanged archive. A case that needs `prepare` has to spell
// out the error line and the status before it, as "" and 0 when it expects success.
struct EndToEndCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string expected_out;
    std::string expected_err;  // first line of standard error; empty when nothing is printed there
    // 0 for a normal end; the cases here expect 1 when the program stops with an error.
    int status = 0;
    // Called after the standard archive is written and before the program starts. Left empty it
    // tests as false and is not called.
    Prepare prepare = {};  // changes to the standard archive
};

// `name` is looked up in the archive's WOC folder, so this does not reach the FIR templates.
// Removing a name that is not there is no error for fs::remove: a misspelt name shows up only as
// output that still reports the file.
void remove_file(const fx::FixtureArchive& archive, const char* name) {
    fs::remove(archive.root() / kWocRelative / name);
}

// Writes `size` zero bytes under the name of a register. The cases pass one byte more than whole
// records, for example 4097 = 2 * 2048 + 1, so the size check has to fail whatever the content is.
void write_odd_file(const fx::FixtureArchive& archive, const char* name, std::size_t size) {
    fx::write_bytes(archive.root() / kWocRelative / name, std::vector<std::byte>(size));
}

// Runs the cases one after another without letting them influence each other: the archive is
// rebuilt each time, so a file removed by one case or a config.ini saved by a `dir` command is
// gone for the next. The checks are non-fatal, so one wrong case does not hide the results of
// those after it.
void run_cases(const std::vector<EndToEndCase>& cases) {
    for (const EndToEndCase& c : cases) {
        // Adds the case name to failures raised further down in this iteration; otherwise they
        // would all point at the same few lines.
        SCOPED_TRACE(c.name);
        fx::FixtureArchive archive;
        write_standard_archive(archive);
        // Has to come after the standard archive is written, since the changes remove or replace
        // files of that archive.
        if (c.prepare) c.prepare(archive);
        // One-shot cases pass an empty input, so a program that wrongly went on to read commands
        // would meet the end of input at once instead of waiting.
        const ProcessResult result = run_process(VELTORA_BINARY, archive.root(), c.args, c.input);
        EXPECT_EQ(result.out, c.expected_out);
        // The first line is compared and the whole error text is printed on a mismatch, so further
        // lines there do not fail a case but can still be read.
        EXPECT_EQ(first_line(result.err), c.expected_err) << result.err;
        EXPECT_EQ(result.status, c.status);
    }
}

// The banner precedes each report and is printed even when the request then fails. Member indexes
// start at 0, so with four members 3 is the last valid one and 4 gives the out-of-bounds error.
// Where several one-shot options are given, one report appears and the others leave no trace: with
// --accounts, --member and --search it is the search, and with --accounts and --member it is the
// member card, although --accounts comes first on the command line both times.
TEST(EndToEndTest, OneShotReports) {
    // clang-format off
    run_cases({
        {"search", {"--search", "pop"}, "", kBanner + kMemberSearchPop},
        {"search for spaces only lists every member", {"--search", "   "}, "", kBanner + kMemberSearchEveryMember},
        {"search without match", {"--search", "zzz"}, "", kBanner + kMemberSearchNothing},
        {"member card", {"--member", "0"}, "", kBanner + kMemberCard0},
        {"member card with empty CNP", {"--member", "3"}, "", kBanner + kMemberCard3},
        {"member index equal to the member count", {"--member", "4"}, "", kBanner,
         "Error: IndexOutOfBounds { requested: 4, total: 4 }", 1},
        {"accounts", {"--accounts"}, "", kBanner + kChartOfAccounts},
        {"conturi", {"--conturi"}, "", kBanner + kChartOfAccounts},
        {"vouchers by card number", {"--vouchers", "77"}, "", kBanner + kReceiptSearchCard77},
        {"chitante by receipt number part", {"--chitante", "1471"}, "", kBanner + kReceiptSearch1471},
        {"ledger without a year", {"--ledger", "5311"}, "", kBanner + kLedger5311EveryArchive},
        {"fisa-cont", {"--fisa-cont", "5311"}, "", kBanner + kLedger5311EveryArchive},
        {"the first one-shot option wins", {"--accounts", "--member", "0", "--search", "pop"}, "",
         kBanner + kMemberSearchPop},
        {"member after accounts", {"--accounts", "--member", "1"}, "", kBanner + kMemberCard1},
    });
    // clang-format on
}

TEST(EndToEndTest, OneShotReportsOnMissingAndMisSizedFiles) {
    // clang-format off
    run_cases({
        {"search without BAZA.WOK", {"--search", "pop"}, "", kBanner,
         "Error: FileNotFound(\"woc/2021/07/BAZA.WOK\")", 1,
         [](const auto& archive) { remove_file(archive, "BAZA.WOK"); }},
        {"member card with a mis-sized BAZA.WOK", {"--member", "0"}, "", kBanner,
         "Error: InvalidFileSize { file: \"woc/2021/07/BAZA.WOK\", size: 4097, expected_record_size: 2048 }", 1,
         [](const auto& archive) { write_odd_file(archive, "BAZA.WOK", 4097); }},
        {"member card without IMPRUMUT.WOK", {"--member", "0"}, "", kBanner + kMemberCard0WithoutContract, "", 0,
         [](const auto& archive) { remove_file(archive, "IMPRUMUT.WOK"); }},
        {"member card with a mis-sized IMPRUMUT.WOK", {"--member", "0"}, "", kBanner + kMemberCard0MemberLines,
         "Error: InvalidFileSize { file: \"woc/2021/07/IMPRUMUT.WOK\", size: 3073, expected_record_size: 3072 }", 1,
         [](const auto& archive) { write_odd_file(archive, "IMPRUMUT.WOK", 3073); }},
        {"accounts without CONTURI.WOK", {"--accounts"}, "", kBanner,
         "Error: FileNotFound(\"woc/2021/07/CONTURI.WOK\")", 1,
         [](const auto& archive) { remove_file(archive, "CONTURI.WOK"); }},
        {"vouchers without ACTE.WOK", {"--vouchers", "77"}, "",
         kBanner + "Fișierul ACTE.WOK nu a fost găsit în directorul curent.\n", "", 0,
         [](const auto& archive) { remove_file(archive, "ACTE.WOK"); }},
        {"vouchers with a mis-sized ACTE.WOK", {"--vouchers", "77"}, "", kBanner,
         "Error: InvalidFileSize { file: \"woc/2021/07/ACTE.WOK\", size: 158, expected_record_size: 157 }", 1,
         [](const auto& archive) { write_odd_file(archive, "ACTE.WOK", 158); }},
    });
    // clang-format on
}

// End of input closes the session with status 0 and without the farewell line that quit, q and
// exit print. Nothing after quit is read: the `help` behind it leaves no output. Each blank line
// just brings another prompt, so two of them add two. Missing registers are listed as such, but a
// missing BAZA.WOK ends the program after the summary, where the member list would follow. A
// register of the wrong size cuts the summary off at its own line, so the expected text there has
// neither that line nor the closing rule.
TEST(EndToEndTest, InteractiveStartAndEnd) {
    // clang-format off
    run_cases({
        {"--cli, end of input right after the prompt", {"--cli"}, "", kInteractiveStart},
        {"-i", {"-i"}, "", kInteractiveStart},
        {"--interactive, quit", {"--interactive"}, "quit\nhelp\n",
         kInteractiveStart + "Ieșire din utilitarul de vizualizare.\n"},
        {"q", {"-i"}, "q\n", kInteractiveStart + "Ieșire din utilitarul de vizualizare.\n"},
        {"exit", {"-i"}, "EXIT\n", kInteractiveStart + "Ieșire din utilitarul de vizualizare.\n"},
        {"blank lines", {"-i"}, "   \n\n", kInteractiveStart + kPrompt + kPrompt},
        {"line that is not UTF-8", {"-i"}, "list\xff\nhelp\n", kInteractiveStart,
         "Error: Io(Custom { kind: InvalidData, message: \"stream did not contain valid UTF-8\" })", 1},
        {"summary with missing registers", {"-i"}, "", kBanner + "\n"
                                                                 "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                                 "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                                                                 "  [-] IMPRUMUT.WOK  : Lipsă\n"
                                                                 "  [-] CONTURI.WOK   : Lipsă\n"
                                                                 "  [-] GIRANT.WOK    : Lipsă\n"
                                                                 "  [-] FIR/chitanta  : Lipsă chitanta.xml în FIR\n"
                                                                 "-------------------------------\n"
                                                                 "\n" +
                                                                 kMemberListWhole +
                                                                 "\n"
                                                                 "Comenzi disponibile: 'list [offset] [limit]', 'search <nume/cnp>', 'member <index>', 'vouchers <nr/nume>', 'ledger <cont>', 'accounts', 'fir', 'config', 'dir <cale>', 'lang <ro|en>', 'gui', 'help', 'quit'\n"
                                                                 "Veltora Legacy [read-only]> ", "", 0,
         [](const auto& archive) {
             // BAZA.WOK stays, because the start also lists the members and would end with an
             // error without it.
             for (const char* name : {"IMPRUMUT.WOK", "CONTURI.WOK", "GIRANT.WOK"}) remove_file(archive, name);
             // The template lies in the FIR folder, so it is removed directly and not through
             // remove_file, which works in the WOC folder.
             fs::remove(archive.root() / kFirRelative / "chitanta.xml");
         }},
        {"start without BAZA.WOK", {"-i"}, "", kBanner + "\n"
                                                         "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                         "  [-] BAZA.WOK      : Lipsă în woc/2021/07\n"
                                                         "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                                                         "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
                                                         "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
                                                         "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                                                         "-------------------------------\n"
                                                         "\n",
         "Error: FileNotFound(\"woc/2021/07/BAZA.WOK\")", 1,
         [](const auto& archive) { remove_file(archive, "BAZA.WOK"); }},
        {"start with a mis-sized GIRANT.WOK", {"-i"}, "", kBanner + "\n"
                                                                    "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                                    "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                                                                    "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                                                                    "  [✓] CONTURI.WOK   : 2 conturi contabile\n",
         "Error: InvalidFileSize { file: \"woc/2021/07/GIRANT.WOK\", size: 325, expected_record_size: 324 }", 1,
         [](const auto& archive) { write_odd_file(archive, "GIRANT.WOK", 325); }},
    });
    // clang-format on
}

// Each case is one session, and each answered command is followed by a fresh prompt, so the
// expected text ends in kPrompt unless an error ended the program. Command words are accepted in
// any case tried: LIST works, and Raport is reported back as 'raport'. A number that cannot be
// read falls back to its default: "list x" shows the whole list and "list 1 y" starts at offset 1,
// printed as rows 2-4. Runs of spaces in a search term shrink to one. "member -1" gives a message,
// whereas "member 4" ends the session with status 1.
TEST(EndToEndTest, InteractiveCommands) {
    // clang-format off
    run_cases({
        {"list with offset and limit", {"-i"}, "LIST 1 2\n", kInteractiveStart + kMemberListFromOneTwoRows + kPrompt},
        {"list with invalid numbers", {"-i"}, "list x\nlist 1 y\n",
         kInteractiveStart + kMemberListWhole + kPrompt + "\n"
                                                     "=== LISTĂ MEMBRI C.A.R. (Afișați 2-4 din 4) ===\n"
                                                     "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                                                     "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                                                     "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                                                     "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                                                     "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
                                                     "\n" + kPrompt},
        {"list past the end", {"-i"}, "list 100\n", kInteractiveStart + kMemberListPastTheEnd + kPrompt},
        {"search", {"-i"}, "search\nsearch popescu    ion\n",
         kInteractiveStart + "Utilizare: search <termen>\n" + kPrompt + "\n"
                                                                        "=== REZULTATE CĂUTARE PENTRU 'popescu ion' (Găsiți: 1) ===\n"
                                                                        "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
                                                                        "-------+---------------------------+---------------+--------------+--------------+----------------\n"
                                                                        "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
                                                                        "\n" + kPrompt},
        {"vouchers", {"-i"}, "vouchers\nchitante\nvouchers 77\n",
         kInteractiveStart + "Utilizare: vouchers <numar_chitanta_sau_nume>\n" + kPrompt +
             "Utilizare: vouchers <numar_chitanta_sau_nume>\n" + kPrompt + kReceiptSearchCard77 + kPrompt},
        {"ledger", {"-i"}, "ledger\nfisa\nledger 5311\nfisa 5311 2020\n",
         kInteractiveStart + "Utilizare: ledger <simbol_cont> [an]\n" + kPrompt +
             "Utilizare: ledger <simbol_cont> [an]\n" + kPrompt + kLedger5311EveryArchive + kPrompt + kLedger5311In2020 +
             kPrompt},
        {"member", {"-i"}, "member\nmember -1\nmember 1\n",
         kInteractiveStart + "Utilizare: member <index>\n" + kPrompt + "Index invalid. Utilizare: member <număr>\n" +
             kPrompt + kMemberCard1 + kPrompt},
        {"member past the end", {"-i"}, "member 4\nhelp\n", kInteractiveStart,
         "Error: IndexOutOfBounds { requested: 4, total: 4 }", 1},
        {"accounts", {"-i"}, "accounts\nconturi\n", kInteractiveStart + kChartOfAccounts + kPrompt + kChartOfAccounts + kPrompt},
        {"summary", {"-i"}, "summary\n", kInteractiveStart + kFileSummary + kPrompt},
        {"help", {"-i"}, "help\n?\n", kInteractiveStart + "\n"
                                                          "--- COMENZI DISPONIBILE ---\n"
                                                          "  list [offset] [limit]    : Afișează pagina de membri (ex: 'list 0 20')\n"
                                                          "  search <nume/cnp>        : Caută membri după nume sau CNP\n"
                                                          "  member <index>           : Afișează fișa individuală a membrului #index\n"
                                                          "  vouchers <termen>        : Caută chitanțe și acte după număr sau nume\n"
                                                          "  ledger <cont> [an]       : Caută fișa de cont în arhive (ex: 'ledger 113.01.01')\n"
                                                          "  accounts | conturi       : Listează planul de conturi și balanța\n"
                                                          "  fir                      : Afișează șabloanele de chitanțe din directorul FIR\n"
                                                          "  config | settings        : Afișează căile configurate din config.ini\n"
                                                          "  summary                  : Afișează sumarul fișierelor din director\n"
                                                          "  dir <cale>               : Schimbă directorul WOC inspectat și salvează în config.ini\n"
                                                          "  fir-dir <cale>           : Schimbă directorul FIR și salvează în config.ini\n"
                                                          "  lang <ro|en>             : Schimbă limba interfeței\n"
                                                          "  gui                      : Deschide interfața grafică nativă (Qt)\n"
                                                          "  quit                     : Închide aplicația\n"
                                                          "\n" + kPrompt + "\n"
                                                                             "--- COMENZI DISPONIBILE ---\n"
                                                                             "  list [offset] [limit]    : Afișează pagina de membri (ex: 'list 0 20')\n"
                                                                             "  search <nume/cnp>        : Caută membri după nume sau CNP\n"
                                                                             "  member <index>           : Afișează fișa individuală a membrului #index\n"
                                                                             "  vouchers <termen>        : Caută chitanțe și acte după număr sau nume\n"
                                                                             "  ledger <cont> [an]       : Caută fișa de cont în arhive (ex: 'ledger 113.01.01')\n"
                                                                             "  accounts | conturi       : Listează planul de conturi și balanța\n"
                                                                             "  fir                      : Afișează șabloanele de chitanțe din directorul FIR\n"
                                                                             "  config | settings        : Afișează căile configurate din config.ini\n"
                                                                             "  summary                  : Afișează sumarul fișierelor din director\n"
                                                                             "  dir <cale>               : Schimbă directorul WOC inspectat și salvează în config.ini\n"
                                                                             "  fir-dir <cale>           : Schimbă directorul FIR și salvează în config.ini\n"
                                                                             "  lang <ro|en>             : Schimbă limba interfeței\n"
                                                                             "  gui                      : Deschide interfața grafică nativă (Qt)\n"
                                                                             "  quit                     : Închide aplicația\n"
                                                                             "\n" + kPrompt},
        {"config", {"-i"}, "config\nsettings\n",
         kInteractiveStart + "\n"
                             "--- CONFIGURAȚIE CURENTĂ (config.ini) ---\n"
                             "  Fișier setări : config.ini\n"
                             "  Director WOC  : woc/2021/07\n"
                             "  Director FIR  : FIR\n"
                             "  Statut valid  : ✓ Toate căile există\n"
                             "----------------------------------------\n"
                             "\n" + kPrompt + "\n"
                                                    "--- CONFIGURAȚIE CURENTĂ (config.ini) ---\n"
                                                    "  Fișier setări : config.ini\n"
                                                    "  Director WOC  : woc/2021/07\n"
                                                    "  Director FIR  : FIR\n"
                                                    "  Statut valid  : ✓ Toate căile există\n"
                                                    "----------------------------------------\n"
                                                    "\n" + kPrompt},
        {"fir", {"-i"}, "fir\n", kInteractiveStart + "\n"
                                                     "=== ȘABLON CHITANȚĂ XML (FIR/chitanta.xml) ===\n"
                                                     "Denumire șablon : Factura normala / Chitanta C.A.R.\n"
                                                     "Număr câmpuri   : 2\n"
                                                     "Câmp                 | Poz X  | Poz Y  | Lungime  | Font            \n"
                                                     "---------------------+--------+--------+----------+-----------------\n"
                                                     "NrChitanta           | 120    | 40     | 10       | Courier New     \n"
                                                     "NumeMembru           | 20     | 80     | 25       | MS Sans Serif   \n"
                                                     "\n"
                                                     "--- PREVIZUALIZARE MODEL CHITANȚĂ ---\n"
                                                     "================================================================================\n"
                                                     "C.A.R. RAZADEZI - CHITANȚĂ DE ÎNCASARE LA CASIERIE\n"
                                                     "[✓ Șablon activ: FIR/chitanta.xml]\n"
                                                     "================================================================================\n"
                                                     "Chitanța Seria CAR Nr.: 1471031\n"
                                                     "Data emiterii         : 06.07.2021\n"
                                                     "Casierie / Punct Lucru: Casieria Centrală Zăvoi Nou\n"
                                                     "Ștampilă Operator     : [dmr]\n"
                                                     "\n"
                                                     "Membru Depunător      : RADU MIHAI-OCTAVIAN\n"
                                                     "Număr Fișă Membru     : #4325\n"
                                                     "Cod Numeric Personal  : 1931224064418\n"
                                                     "\n"
                                                     "SUMĂ TOTALĂ ÎNCASATĂ  : 350.00 RON\n"
                                                     "\n"
                                                     "Defalcare Reprezentând:\n"
                                                     "  1. Cotizație / Depunere Fond Social : 50.00 RON\n"
                                                     "  2. Rambursare Rată Principal Credit  : 270.00 RON\n"
                                                     "  3. Dobândă Aferentă Credit           : 30.00 RON\n"
                                                     "\n"
                                                     "Semnătură Casier,                                      Semnătură Depunător,\n"
                                                     "[dmr]                                            [RADU MIHAI-OCTAVIAN]\n"
                                                     "================================================================================\n"
                                                     "\n" + kPrompt},
        {"fir without template", {"-i"}, "fir\n",
         kBanner + "\n"
                   "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                   "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                   "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                   "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
                   "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
                   "  [-] FIR/chitanta  : Lipsă chitanta.xml în FIR\n"
                   "-------------------------------\n"
                   "\n" +
                   kMemberListWhole +
                   "\n"
                   "Comenzi disponibile: 'list [offset] [limit]', 'search <nume/cnp>', 'member <index>', 'vouchers <nr/nume>', 'ledger <cont>', 'accounts', 'fir', 'config', 'dir <cale>', 'lang <ro|en>', 'gui', 'help', 'quit'\n"
                   "Veltora Legacy [read-only]> " + "Nu s-a găsit șablonul 'chitanta.xml' în directorul FIR: FIR\n" + kPrompt, "", 0,
         [](const auto& archive) { fs::remove(archive.root() / kFirRelative / "chitanta.xml"); }},
        {"lang", {"-i"}, "lang\nlang en\nlang EN\n",
         kInteractiveStart + kPrompt + "Limba schimbată în: English\n" + kPrompt + "Limba schimbată în: Romanian\n" +
             kPrompt},
        {"unknown command", {"-i"}, "Raport 1\n",
         kInteractiveStart + "Comandă necunoscută 'raport'. Tastați 'help' pentru ajutor.\n" + kPrompt},
        {"dir and fir-dir without a path", {"-i"}, "dir\nfir-dir\n",
         kInteractiveStart + "Utilizare: dir <cale>\n" + kPrompt + "Utilizare: fir-dir <cale>\n" + kPrompt},
        {"dir to a missing path", {"-i"}, "dir nowhere\nfir-dir nowhere\n",
         kInteractiveStart + "Directorul indicat nu există pe disc: nowhere\n" + kPrompt +
             "Directorul indicat nu există pe disc: nowhere\n" + kPrompt},
        {"dir to another directory", {"-i"}, "dir woc/2020/12\nlist\n",
         kInteractiveStart + "Director WOC actualizat și salvat în config.ini: woc/2020/12\n" +
             "\n"
             "--- SUMAR FIȘIERE MOȘTENITE ---\n"
             "  [-] BAZA.WOK      : Lipsă în woc/2020/12\n"
             "  [-] IMPRUMUT.WOK  : Lipsă\n"
             "  [-] CONTURI.WOK   : Lipsă\n"
             "  [-] GIRANT.WOK    : Lipsă\n"
             "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
             "-------------------------------\n"
             "\n" + kPrompt, "Error: FileNotFound(\"woc/2020/12/BAZA.WOK\")", 1},
        {"fir-dir to another directory", {"-i"}, "fir-dir woc\n",
         kInteractiveStart + "Director FIR actualizat și salvat în config.ini: woc\n" + "\n"
                                                                                        "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                                                        "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                                                                                        "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                                                                                        "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
                                                                                        "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
                                                                                        "  [-] FIR/chitanta  : Lipsă chitanta.xml în woc\n"
                                                                                        "-------------------------------\n"
                                                                                        "\n" + kPrompt},
    });
    // clang-format on
}

// The standard run leaves the settings to their defaults, so the file is expected as config.ini in
// the working directory, which here is the archive's root.
TEST(EndToEndTest, DirRewritesTheSettingsFile) {
    fx::FixtureArchive archive;
    write_standard_archive(archive);
    // The path is relative, and it is expected in the file just as it was typed.
    const ProcessResult result = run_process(VELTORA_BINARY, archive.root(), {"-i"}, "dir woc/2020/12\nquit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // Two characters of comment prefix and 78 signs make this rule 80 characters wide, as wide as
    // kRule on the console.
    const std::string rule = "; " + std::string(78, '=') + "\n";
    // Compares the complete file, comments and blank lines included, so a change to the layout the
    // program writes has to be made here too. Only woc_dir carries the new value; fir_dir keeps
    // the directory detected at the start. The file is read after the process has ended.
    EXPECT_EQ(reliability::read_text(archive.root() / "config.ini"),
              rule + "; Veltora - Veltora Legacy Viewer Configuration\n" +
                  "; Utilitar independent de inspecție read-only pentru arhivele RazaDezi C.A.R.\n" + rule + "\n" +
                  "[Paths]\n" + "; Directorul către baza de date curentă sau arhiva lunară WOC (.WOK, .WDX)\n" +
                  "woc_dir = woc/2020/12\n\n" +
                  "; Directorul de sistem FIR conținând șabloane de chitanțe și tabele de configurare\n" +
                  "fir_dir = FIR\n\n" + "[Settings]\n" +
                  "; Regim de funcționare strict read-only (protecție împotriva modificărilor)\n" +
                  "read_only = true\n");
}

TEST(EndToEndTest, FailedSettingsSaveKeepsTheNewDirectory) {
    fx::FixtureArchive archive;
    write_standard_archive(archive);
    // A settings path inside a folder that does not exist cannot be written.
    const ProcessResult result =
        run_process(VELTORA_BINARY, archive.root(), {"-i", "--config", "missing/config.ini", "--dir", "woc/2021/07"},
                    "dir woc/2020/12\nsummary\n");
    // A failed save is reported but does not end the session or change the exit status.
    EXPECT_EQ(result.status, 0) << result.err;
    // The reason that follows this prefix is not part of the expected text, so the test does not
    // depend on its wording.
    const std::string expected_start = kInteractiveStart + "Eroare la scriere config.ini: ";
    // Fatal, because the next step searches from the end of this prefix and would cut the output
    // at the wrong place if the prefix were not there.
    ASSERT_EQ(result.out.substr(0, expected_start.size()), expected_start);
    // Skips the rest of the error line: the search starts just behind the prefix, finds the
    // newline that ends the message, and the text is taken from the character after it.
    const std::string after_error = result.out.substr(result.out.find('\n', expected_start.size()) + 1);
    // The summary appears twice, once from `dir` itself after the failed save and once from the
    // `summary` command. Both name woc/2020/12, which shows that the new directory stays in force
    // for the session although it could not be stored.
    EXPECT_EQ(after_error, std::string("\n"
                                       "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                       "  [-] BAZA.WOK      : Lipsă în woc/2020/12\n"
                                       "  [-] IMPRUMUT.WOK  : Lipsă\n"
                                       "  [-] CONTURI.WOK   : Lipsă\n"
                                       "  [-] GIRANT.WOK    : Lipsă\n"
                                       "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                                       "-------------------------------\n"
                                       "\n") +
                               kPrompt +
                               "\n"
                               "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                               "  [-] BAZA.WOK      : Lipsă în woc/2020/12\n"
                               "  [-] IMPRUMUT.WOK  : Lipsă\n"
                               "  [-] CONTURI.WOK   : Lipsă\n"
                               "  [-] GIRANT.WOK    : Lipsă\n"
                               "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                               "-------------------------------\n"
                               "\n" +
                               kPrompt);
    // The program must not create the folder to make its settings path usable.
    EXPECT_FALSE(fs::exists(archive.root() / "missing"));
}

TEST(EndToEndTest, GuiCommandReturnsToThePromptWhenNoWindowCanOpen) {
    fx::FixtureArchive archive;
    write_standard_archive(archive);
    // Removing both display variables and fixing Qt to its X11 plugin makes opening a window fail
    // on a desktop machine as well as on a server. Without this the `gui` command could open a
    // real window there and the run would wait until the time limit.
    const ProcessResult result = run_process(VELTORA_BINARY, archive.root(), {"-i"}, "gui\nquit\n",
                                             {"DISPLAY", "WAYLAND_DISPLAY"}, {{"QT_QPA_PLATFORM", "xcb"}});
    // The toolkit may explain on standard error why it cannot open a window; that is its own text.
    EXPECT_EQ(result.out, kInteractiveStart + "Pornire interfață grafică nativă...\n" + kPrompt +
                              "Ieșire din utilitarul de vizualizare.\n");
    // Together with the prompt and the farewell line above, this shows that the failed window did
    // not take the console process down with it.
    EXPECT_EQ(result.status, 0);
}

#ifdef VELTORA_SAMPLE_TOOL
// The generated small sample: every report runs through to the end on realistic data.
TEST(EndToEndTest, SmallSampleRunsEveryReport) {
    // The test binary does not depend on the generator target; build it first (veltora-sample).
    if (!fs::exists(VELTORA_SAMPLE_TOOL)) GTEST_SKIP() << "sample generator not built: " << VELTORA_SAMPLE_TOOL;
    // Left empty here, unlike in the table tests: the generator fills it, and the standard archive
    // is not written.
    fx::FixtureArchive archive;
    // The generator runs in the archive's root and writes to ".", so the program started there
    // next detects the generated folders by itself.
    const ProcessResult generated =
        run_process(VELTORA_SAMPLE_TOOL, archive.root(), {"--size", "small", "--out", "."}, "");
    // Fatal, since without an archive the errors below would say nothing about the reports.
    ASSERT_EQ(generated.status, 0) << generated.err;
    // One session runs the reports in a row, so a report that ended the program would also cost
    // the titles of those after it and the farewell line.
    const ProcessResult result =
        run_process(VELTORA_BINARY, archive.root(), {"-i"},
                    "summary\nlist 0 5\nsearch a\nmember 0\nvouchers 1\nledger 5311\naccounts\nfir\nconfig\nquit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // Stricter than the table tests: here the complete error output has to be empty, not just its
    // first line.
    EXPECT_EQ(result.err, "");
    // Titles stop where a figure from the sample would begin, as in "(Găsiți: ", so the test holds
    // when the sample's content changes. "list 0 5" takes an offset from 0 but prints rows from 1,
    // hence "1-5". The farewell line at the end proves that the session reached quit.
    for (const char* title :
         {"--- SUMAR FIȘIERE MOȘTENITE ---", "=== LISTĂ MEMBRI C.A.R. (Afișați 1-5 din ",
          "=== REZULTATE CĂUTARE PENTRU 'a' (Găsiți: ", "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #",
          "=== REZULTATE CĂUTARE CHITANȚE PENTRU '1' (Găsite: ", "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===",
          "=== PLAN DE CONTURI ȘI BALANȚĂ (",
          "=== ȘABLON CHITANȚĂ XML (FIR/chitanta.xml) ===", "Ieșire din utilitarul de vizualizare.\n"}) {
        // Checks presence and not order; non-fatal, so one run names every missing title.
        EXPECT_NE(result.out.find(title), std::string::npos) << title;
    }
}
// Reads in binary mode, so line endings are compared as they are stored. A file that cannot be
// opened gives an empty string and no error, so a caller has to make sure by other means that
// there was something to read.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A provenance text without its extraction time, the one line two runs may differ in.
std::string without_extraction_time(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // The last line may have no newline: find then gives npos and the minimum turns it into
        // the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        // A view into `text`, so no line is copied unless it is kept.
        const std::string_view line(text.data() + at, end - at);
        // Each kept line gets a newline, even a last one that had none. "A\nData extragerii: x\nB"
        // becomes "A\nB\n", so two texts that differ only in their final newline compare as equal.
        if (!line.starts_with("Data extragerii: ")) out.append(line).push_back('\n');
        // Steps over the newline. After a last line without one this goes one past the size, which
        // ends the loop just the same.
        at = end + 1;
    }
    return out;
}

// Statements for every member, read from one walk over the archive and built on several
// threads, are byte for byte the statements each member gets alone.
TEST(EndToEndTest, SmallSampleBatchStatementsEqualEachMembersOwnStatement) {
    if (!fs::exists(VELTORA_SAMPLE_TOOL)) GTEST_SKIP() << "sample generator not built: " << VELTORA_SAMPLE_TOOL;
    // Both kinds of run below read this one archive, so a difference between their files can only
    // come from how the statements were made.
    fx::FixtureArchive archive;
    const ProcessResult generated =
        run_process(VELTORA_SAMPLE_TOOL, archive.root(), {"--size", "small", "--out", "."}, "");
    ASSERT_EQ(generated.status, 0) << generated.err;
    // The results go to a folder of their own, so they do not become part of the archive that the
    // next run reads.
    const test_support::TempFolder outputs("veltora-statements");
    const fs::path batch = outputs.path() / "lot";
    // Separate from the batch folder because the single runs use the same file names and would
    // otherwise overwrite what they are compared with.
    const fs::path alone = outputs.path() / "unul";
    fs::create_directories(batch);
    fs::create_directories(alone);
    // Here --out names a folder that receives one statement per member, so the format has to be
    // given as an option.
    const ProcessResult all = run_process(VELTORA_BINARY, archive.root(),
                                          {"--statement", "all", "--format", "csv", "--out", batch.string()}, "");
    ASSERT_EQ(all.status, 0) << all.err;

    std::size_t compared = 0;
    // The iteration order is unspecified and does not matter, since each file leads to its own
    // member through its provenance.
    for (const auto& entry : fs::directory_iterator(batch)) {
        // The folder also holds the provenance texts, which are read together with their statement
        // and not as entries of their own.
        if (entry.path().extension() != ".csv") continue;
        const std::string stem = entry.path().stem().string();
        // The provenance replaces the extension of the statement: "x.csv" has "x.proveniență.txt"
        // beside it.
        const std::string provenance_name = stem + ".proveniență.txt";
        const std::string provenance = file_bytes(batch / provenance_name);
        const std::string_view index_label = "Filtru membru: index ";
        // The member's index is taken from the provenance text and not from the file name, so the
        // test does not depend on how statements are named.
        const auto at = provenance.find(index_label);
        // Also catches a missing provenance file, which file_bytes returns as an empty string.
        ASSERT_NE(at, std::string::npos) << stem;
        // Cuts out the text between the label and the next space. With the label, 21 bytes long,
        // at 100 and the next space at 123, it starts at 121 and takes 123 - 100 - 21 = 2
        // characters. The index stays text because it goes straight back as an argument.
        const std::string index = provenance.substr(
            at + index_label.size(), provenance.find(' ', at + index_label.size()) - at - index_label.size());
        // The target is a file this time, and no --format is given. Its name repeats the batch's
        // stem, so the provenance beside it gets the same name as well.
        const ProcessResult one = run_process(VELTORA_BINARY, archive.root(),
                                              {"--statement", index, "--out", (alone / (stem + ".csv")).string()}, "");
        ASSERT_EQ(one.status, 0) << one.err;
        // Non-fatal, so a difference in one member still lets the others be compared, and the stem
        // says which one differed.
        EXPECT_EQ(file_bytes(entry.path()), file_bytes(alone / (stem + ".csv"))) << stem;
        // The two runs happen at different moments, so their extraction time is taken out on both
        // sides; the remaining lines have to agree.
        EXPECT_EQ(without_extraction_time(provenance), without_extraction_time(file_bytes(alone / provenance_name)))
            << stem;
        // Counts statements that got through the fatal checks above; the totals below rest on it.
        ++compared;
    }
    // Every member of the sample, and the summary line says as many.
    EXPECT_GE(compared, 40u);
    // The number of files found must equal both figures of the line: 40 files need "Extrase
    // scrise: 40 din 40 în ". A statement reported but not written, or written but not reported,
    // breaks the match. The rest of the line is left open.
    EXPECT_NE(all.out.find("Extrase scrise: " + std::to_string(compared) + " din " + std::to_string(compared) + " în "),
              std::string::npos)
        << all.out;
}

// PDF statements of a batch are drawn on several threads at once: every one is whole, sealed and
// verified against the archive, its provenance the member's own.
TEST(EndToEndTest, SmallSampleBatchPdfStatementsAreWholeAndVerify) {
    if (!fs::exists(VELTORA_SAMPLE_TOOL)) GTEST_SKIP() << "sample generator not built: " << VELTORA_SAMPLE_TOOL;
    fx::FixtureArchive archive;
    ASSERT_EQ(run_process(VELTORA_SAMPLE_TOOL, archive.root(), {"--size", "small", "--out", "."}, "").status, 0);
    // Lies outside the archive, so the statements cannot disturb the comparison with the archive
    // when they are verified.
    const test_support::TempFolder outputs("veltora-statements");
    const ProcessResult all =
        run_process(VELTORA_BINARY, archive.root(),
                    {"--statement", "all", "--format", "pdf", "--out", outputs.path().string()}, "");
    // Skips only when the program both failed and said that PDF is unavailable. A failure for
    // another reason goes on to the assertion below and is reported as such.
    if (all.status != 0 && all.err.find("PDF nu este disponibil") != std::string::npos) {
        GTEST_SKIP() << "this build has no PDF statements";
    }
    ASSERT_EQ(all.status, 0) << all.err;
    std::size_t verified = 0;
    for (const auto& entry : fs::directory_iterator(outputs.path())) {
        // Leaves out anything in the folder that is not a PDF, so `verified` counts statements
        // alone.
        if (entry.path().extension() != ".pdf") continue;
        // Runs in the archive's root, because the verification compares the statement with the
        // archive found from there. Each file gets its own process, after the batch has ended.
        const ProcessResult verify =
            run_process(VELTORA_BINARY, archive.root(), {"--verify", entry.path().string()}, "");
        // Non-fatal, so the remaining files are still verified after a bad one; path and both
        // outputs are printed to tell which it was.
        EXPECT_EQ(verify.status, 0) << entry.path() << "\n" << verify.out << verify.err;
        // The status alone would not show what was compared, so the line about the content's hash
        // is required as well.
        EXPECT_NE(verify.out.find("Conținut (SHA-256): identic"), std::string::npos) << entry.path();
        ++verified;
    }
    // A lower bound that keeps the test from passing on an empty or nearly empty folder; the exact
    // number is settled by the summary line below.
    EXPECT_GE(verified, 40u);
    // Ties the files found on disk to the program's own count, so a statement that failed silently
    // in one of the threads would be noticed.
    EXPECT_NE(all.out.find("Extrase scrise: " + std::to_string(verified) + " din " + std::to_string(verified) + " în "),
              std::string::npos)
        << all.out;
}

// --audit on the small sample: status 0 in order, 2 with planted faults; the workbook and the CSV
// folder carry a provenance that --verify accepts.
TEST(EndToEndTest, AuditOfTheSmallSampleCleanAndPlanted) {
    if (!fs::exists(VELTORA_SAMPLE_TOOL)) GTEST_SKIP() << "sample generator not built: " << VELTORA_SAMPLE_TOOL;
    // Two archives from the same generator, so that the planted faults are the difference between
    // them and the clean one stays usable for the checks of the written files.
    fx::FixtureArchive clean, planted;
    ASSERT_EQ(run_process(VELTORA_SAMPLE_TOOL, clean.root(), {"--size", "small", "--out", "."}, "").status, 0);
    // Same size as the clean sample, with --plant added; a generator that failed here would leave
    // nothing for the audit to find.
    ASSERT_EQ(
        run_process(VELTORA_SAMPLE_TOOL, planted.root(), {"--size", "small", "--plant", "1", "--out", "."}, "").status,
        0);

    const ProcessResult in_order = run_process(VELTORA_BINARY, clean.root(), {"--cli", "--audit"}, "");
    EXPECT_EQ(in_order.status, 0) << in_order.out << in_order.err;
    // A clean audit also has to stay silent on standard error.
    EXPECT_EQ(in_order.err, "");
    EXPECT_NE(in_order.out.find("Rezultat: toate verificările sunt în regulă.\n"), std::string::npos);

    const ProcessResult faulty = run_process(VELTORA_BINARY, planted.root(), {"--cli", "--audit"}, "");
    // 2 means that the audit ran and found deviations. It is distinct from 1, which the program
    // returns when it refuses or cannot do what was asked.
    EXPECT_EQ(faulty.status, 2) << faulty.err;
    // Most fragments stop before the values, which depend on the sample. The result line is exact,
    // so a change to the planted faults or to the set of checks that finds them has to be followed
    // here.
    for (const char* line :
         {"5. Numerele documentelor [documente.numere]\n", "   - numere lipsă | ", "   - sold fond social | fișa ",
          "Rezultat: 6 verificări cu abateri, 0 care nu se pot verifica.\n"}) {
        EXPECT_NE(faulty.out.find(line), std::string::npos) << line;
    }

    const fs::path out = clean.path("out");
    // The workbook is chosen by the file name's .xlsx, without --format. Status 0 repeats the
    // audit's verdict on the clean archive, with the file written.
    EXPECT_EQ(
        run_process(VELTORA_BINARY, clean.root(), {"--cli", "--audit", "--out", (out / "audit.xlsx").string()}, "")
            .status,
        0);
    // Must come after the workbook is written and from the same root, because its provenance is
    // checked against the files of that archive.
    const ProcessResult verified =
        run_process(VELTORA_BINARY, clean.root(), {"--cli", "--verify", (out / "audit.xlsx").string()}, "");
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    // This line and the next name files from two different folders, which shows that the
    // provenance covers the older archive folder as well as the latest one.
    EXPECT_NE(verified.out.find("  2021/07/BAZA.WOK: identic\n"), std::string::npos);
    EXPECT_NE(verified.out.find("  2020/12/ARHCONT.WOK: identic\n"), std::string::npos);

    // With the csv format --out is a folder that receives several files. It already holds the
    // workbook from above, which must not make the program refuse.
    EXPECT_EQ(
        run_process(VELTORA_BINARY, clean.root(), {"--cli", "--audit", "--out", out.string(), "--format", "csv"}, "")
            .status,
        0);
    // The file name joins the number of the check and its identifier, the same pair that heads its
    // section on the console as "5. ... [documente.numere]".
    EXPECT_TRUE(fs::exists(out / "audit-5-documente.numere.csv"));
    // For CSV the provenance is a text beside the tables, so that text is what --verify is given.
    EXPECT_EQ(run_process(VELTORA_BINARY, clean.root(),
                          {"--cli", "--verify", (out / "audit-8-rezumat.proveniență.txt").string()}, "")
                  .status,
              0);

    // A PDF where this build draws one (a console-only build refuses it with a message).
    const ProcessResult pdf =
        run_process(VELTORA_BINARY, planted.root(), {"--cli", "--audit", "--out", (out / "audit.pdf").string()}, "");
    // Decides by the message and not by the status, since the planted archive never gives 0:
    // either the PDF is written with status 2 or it is refused with status 1.
    if (pdf.err.find("fără interfață grafică") == std::string::npos) {
        // The deviations still determine the status when a file is written, so 2 is success here.
        EXPECT_EQ(pdf.status, 2) << pdf.err;
        const ProcessResult pdf_verified =
            run_process(VELTORA_BINARY, planted.root(), {"--cli", "--verify", (out / "audit.pdf").string()}, "");
        // Verification asks whether the archive still matches the provenance and not whether its
        // content is in order, so an audit with deviations verifies with 0.
        EXPECT_EQ(pdf_verified.status, 0) << pdf_verified.out << pdf_verified.err;
    } else {
        EXPECT_EQ(pdf.status, 1);
        // A refused format must not leave an empty or partial file behind.
        EXPECT_FALSE(fs::exists(out / "audit.pdf"));
    }

    // The relative target resolves into the archive's own WOC folder. The clean archive is used
    // because its audit would give 0, so status 1 can only come from the refusal.
    const ProcessResult refused =
        run_process(VELTORA_BINARY, clean.root(), {"--cli", "--audit", "--out", "woc/2021/07/audit.xlsx"}, "");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Refuzat: "), std::string::npos) << refused.err;
    // The message alone is not enough: nothing may have been created in the archive before the
    // refusal.
    EXPECT_FALSE(fs::exists(clean.root() / "woc/2021/07/audit.xlsx"));
}
#endif

}  // namespace
}  // namespace veltora::console
