// The entry driven end to end with string streams in a scratch working directory: help text,
// settings and overrides, the choice between viewer and console, the first-run setup and the
// banner. What the console prints after the banner belongs to the reports and is not checked.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/expected_config.hpp"
#include "core/scratch_workdir.hpp"
#include "main/entry.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;
using scratch::expected_config_text;
using scratch::read_file;
using scratch::ScratchWorkdir;
using scratch::write_file;

// Runs run_entry in process, with the program name put before the test's arguments, a string as
// its input, and a FakeViewer where the desktop window would start. The returned status and both
// output streams are compared with expected texts put together by banner and setup_text, mostly as
// a prefix, because the console goes on printing after the banner. Relative paths such as
// config.ini are read back after a run, or inside the viewer callback when the order matters. A
// ScratchWorkdir therefore has to exist before directories are made or the entry is run. The last
// test starts the built executable through a shell instead.
const std::string kRule(80, '=');
// Goes to stdout before the viewer is tried, so it stays in the output ahead of the setup or
// banner when the viewer then fails.
const std::string kStartNotice = "Pornire interfață nativă Veltora Legacy Viewer (Qt)...\n";

// Compared for full equality, so a change of wording, spacing or option order in the program's
// help has to be repeated here. The text is Romanian even when --en is given. Two adjacent
// literals near the end form a single output line, the one that finishes with "dosarul F".
const std::string kHelp =
    "Veltora Legacy Read-Only Viewer\n"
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
    "  --audit            Verifică dacă arhiva este întreagă și coerentă (ieșire 0 în regulă, 2 abateri, 1 eroare)\n"
    "  --audit --out <F>  Scrie auditul în F.pdf sau F.xlsx, sau cu --format csv câte un CSV pe verificare în dosarul "
    "F\n"
    "  --export-db <F>    Scrie toată arhiva într-o bază de date SQLite F (cu schemă, totaluri și proveniență)\n"
    "  --cnp <full|masked> CNP întreg sau mascat în fișierele scrise (implicit: mascat în tabele și audit)\n";

// Takes the two directories as the program displays them after resolving, not as they were typed.
// Only the title and subtitle vary with the language: the status line and the directory labels
// stay Romanian in the English case too.
std::string banner(const std::string& title, const std::string& subtitle, const std::string& woc,
                   const std::string& fir) {
    return kRule + "\n  " + title + " - Veltora Legacy Read-Only Viewer\n  " + subtitle +
           "\n  [STATUT: EXCLUSIV READ-ONLY - NICIUN FIȘIER NU ESTE MODIFICAT]\n"
           "  Director WOC (Date)       : " +
           woc + "\n  Director FIR (Șabloane)   : " + fir + "\n" + kRule + "\n";
}

// The banner expected whenever no option selects English.
std::string romanian_banner(const std::string& woc, const std::string& fir) {
    return banner("Veltora - Sistem Financiar C.A.R.", "Gestiune Fond Social, Credite, Contabilitate și Raportare BNR",
                  woc, fir);
}

// The shown paths are the defaults in brackets at the prompts, and the resolved ones are what the
// confirmation lists after the answers. Input comes from a stream and is not echoed, so nothing
// separates the two prompts: the second follows directly after the first one's "]: ". With the
// answer date/woc, for example, the shown path is woc/2021/07 and the resolved one ../date/woc.
std::string setup_text(const std::string& config_path, const std::string& shown_woc, const std::string& shown_fir,
                       const std::string& resolved_woc, const std::string& resolved_fir) {
    return "\n" + kRule + "\n  Veltora Legacy Viewer - Configurare Căi Moștenite RazaDezi (config.ini)\n" + kRule +
           "\n  Fișierul [" + config_path + "] nu a fost găsit sau conține căi invalide pe disc.\n" +
           "  Vă rugăm să specificați directoarele RazaDezi WOC (arhive binare) și FIR (șabloane).\n\n" +
           "  Cale director WOC (arhive binare .WOK) [" + shown_woc +
           "]: " + "  Cale director FIR (șabloane chitanțe) [" + shown_fir +
           "]: " + "\n  [✓] Configurația a fost salvată în: " + config_path + "\n      WOC : " + resolved_woc +
           "\n      FIR : " + resolved_fir + "\n" + kRule + "\n\n";
}

