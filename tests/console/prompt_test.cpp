// The interactive console driven through string streams: word splitting, command names in any
// case, argument rules, usage messages, listings, directory and language changes, and the ways
// the loop ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console_archive.hpp"
#include "console/standard_reports.hpp"
#include "main/prompt.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;
namespace fx = veltora::fixtures;
using namespace console_test;

// The loop writes this before each read and adds no line feed. Typed input is not echoed into the
// output stream, so a command's report starts right behind the prompt, and the number of prompts
// in the output tells how many times the loop asked for a line.
constexpr std::string_view kPrompt = "Veltora Legacy [read-only]> ";

// Binary mode keeps line endings as they are on disk, so the comparison covers the exact bytes. A
// file that cannot be opened gives an empty string, which then fails against the expected text.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Holds a console state over an archive on disk and drives run_prompt with strings. The state
// lives as long as the test, so consecutive run() calls act like one session continued: the second
// sees the folders and language left by the first.
class PromptTest : public ::testing::Test {
protected:
    PromptTest() {
        write_standard_archive(archive);
        // The current WOC folder is kept twice, in the settings and in state.woc_dir. Both start
        // equal here, and the directory tests check that they still agree afterwards.
        state.config = {woc, fir};
        state.config_path = archive.root() / "config.ini";
        state.woc_dir = woc;
        // Reads viewer_fails at each call, so a test can switch from a working viewer to a failing
        // one between two runs. The launch is counted before the failure is returned.
        state.run_viewer = [this](const ViewerSession&) -> std::expected<void, std::string> {
            ++viewer_runs;
            if (viewer_fails) return std::unexpected(std::string("no display"));
            return {};
        };
    }

    // Runs the loop over `input`; returns what it printed.
    std::string run(std::string_view input) {
        // The braces matter: with parentheses around std::string(input) this line would declare a
        // function instead of a stream.
        std::istringstream in{std::string(input)};
        std::ostringstream out;
        // The error stream is a member shared by all runs, so its old text is dropped first. The
        // output stream is new each time and needs no such step.
        err.str("");
        result = run_prompt(state, in, out, err);
        return out.str();
    }

    // Must stay declared before woc and fir, whose initialisers call archive.path(); members are
    // initialised in the order of their declaration.
    fx::FixtureArchive archive;
    fs::path woc = archive.path(kWocRelative);
    fs::path fir = archive.path(kFirRelative);
    ConsoleState state;
    // Adds up over the whole test, since run() does not reset it.
    int viewer_runs = 0;
    bool viewer_fails = false;
    // What the last run() ended with. Tests read it after checking the output, to tell a loop that
    // ended normally from one stopped by an error.
    LegacyResult<void> result;
    std::ostringstream err;  // what the last run() wrote on standard error
};