// Stands in for the desktop viewer: counts starts and succeeds or fails as told.
struct FakeViewer {
    // Counts attempts, including those that end in failure.
    int starts = 0;
    // Empty means the start succeeds; otherwise the text is returned as the error, which the entry
    // quotes in its warning.
    std::optional<std::string> failure;
    // Called during the start, before the result is returned, so a test can look at the disk
    // exactly as the viewer would find it.
    std::function<void()> on_start;
    std::optional<ViewerSession> session;  // of the last start

    // The lambda holds a pointer to this object, so the FakeViewer must outlive the runner. Tests
    // keep it as a local and read the count and session from it after the run.
    ViewerRunner runner() {
        return [this](const ViewerSession& given) -> std::expected<void, std::string> {
            ++starts;
            // Stored before the callback and the failure check, so the session is available
            // whatever the outcome, and a later start replaces it.
            session = given;
            if (on_start) on_start();
            if (failure) return std::unexpected(*failure);
            return {};
        };
    }
};

// What one run left behind: the exit status and the complete text of both output streams.
struct Outcome {
    int status;
    std::string out, err;
};

// The arguments are taken by value because the program name is inserted in front, the place
// argv[0] has in a real start. Tests list only the options.
Outcome run(std::vector<std::string> args, const std::string& input, FakeViewer& viewer) {
    args.insert(args.begin(), "veltora-legacy-viewer");
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = run_entry(args, in, out, err, viewer.runner());
    return {status, out.str(), err.str()};
}

// For tests that do not examine the viewer. The one used here succeeds if started and is discarded
// with its count.
Outcome run(std::vector<std::string> args, const std::string& input = "") {
    FakeViewer viewer;
    return run(std::move(args), input, viewer);
}

// Creates missing parents as well and accepts directories that already exist. Paths are relative
// to the current directory, so call it after the ScratchWorkdir is constructed.
void make_dirs(const std::vector<std::string>& dirs) {
    for (const auto& dir : dirs) fs::create_directories(dir);
}

TEST(Entry, HelpPrintsTheDocumentedLinesAndTouchesNothing) {
    // Help is recognised after other options and between them, and it outranks --cli, --gui and a
    // search. In the last row alt.ini is taken as the value of --config, yet it is not created.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"-h"},
        {"--en", "--help"},
        {"--lang=en", "-h"},
        {"--cli", "--help", "--search", "x"},
        {"--gui", "--config", "alt.ini", "-h"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        ScratchWorkdir workdir;
        FakeViewer viewer;
        Outcome outcome = run(args, "", viewer);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, kHelp);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(viewer.starts, 0);
        EXPECT_FALSE(fs::exists("config.ini"));
        EXPECT_FALSE(fs::exists("alt.ini"));
    }
}

TEST(Entry, HelpAsTheValueOfAnOptionIsNotHelp) {
    ScratchWorkdir workdir;
    // The word after --search is consumed as the search term, so this is a console search for
    // "--help" and the banner appears instead of the usage text.
    Outcome outcome = run({"--search", "--help"});
    EXPECT_EQ(outcome.out.find("Utilizare:"), std::string::npos);
    EXPECT_TRUE(outcome.out.starts_with(romanian_banner("woc/2021/07", "FIR"))) << outcome.out;
}

TEST(Entry, BareStartOpensTheViewerAfterCreatingTheSettingsFile) {
    ScratchWorkdir workdir;
    FakeViewer viewer;
    // Checked inside the callback because a check after the run could not tell whether the file
    // was written before or after the viewer started.
    viewer.on_start = [] { EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR")); };
    Outcome outcome = run({}, "", viewer);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, kStartNotice);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(viewer.starts, 1);
}

TEST(Entry, ModeDecision) {
    struct Case {
        std::vector<std::string> args;
        bool viewer;
    };
    // Rows to note: --gui wins even over --cli and -i together. An option that asks for a console
    // report counts only with a usable value, so --member abc and a --search with no term still
    // open the viewer, while --member 3 does not. Folder and language options alone do not select
    // the console.
    const std::vector<Case> cases = {
        {{}, true},
        {{"--gui", "--search", "x"}, true},
        {{"--gui", "--cli", "-i"}, true},
        {{"--member", "abc"}, true},
        {{"--search"}, true},
        {{"--dir", "w", "--fir", "f", "--en"}, true},
        {{"--cli"}, false},
        {{"-i"}, false},
        {{"--interactive"}, false},
        {{"--search", "x"}, false},
        {{"--member", "3"}, false},
        {{"--accounts"}, false},
        {{"--vouchers", "1"}, false},
        {{"--ledger", "5311"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ScratchWorkdir workdir;
        // Both default directories exist so that --cli and -i go straight to the banner; without
        // them the setup text would come first.
        make_dirs({"woc/2021/07", "FIR"});
        FakeViewer viewer;
        Outcome outcome = run(c.args, "", viewer);
        EXPECT_EQ(viewer.starts, c.viewer ? 1 : 0);
        // Compares two booleans, so it also demands that the notice be absent in the console
        // cases.
        EXPECT_EQ(outcome.out.starts_with(kStartNotice), c.viewer);
        if (!c.viewer) {
            EXPECT_TRUE(outcome.out.starts_with(romanian_banner("woc/2021/07", "FIR"))) << outcome.out;
        }
    }
}

TEST(Entry, ConfigOptionNamesTheSettingsFileCreatedBeforeTheViewer) {
    ScratchWorkdir workdir;
    FakeViewer viewer;
    viewer.on_start = [] {
        EXPECT_EQ(read_file("alt.ini"), expected_config_text("woc/2021/07", "FIR"));
        // The named file replaces the default one; config.ini is not written beside it.
        EXPECT_FALSE(fs::exists("config.ini"));
    };
    Outcome outcome = run({"--config", "alt.ini"}, "", viewer);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(viewer.starts, 1);
}

// The window is told the settings file and the folders of the command line, as the console uses them.
TEST(Entry, ViewerStartsFromTheSettingsFileAndTheCommandLineFolders) {
    ScratchWorkdir workdir;
    FakeViewer viewer;
    Outcome outcome = run({"--config", "alt.ini", "--dir", "arhiva/woc", "--fir", "arhiva/FIR"}, "", viewer);
    EXPECT_EQ(outcome.status, 0);
    // Stops the test here if the viewer was not started, since the lines below dereference the
    // session.
    ASSERT_TRUE(viewer.session.has_value());
    EXPECT_EQ(viewer.session->config_path, fs::path("alt.ini"));
    EXPECT_EQ(viewer.session->woc_dir, fs::path("arhiva/woc"));
    EXPECT_EQ(viewer.session->fir_dir, fs::path("arhiva/FIR"));
    // The overrides hold for the run: the settings file keeps the detected defaults.
    EXPECT_EQ(read_file("alt.ini"), expected_config_text("woc/2021/07", "FIR"));

    // The second start overwrites the recorded session. Without --dir and --fir the optionals must
    // be empty, rather than filled with the paths from the settings file or left over from the
    // first run.
    run({}, "", viewer);
    EXPECT_FALSE(viewer.session->woc_dir.has_value());
    EXPECT_FALSE(viewer.session->fir_dir.has_value());
}

TEST(Entry, ViewerThatCannotStartHandsOverToTheConsoleWithTheSameOptions) {
    ScratchWorkdir workdir;
    make_dirs({"woc/2021/07", "FIR"});
    FakeViewer viewer;
    viewer.failure = "nu se poate deschide afișajul";
    Outcome outcome = run({"--gui", "--search", "ion"}, "", viewer);
    EXPECT_EQ(viewer.starts, 1);
    // The banner follows the start notice directly on stdout, while the reason for the switch goes
    // to stderr, where the next check looks for it.
    EXPECT_TRUE(outcome.out.starts_with(kStartNotice + romanian_banner("woc/2021/07", "FIR"))) << outcome.out;
    EXPECT_TRUE(
        outcome.err.starts_with("Avertisment: Eroare la inițializarea GUI nativ (nu se poate deschide "
                                "afișajul). Se comută automat pe modul CLI.\n"))
        << outcome.err;
}

TEST(Entry, ViewerFailureWithMissingPathsWalksTheSetup) {
    ScratchWorkdir workdir;
    FakeViewer viewer;
    viewer.failure = "fără afișaj";
    // With no arguments the fallback is the interactive console, and as neither default directory
    // exists it asks for both. The answers w and f do not exist either, yet they are accepted,
    // displayed unchanged and saved.
    Outcome outcome = run({}, "w\nf\n", viewer);
    EXPECT_TRUE(outcome.out.starts_with(kStartNotice + setup_text("config.ini", "woc/2021/07", "FIR", "w", "f") +
                                        romanian_banner("w", "f")))
        << outcome.out;
    EXPECT_EQ(read_file("config.ini"), expected_config_text("w", "f"));
}

TEST(Entry, FirstRunSetupFromPipedInputWritesTheSettingsFile) {
    ScratchWorkdir workdir;
    // The archive folder lies one level above the working directory and the templates folder
    // inside it. The answer date/woc is thus found as ../date/woc, while sabloane resolves to
    // itself.
    make_dirs({"../date/woc", "sabloane"});
    // Answers are trimmed and saved as typed; the directories shown afterwards are resolved.
    Outcome outcome = run({"--cli"}, "  date/woc \t\r\nsabloane\n");
    EXPECT_TRUE(outcome.out.starts_with(setup_text("config.ini", "woc/2021/07", "FIR", "../date/woc", "sabloane") +
                                        romanian_banner("../date/woc", "sabloane")))
        << outcome.out;
    EXPECT_EQ(read_file("config.ini"), expected_config_text("date/woc", "sabloane"));
}

TEST(Entry, EndOfInputAtTheSetupPromptsKeepsTheShownDefaults) {
    ScratchWorkdir workdir;
    // Only ../woc exists, so it is detected and offered as the default in place of woc/2021/07.
    // FIR is still missing, which is why the setup runs at all.
    make_dirs({"../woc"});
    Outcome outcome = run({"--cli"}, "");
    EXPECT_TRUE(outcome.out.starts_with(setup_text("config.ini", "../woc", "FIR", "../woc", "FIR") +
                                        romanian_banner("../woc", "FIR")))
        << outcome.out;
    EXPECT_EQ(read_file("config.ini"), expected_config_text("../woc", "FIR"));
}

TEST(Entry, EmptyAnswerKeepsTheDefaultAndTheSetupIsNotRepeated) {
    ScratchWorkdir workdir;
    // The first answer is empty and the second only blanks; both keep the default. The defaults
    // still do not exist afterwards, which must not bring the setup back, and the third line is
    // left for the console.
    Outcome outcome = run({"-i"}, "\n   \nhelp\n");
    const std::string setup = setup_text("config.ini", "woc/2021/07", "FIR", "woc/2021/07", "FIR");
    EXPECT_TRUE(outcome.out.starts_with(setup + romanian_banner("woc/2021/07", "FIR"))) << outcome.out;
    EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR"));
    // The search starts past the expected setup text, because that text contains the heading once
    // itself.
    EXPECT_EQ(outcome.out.find("Configurare Căi", setup.size()), std::string::npos);
}

TEST(Entry, CliAndInteractiveBehaveTheSame) {
    std::vector<Outcome> outcomes;
    for (const char* flag : {"--cli", "-i", "--interactive"}) {
        // A fresh directory for each flag, so the settings file written by one run cannot
        // influence the next.
        ScratchWorkdir workdir;
        make_dirs({"woc/2021/07", "FIR"});
        outcomes.push_back(run({flag}, "ajutor\nq\n"));
    }
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.status, outcomes.front().status);
        EXPECT_EQ(outcome.out, outcomes.front().out);
        EXPECT_EQ(outcome.err, outcomes.front().err);
    }
}