// Each input ends at end of input, so the output ends with the prompt that met it.
TEST_F(PromptTest, CommandsPrintTheirReports) {
    // Only the middle of the output is stored; the loop after the table adds the prompt on both
    // sides.
    struct Case {
        std::string_view input;
        std::string_view expected;  // between the first prompt and the last one
    };
    // The list heading counts members from 1 while the Index column counts from 0: offset 1 of 4
    // members gives "2-4 din 4" above rows 1 to 3. The name column is 25 characters wide: a name
    // of exactly 25 is shown whole, and a longer one is cut to 22 characters and three dots. For
    // the blank lines, two inputs give three prompts, one of which is the expected middle part.
    const Case cases[] = {
        {"   \n\t\n", "Veltora Legacy [read-only]> "},  // blank lines print nothing but the next prompt
        {"LIST 1 2\n",                                  // command names in any case; offset 1, 2 rows
         kMemberListFromOneTwoRows},
        {"list abc\n",  // not a number: offset 0, 15 rows
         kMemberListWhole},
        {"list 1 x\n",  // offset 1, limit back to 15
         "\n"
         "=== LISTĂ MEMBRI C.A.R. (Afișați 2-4 din 4) ===\n"
         "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
         "-------+---------------------------+---------------+--------------+--------------+-------------\n"
         "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
         "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
         "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
         "\n"},
        {"list 100\n",  // offset past the end: no rows
         kMemberListPastTheEnd},
        {"search popescu    ion\n",  // words joined by single spaces
         "\n"
         "=== REZULTATE CĂUTARE PENTRU 'popescu ion' (Găsiți: 1) ===\n"
         "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
         "-------+---------------------------+---------------+--------------+--------------+----------------\n"
         "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
         "\n"},
        {"SEARCH zzz\n", kMemberSearchNothing},
        {"chitante 1471\n", kReceiptSearch1471},
        {"vouchers 77\n", kReceiptSearchCard77},
        {"ledger 5311\n",  // without a year: every archive
         kLedger5311EveryArchive},
        {"ledger 5311 Toate\n",  // the console's own word for every archive
         kLedger5311EveryArchive},
        {"ledger 5311 toate\n",  // only the exact word: any other text is a year label
         "\n"
         "=== FIȘĂ DE CONT '5311' (Arhivă: toate) ===\n"
         "  Rulaj Debit: 0.00 RON | Rulaj Credit: 0.00 RON | Total Înregistrări: 0\n"
         "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
         "-----------+------------------------------+--------------+----------------+--------------+-------\n"
         "\n"},
        {"fisa 5311 2020 extra\n",  // words past the year are ignored
         kLedger5311In2020},
        {"member +3\n", kMemberCard3},
        {"accounts\n", kChartOfAccounts},
        {"conturi\n", kChartOfAccounts},
        {"summary\n", kFileSummary},
        {"help\n",
         "\n"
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
         "\n"},
        {"?\n",
         "\n"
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
         "\n"},
        {"fir\n",
         "\n"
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
         "\n"},
        {"help",  // a last line without a line feed still runs
         "\n"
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
         "\n"},
    };
    // All cases run on the same state, so none of them may change a folder or the language; a case
    // that does would alter the reports of those after it and belongs in a test of its own.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.input), std::string(kPrompt) + std::string(c.expected) + std::string(kPrompt)) << c.input;
        EXPECT_TRUE(result) << c.input;
    }
}