TEST(Entry, DirOverrideSkipsTheSetupAndIsNotSaved) {
    ScratchWorkdir workdir;
    make_dirs({"../date"});
    // FIR does not exist here, yet giving --dir is enough to go straight to the banner. The path
    // is displayed as ../date, where it was found, and the settings file keeps the detected
    // default.
    Outcome outcome = run({"--cli", "--dir", "date"});
    EXPECT_TRUE(outcome.out.starts_with(romanian_banner("../date", "FIR"))) << outcome.out;
    EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR"));
}

TEST(Entry, FirOverrideStillRunsTheSetupAndShowsTheGivenPathResolved) {
    ScratchWorkdir workdir;
    make_dirs({"../sabloane"});
    // The WOC directory is missing, so both prompts appear, with the resolved --fir path as the
    // second default. The empty second answer accepts it, and it is saved in that resolved form,
    // unlike a typed answer, which is saved as typed.
    Outcome outcome = run({"--cli", "--fir", "sabloane"}, "w\n\n");
    EXPECT_TRUE(outcome.out.starts_with(setup_text("config.ini", "woc/2021/07", "../sabloane", "w", "../sabloane") +
                                        romanian_banner("w", "../sabloane")))
        << outcome.out;
    EXPECT_EQ(read_file("config.ini"), expected_config_text("w", "../sabloane"));
}

TEST(Entry, OverridesNeverReachTheSettingsFile) {
    ScratchWorkdir workdir;
    make_dirs({"w", "f", "alt-w", "alt-f"});
    // Written by hand so the final comparison shows that an existing file is left exactly as it
    // was. Both override directories exist, so no setup runs that could save anything.
    const std::string saved = "woc_dir = w\nfir_dir = f\n";
    write_file("config.ini", saved);
    Outcome outcome = run({"--cli", "--dir", "alt-w", "--fir", "alt-f"});
    EXPECT_TRUE(outcome.out.starts_with(romanian_banner("alt-w", "alt-f"))) << outcome.out;
    EXPECT_EQ(read_file("config.ini"), saved);
}

TEST(Entry, OneShotRunWithMissingPathsSkipsTheSetup) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--search", "x"}, {"--member", "0"}, {"--accounts"}, {"--vouchers", "1"}, {"--ledger", "5311"}}) {
        SCOPED_TRACE(args.front());
        ScratchWorkdir workdir;
        // If the setup ran, this line would be taken as the WOC answer and would show up in both
        // the output and config.ini.
        Outcome outcome = run(args, "nu trebuie citit\n");
        EXPECT_TRUE(outcome.out.starts_with(romanian_banner("woc/2021/07", "FIR"))) << outcome.out;
        EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR"));
    }
}

// A setup answer that is not UTF-8 text ends the program as a failed read does at the prompt;
// nothing is saved from it.
TEST(Entry, SetupAnswerThatIsNotUtf8IsAReadFailure) {
    // In UTF-8 the byte e3 must be followed by continuation bytes, and ff cannot occur at all. The
    // first input fails at the WOC prompt; the second fails at the FIR prompt, after a valid WOC
    // answer that must not be saved on its own.
    for (const std::string& input : {std::string("arhiv\xe3\nFIR\n"), std::string("woc\nFIR \xff\n")}) {
        SCOPED_TRACE(input);
        ScratchWorkdir workdir;
        Outcome outcome = run({"--cli"}, input);
        EXPECT_EQ(outcome.status, 1);
        const auto fault = make_error_code(LegacyIoFault::InvalidUtf8Input);
        EXPECT_TRUE(outcome.err.ends_with("Error: " + LegacyError::io(fault, fault.message()).diagnostic() + "\n"))
            << outcome.err;
        // First and last occurrence being the same means the error is reported exactly once.
        EXPECT_EQ(outcome.err.find("Error: "), outcome.err.rfind("Error: "));
        // What loading wrote (the detected defaults), never the answers.
        EXPECT_EQ(read_file("config.ini"), expected_config_text("woc/2021/07", "FIR"));
    }
}