// Wrong or missing arguments are answered with a message and the loop goes on, so every output
// here ends with another prompt and the result stays a success.
TEST_F(PromptTest, UsageAndInvalidArguments) {
    struct Case {
        std::string_view input;
        std::string_view message;
    };
    // An alias prints the usage of its command. The last member index has 20 digits and is larger
    // than an unsigned 64-bit number can hold, so it is refused like text and not wrapped round.
    // An unknown command is quoted by its first word only, in lower case, and the last case shows
    // that lower-casing covers letters outside ASCII. "lang" without an argument prints nothing at
    // all.
    const Case cases[] = {
        {"search\n", "Utilizare: search <termen>\n"},
        {"vouchers\n", "Utilizare: vouchers <numar_chitanta_sau_nume>\n"},
        {"chitante\n", "Utilizare: vouchers <numar_chitanta_sau_nume>\n"},
        {"ledger\n", "Utilizare: ledger <simbol_cont> [an]\n"},
        {"fisa\n", "Utilizare: ledger <simbol_cont> [an]\n"},
        {"member\n", "Utilizare: member <index>\n"},
        {"member -1\n", "Index invalid. Utilizare: member <număr>\n"},
        {"member abc\n", "Index invalid. Utilizare: member <număr>\n"},
        {"member 99999999999999999999\n", "Index invalid. Utilizare: member <număr>\n"},
        {"dir\n", "Utilizare: dir <cale>\n"},
        {"fir-dir\n", "Utilizare: fir-dir <cale>\n"},
        {"lang\n", ""},
        {"Foo bar\n", "Comandă necunoscută 'foo'. Tastați 'help' pentru ajutor.\n"},
        {"ÎNCHIDE\n", "Comandă necunoscută 'închide'. Tastați 'help' pentru ajutor.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.input), std::string(kPrompt) + std::string(c.message) + std::string(kPrompt)) << c.input;
        EXPECT_TRUE(result) << c.input;
    }
}

// The "help" line behind each quit command would print a listing if it were read. The expected
// text has one prompt and the farewell, with no second prompt, and leaving this way counts as
// success just as end of input does.
TEST_F(PromptTest, QuitCommandsStopReading) {
    // The inputs also cover upper case and blanks around the word; the latter must not become part
    // of the command name.
    for (std::string_view input : {"q\nhelp\n", "quit\nhelp\n", "EXIT\nhelp\n", "  Quit  \nhelp\n"}) {
        EXPECT_EQ(run(input), std::string(kPrompt) + "Ieșire din utilitarul de vizualizare.\n") << input;
        EXPECT_TRUE(result) << input;
    }
}

TEST_F(PromptTest, SettingsListingShowsResolvedPathsAndValidity) {
    // Built from the paths in the fixture, because the archive's location is not a fixed string.
    const std::string expected_head = std::string(kPrompt) + "\n--- CONFIGURAȚIE CURENTĂ (config.ini) ---\n" +
                                      "  Fișier setări : " + state.config_path.string() + "\n" +
                                      "  Director WOC  : " + woc.string() + "\n" + "  Director FIR  : " + fir.string() +
                                      "\n";
    const std::string tail = "----------------------------------------\n\n" + std::string(kPrompt);
    EXPECT_EQ(run("config\n"), expected_head + "  Statut valid  : ✓ Toate căile există\n" + tail);

    // Changes the settings in memory between two runs. The listing has to check the folders again
    // on each call, so one missing folder is enough to turn the status line, while the WOC line
    // stays as it was.
    state.config.fir_dir = archive.root() / "missing-fir";
    // Spelled out in full, as expected_head contains the earlier FIR path.
    const std::string missing = std::string(kPrompt) + "\n--- CONFIGURAȚIE CURENTĂ (config.ini) ---\n" +
                                "  Fișier setări : " + state.config_path.string() + "\n" +
                                "  Director WOC  : " + woc.string() + "\n" +
                                "  Director FIR  : " + state.config.fir_dir.string() + "\n" +
                                "  Statut valid  : ✗ Una sau mai multe căi lipsesc\n" + tail;
    EXPECT_EQ(run("settings\n"), missing);
}

// A missing template is an answer and not an error: one line names the folder searched, no heading
// is printed before it, and the next prompt follows.
TEST_F(PromptTest, TemplateListingWithoutTemplatePrintsOnlyTheNotFoundLine) {
    state.config.fir_dir = archive.path("empty-fir");
    EXPECT_EQ(run("fir\n"), std::string(kPrompt) + "Nu s-a găsit șablonul 'chitanta.xml' în directorul FIR: " +
                                state.config.fir_dir.string() + "\n" + std::string(kPrompt));
}

// The path is checked before anything is stored, so a refusal must leave the settings file, the
// folder in use and the configured folder alone.
TEST_F(PromptTest, DirToAMissingPathChangesNothing) {
    const std::string missing = (archive.root() / "no-such-dir").string();
    EXPECT_EQ(run("dir " + missing + "\n"),
              std::string(kPrompt) + "Directorul indicat nu există pe disc: " + missing + "\n" + std::string(kPrompt));
    // The fixture only names config.ini and does not save it, so a file found here would have been
    // written by the refused command.
    EXPECT_FALSE(fs::exists(state.config_path));
    EXPECT_EQ(state.woc_dir, woc);
    EXPECT_EQ(state.config.woc_dir, woc);
}

// The whole settings file as the program saves it, comments included; only the two paths vary. Any
// change to the saved layout, even to a comment or a blank line, has to be made here too, or both
// tests that save settings fail.
std::string config_file_text(const fs::path& woc_dir, const fs::path& fir_dir) {
    const std::string rule = "; " + std::string(78, '=') + "\n";
    return rule + "; Veltora - Veltora Legacy Viewer Configuration\n" +
           "; Utilitar independent de inspecție read-only pentru arhivele RazaDezi C.A.R.\n" + rule + "\n" +
           "[Paths]\n" + "; Directorul către baza de date curentă sau arhiva lunară WOC (.WOK, .WDX)\n" +
           "woc_dir = " + woc_dir.string() + "\n\n" +
           "; Directorul de sistem FIR conținând șabloane de chitanțe și tabele de configurare\n" +
           "fir_dir = " + fir_dir.string() + "\n\n" + "[Settings]\n" +
           "; Regim de funcționare strict read-only (protecție împotriva modificărilor)\n" + "read_only = true\n";
}

// Follows a successful change from start to end: the confirmation, the summary of the new folder,
// both copies of the path in the state, and the saved file.
TEST_F(PromptTest, DirSavesSettingsAndSummarisesTheNewDirectory) {
    const fs::path other = archive.path("other/2019/01");
    // Writes two member records and nothing else into the new folder. The summary must count 2
    // members and mark the other WOC files as missing without stopping, while the template line
    // still describes the FIR folder, which "dir" leaves alone.
    fx::write_records(other / "BAZA.WOK",
                      fx::encode_records(std::vector<fx::MemberFields>{{.name = "A"}, {.name = "B"}}));
    EXPECT_EQ(run("dir " + other.string() + "\n"),
              std::string(kPrompt) + "Director WOC actualizat și salvat în config.ini: " + other.string() + "\n" +
                  "\n--- SUMAR FIȘIERE MOȘTENITE ---\n" + "  [✓] BAZA.WOK      : 2 membri înregistrați\n" +
                  "  [-] IMPRUMUT.WOK  : Lipsă\n  [-] CONTURI.WOK   : Lipsă\n  [-] GIRANT.WOK    : Lipsă\n" +
                  "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n" + std::string(31, '-') + "\n\n" +
                  std::string(kPrompt));
    EXPECT_TRUE(result);
    EXPECT_EQ(state.woc_dir, other);
    EXPECT_EQ(state.config.woc_dir, other);
    // The file must hold the new WOC path together with the old FIR path: saving one folder must
    // not lose the other.
    EXPECT_EQ(read_file(state.config_path), config_file_text(other, fir));
}

// The mirror of the "dir" test: the member, loan, account and guarantor counts still come from the
// unchanged WOC folder, and only the template line reflects the new one.
TEST_F(PromptTest, FirDirSavesSettingsAndKeepsTheWocDirectory) {
    const fs::path other_fir = archive.path("fir2");
    // The extra word after the path is dropped; it must not turn up in the confirmation, the
    // stored path or the saved file.
    EXPECT_EQ(run("fir-dir " + other_fir.string() + " ignored\n"),
              std::string(kPrompt) + "Director FIR actualizat și salvat în config.ini: " + other_fir.string() + "\n" +
                  "\n"
                  "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                  "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                  "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                  "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
                  "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
                  "  [-] FIR/chitanta  : Lipsă chitanta.xml în " +
                  other_fir.string() + "\n" + std::string(31, '-') + "\n\n" + std::string(kPrompt));
    EXPECT_EQ(state.woc_dir, woc);
    EXPECT_EQ(state.config.fir_dir, other_fir);
    EXPECT_EQ(read_file(state.config_path), config_file_text(woc, other_fir));
}

// A failed save does not undo the change: the new folder is used for the rest of the session, and
// the summary is printed as after a good save.
TEST_F(PromptTest, FailedSettingsSaveIsReportedAndTheNewDirectoryStays) {
    // The parent folder does not exist, so the settings file cannot be created there.
    state.config_path = archive.root() / "no-such-folder" / "config.ini";
    const fs::path other_fir = archive.path("fir2");
    const std::string output = run("fir-dir " + other_fir.string() + "\n");
    const std::string expected_start = std::string(kPrompt) + "Eroare la scriere config.ini: ";
    // The error's description is not fixed text, so the output is checked in pieces: this start,
    // then a non-empty rest of the line, then the summary heading. It has to stop the test on a
    // mismatch, as the positions below are counted from the end of this start.
    ASSERT_EQ(output.substr(0, expected_start.size()), expected_start);
    const std::string summary_start = "\n--- SUMAR FIȘIERE MOȘTENITE ---\n";
    const auto line_end = output.find('\n', expected_start.size());
    // Without a line feed, line_end + 1 would wrap round to 0 and the heading would be looked for
    // at the start of the output.
    ASSERT_NE(line_end, std::string::npos);
    EXPECT_GT(line_end, expected_start.size()) << "the save error needs a description";
    EXPECT_EQ(output.substr(line_end + 1, summary_start.size()), summary_start);
    EXPECT_TRUE(result);
    EXPECT_EQ(state.config.fir_dir, other_fir);
    EXPECT_FALSE(fs::exists(state.config_path));
}

// The confirmation keeps its Romanian wording even after switching to English; only the language
// name in it changes. The title check shows that the text resources are replaced along with the
// language value.
TEST_F(PromptTest, LangSwitchesResourcesAndNamesTheLanguage) {
    EXPECT_EQ(run("lang en\n"), std::string(kPrompt) + "Limba schimbată în: English\n" + std::string(kPrompt));
    EXPECT_EQ(state.language, Language::English);
    EXPECT_EQ(state.strings.app.title, "Veltora - C.A.R. Financial System");

    // Only the exact lower-case "en" selects English.
    EXPECT_EQ(run("lang EN\n"), std::string(kPrompt) + "Limba schimbată în: Romanian\n" + std::string(kPrompt));
    EXPECT_EQ(state.language, Language::Romanian);
    EXPECT_EQ(state.strings.app.title, "Veltora - Sistem Financiar C.A.R.");
}

TEST_F(PromptTest, GuiRunsTheViewerAndReturnsToThePrompt) {
    // The same text serves both runs, which is how the test shows that a viewer that fails to
    // start leaves no trace in the output.
    const std::string expected = std::string(kPrompt) + "Pornire interfață grafică nativă...\n" + std::string(kPrompt);
    EXPECT_EQ(run("gui\n"), expected);
    EXPECT_EQ(viewer_runs, 1);

    viewer_fails = true;  // a viewer that cannot start is dropped without a message
    EXPECT_EQ(run("GUI\n"), expected);
    // The count is 2 because it continues from the first run; the failing viewer was called once
    // more.
    EXPECT_EQ(viewer_runs, 2);
    EXPECT_TRUE(result);
}

// Unlike a malformed argument, these inputs make run_prompt itself return an error, and the lines
// behind them are not run.
TEST_F(PromptTest, ErrorsEndTheLoop) {
    struct Case {
        std::string_view input;
        std::string diagnostic;
    };
    // With four members the valid indexes are 0 to 3, so "member 4" is a well-formed number that
    // fails only when the member is looked up, whereas "member abc" just prints a usage line. In
    // the last case 0xC3 opens a two-byte UTF-8 sequence that the end of the line leaves
    // incomplete, so the line is refused although it starts with a known command.
    const Case cases[] = {
        {"member 4\nhelp\n", "IndexOutOfBounds { requested: 4, total: 4 }"},  // index equal to the member count
        {"\xff\xfe\nhelp\n", "Io(Custom { kind: InvalidData, message: \"stream did not contain valid UTF-8\" })"},
        {"list\xc3\n", "Io(Custom { kind: InvalidData, message: \"stream did not contain valid UTF-8\" })"},
    };
    for (const Case& c : cases) {
        // One prompt and nothing more: neither a message nor the help listing may follow.
        EXPECT_EQ(run(c.input), kPrompt) << c.input;
        // Has to stop the test here, because error() may be read only when the result holds an
        // error.
        ASSERT_FALSE(result) << c.input;
        EXPECT_EQ(result.error().diagnostic(), c.diagnostic);
    }
}

TEST_F(PromptTest, ReportErrorAfterDirEndsTheLoop) {
    const fs::path odd = archive.path("odd");
    // Ten bytes cannot be divided into records of 2048, so the summary fails as soon as it reads
    // the member file.
    fx::write_bytes(odd / "BAZA.WOK", std::vector<std::byte>(10));
    const std::string output = run("dir " + odd.string() + "\nhelp\n");
    // Shows the order of the steps: the folder is saved and confirmed and the summary heading is
    // printed before the member file is read. The text therefore stops right after the heading,
    // with no further prompt.
    EXPECT_EQ(output, std::string(kPrompt) + "Director WOC actualizat și salvat în config.ini: " + odd.string() +
                          "\n\n--- SUMAR FIȘIERE MOȘTENITE ---\n");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().diagnostic(), "InvalidFileSize { file: \"" + (odd / "BAZA.WOK").string() +
                                               "\", size: 10, expected_record_size: 2048 }");
}

TEST_F(PromptTest, FailedFlushIsAnIoError) {
    std::istringstream in("help\n");
    std::ostringstream out;
    // Set before the loop starts, so nothing can be written and flushing cannot succeed; the loop
    // has to return that failure.
    out.setstate(std::ios::badbit);
    // Calls run_prompt directly, since run() makes its own output stream and could not pass in a
    // broken one.
    const auto failed = run_prompt(state, in, out, err);
    ASSERT_FALSE(failed);
    // Only the kind of error is compared; the text behind it is left open.
    EXPECT_EQ(failed.error().diagnostic().substr(0, 3), "Io(");
}

}  // namespace
}  // namespace veltora::console