TEST(Entry, SettingsPathThatIsADirectoryEndsTheSetupWithTheIoError) {
    ScratchWorkdir workdir;
    // A directory occupies the settings path, so loading warns and continues, both prompts are
    // answered, and only the save fails.
    fs::create_directory("setari");
    Outcome outcome = run({"--cli", "--config", "setari"}, "w\nf\n");
    EXPECT_EQ(outcome.status, 1);
    const LegacyError is_a_directory =
        LegacyError::io(std::error_code(EISDIR, std::system_category()), std::system_category().message(EISDIR));
    // Loading says first that the directory is no settings file and was left alone.
    const std::string expected_error =
        "Atenție: fișierul de setări setari nu poate fi folosit (Is a directory) și a fost lăsat neatins. Se "
        "continuă cu căile detectate.\nError: " +
        is_a_directory.diagnostic() + "\n";
    EXPECT_EQ(outcome.err, expected_error);
    // The expected text above is built with the same diagnostic function as the program's, so this
    // literal checks independently that the error kind is named.
    EXPECT_NE(outcome.err.find("IsADirectory"), std::string::npos);
    // Output ends at the second prompt: no confirmation of a save and no banner.
    EXPECT_TRUE(outcome.out.ends_with("  Cale director FIR (șabloane chitanțe) [FIR]: ")) << outcome.out;
}

TEST(Entry, LanguageOptionsChooseTheBannerTexts) {
    const std::string ro = romanian_banner("woc/2021/07", "FIR");
    const std::string en =
        banner("Veltora - C.A.R. Financial System",
               "Social Fund, Credit Management, Double-Entry Ledger, and NBR Reporting", "woc/2021/07", "FIR");
    struct Case {
        std::vector<std::string> args;
        // Refers to ro or en above, which outlive the table.
        const std::string& banner;
    };
    // Between --ro and --en the later one wins. --lang=en is weaker than --ro wherever it stands:
    // both orders give Romanian.
    const std::vector<Case> cases = {
        {{"--cli"}, ro},
        {{"--cli", "--ro"}, ro},
        {{"--cli", "--en"}, en},
        {{"--cli", "--lang=en"}, en},
        {{"--lang=en", "--cli", "--ro"}, ro},
        {{"--cli", "--ro", "--lang=en"}, ro},
        {{"--cli", "--ro", "--en"}, en},
        {{"--cli", "--en", "--ro"}, ro},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ScratchWorkdir workdir;
        make_dirs({"woc/2021/07", "FIR"});
        Outcome outcome = run(c.args);
        EXPECT_TRUE(outcome.out.starts_with(c.banner)) << outcome.out;
    }
}

TEST(Entry, BannerUsesAnExternalLanguageFile) {
    ScratchWorkdir workdir;
    make_dirs({"woc/2021/07", "FIR"});
    std::string english(builtin_language_file(Language::English));
    // 33 is the length of the English title being replaced. If the built-in file no longer
    // contained that title, find would return npos and replace would throw, so the test could not
    // pass by accident.
    english.replace(english.find("Veltora - C.A.R. Financial System"), 33, "Corrected Title");
    // Placed two levels above the working directory, where the entry has to find it and prefer it
    // to the built-in texts.
    write_file("../../languages/en.toml", english);
    Outcome outcome = run({"--cli", "--en"});
    EXPECT_TRUE(outcome.out.starts_with(kRule + "\n  Corrected Title - Veltora Legacy Read-Only Viewer\n"))
        << outcome.out;
}

// The built executable, run by the shell in a scratch folder; gives stdout and the exit status.
Outcome run_binary(const std::string& arguments) {
    // VELTORA_BINARY must be a string literal, as it is joined to its neighbours at compile time.
    // The quotes keep a path with spaces together, while the arguments stay unquoted so that the
    // shell splits "--en --help" in two. Input is empty and stderr is dropped, so err carries no
    // program output.
    const std::string command = "'" VELTORA_BINARY "' " + arguments + " </dev/null 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "", "popen failed"};
    std::string out;
    char buffer[4096];
    // Reads until nothing more arrives, since one read may return only part of the output.
    // Appending by count keeps the bytes exact, and draining the pipe before pclose lets the
    // program finish writing.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    int status = ::pclose(pipe);
    // A program ended by a signal has no exit status and is reported as -1, which cannot be
    // confused with a real one.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ""};
}

TEST(Executable, HelpByteForByte) {
    ScratchWorkdir workdir;
    for (const char* arguments : {"--help", "-h", "--en --help", "--search x -h"}) {
        SCOPED_TRACE(arguments);
        Outcome outcome = run_binary(arguments);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, kHelp);
    }
    // One check covers all four runs, because they share the same working directory.
    EXPECT_FALSE(fs::exists("config.ini"));
}

}  // namespace
}  // namespace veltora::console
