// End-to-end runs of the real binary in a temporary working directory holding a small archive:
// every one-shot option and every interactive command, with whole standard output, the first
// line of standard error and the exit status compared against the documented layouts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/console_archive.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;
namespace fx = veltora::fixtures;
using namespace console_test;

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when the process did not exit normally
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `program` in `cwd` with `input` on standard input. Standard streams go through files kept
// outside the working directory, so they never show up in the archive the program inspects.
// A run that does not end within a minute is killed and reported as a failure.
ProcessResult run_process(const fs::path& program, const fs::path& cwd, const std::vector<std::string>& args,
                          const std::string& input, const std::vector<std::string>& unset_env = {},
                          const std::vector<std::pair<std::string, std::string>>& set_env = {}) {
    const fx::FixtureArchive io;
    const fs::path in_path = io.write_text("stdin", input);
    const fs::path out_path = io.root() / "stdout";
    const fs::path err_path = io.root() / "stderr";

    std::vector<std::string> argv_text{program.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in_fd = open(in_path.c_str(), O_RDONLY);
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        for (const std::string& name : unset_env) unsetenv(name.c_str());
        for (const auto& [name, value] : set_env) setenv(name.c_str(), value.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProcessResult result;
    if (pid < 0) return result;
    int wait_status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (waitpid(pid, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wait_status, 0);
            ADD_FAILURE() << "the program did not end within a minute";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

const std::string kRule(80, '=');

// The console banner for the archive's detected directories.
const std::string kBanner = kRule + "\n" +
                            "  Veltora - Sistem Financiar C.A.R. - Veltora Legacy Read-Only Viewer\n"
                            "  Gestiune Fond Social, Credite, Contabilitate și Raportare BNR\n"
                            "  [STATUT: EXCLUSIV READ-ONLY - NICIUN FIȘIER NU ESTE MODIFICAT]\n"
                            "  Director WOC (Date)       : woc/2021/07\n"
                            "  Director FIR (Șabloane)   : FIR\n" +
                            kRule + "\n";

const std::string kPrompt = "Veltora Legacy [read-only]> ";

// What the interactive console prints before its first command.
const std::string kInteractiveStart = kBanner + "\n"
                                                "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                                                "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                                                "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
                                                "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
                                                "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                                                "-------------------------------\n"
                                                "\n" + "\n"
                                                            "=== LISTĂ MEMBRI C.A.R. (Afișați 1-4 din 4) ===\n"
                                                            "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                                                            "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                                                            "0      | POPESCU ION               | 1850101123456 |      1500.50 |      5000.00 |      3200.75\n"
                                                            "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                                                            "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                                                            "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
                                                            "\n" +
                                      "\n"
                                      "Comenzi disponibile: 'list [offset] [limit]', 'search <nume/cnp>', "
                                      "'member <index>', 'vouchers <nr/nume>', 'ledger <cont>', 'accounts', 'fir', "
                                      "'config', 'dir <cale>', 'lang <ro|en>', 'gui', 'help', 'quit'\n" +
                                      kPrompt;

using Prepare = std::function<void(const fx::FixtureArchive&)>;

struct EndToEndCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string expected_out;
    std::string expected_err;  // first line of standard error; empty when nothing is printed there
    int status = 0;
    Prepare prepare = {};  // changes to the standard archive
};

void remove_file(const fx::FixtureArchive& archive, const char* name) {
    fs::remove(archive.root() / kWocRelative / name);
}

void write_odd_file(const fx::FixtureArchive& archive, const char* name, std::size_t size) {
    fx::write_bytes(archive.root() / kWocRelative / name, std::vector<std::byte>(size));
}

void run_cases(const std::vector<EndToEndCase>& cases) {
    for (const EndToEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        fx::FixtureArchive archive;
        write_standard_archive(archive);
        if (c.prepare) c.prepare(archive);
        const ProcessResult result = run_process(VELTORA_BINARY, archive.root(), c.args, c.input);
        EXPECT_EQ(result.out, c.expected_out);
        EXPECT_EQ(first_line(result.err), c.expected_err) << result.err;
        EXPECT_EQ(result.status, c.status);
    }
}

TEST(EndToEndTest, OneShotReports) {
    run_cases({
        {"search", {"--search", "pop"}, "", kBanner + "\n"
                                                      "=== REZULTATE CĂUTARE PENTRU 'pop' (Găsiți: 1) ===\n"
                                                      "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
                                                      "-------+---------------------------+---------------+--------------+--------------+----------------\n"
                                                      "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
                                                      "\n"},
        {"search for spaces only lists every member", {"--search", "   "}, "", kBanner + "\n"
                                                                                         "=== REZULTATE CĂUTARE PENTRU '   ' (Găsiți: 4) ===\n"
                                                                                         "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
                                                                                         "-------+---------------------------+---------------+--------------+--------------+----------------\n"
                                                                                         "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
                                                                                         "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 | PRIMĂRIA       \n"
                                                                                         "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 | CFR            \n"
                                                                                         "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |                \n"
                                                                                         "\n"},
        {"search without match", {"--search", "zzz"}, "", kBanner + "\n"
                                                                    "=== REZULTATE CĂUTARE PENTRU 'zzz' (Găsiți: 0) ===\n"
                                                                    "  Nu s-a găsit niciun membru corespunzător criteriului.\n"},
        {"member card", {"--member", "0"}, "", kBanner + "\n"
                                                         "================================================================================\n"
                                                         "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #4090 (Index fișier: 0)\n"
                                                         "================================================================================\n"
                                                         "  Nume și Prenume    : POPESCU ION\n"
                                                         "  CNP                : 1850101123456\n"
                                                         "  Act Identitate     : CI seria XB nr. 123456 emis de SPCLEP Iaşi la 12.03.2015\n"
                                                         "  Adresă Reședință   : Str. Lalelelor 4, Iaşi, Jud. Iaşi\n"
                                                         "  Ocupație / Funcție : INGINER\n"
                                                         "  Angajator / Unitate: SC ALFA CONSTRUCT SRL\n"
                                                         "  Cod Secție Salarii : S01\n"
                                                         "--------------------------------------------------------------------------------\n"
                                                         "  SITUAȚIE FOND SOCIAL:\n"
                                                         "    - Sold Curent Fond Social       :      1500.50 RON\n"
                                                         "    - Sold Inițial (Început An)    :      1200.00 RON\n"
                                                         "    - Cotizație Lunară Stabilită    :        50.00 RON\n"
                                                         "--------------------------------------------------------------------------------\n"
                                                         "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
                                                         "    - Valoare Împrumut Aprobat      :      5000.00 RON\n"
                                                         "    - Sold Principal Rămas de Plată :      3200.75 RON\n"
                                                         "    - Total Dobândă Contractată     :       410.20 RON\n"
                                                         "    - Sold Dobândă Neachitată       :        95.10 RON\n"
                                                         "--------------------------------------------------------------------------------\n"
                                                         "  DETALII CONTRACT CREDIT ASOCIAT (Offset: 128):\n"
                                                         "    - Contract Nr.                  : 501\n"
                                                         "    - Data Acordării               : 2021-03-15\n"
                                                         "    - Număr Rate Lunare             : 24\n"
                                                         "    - Scadență Finală               : 2023-03-15\n"
                                                         "    - Principal Inițial             :      5000.00 RON\n"
                                                         "    - Principal Rambursat           :      1799.25 RON\n"
                                                         "    - Sold Principal Curent         :      3200.75 RON\n"
                                                         "    - Dobândă Totală                :       410.20 RON\n"
                                                         "    - Dobândă Achitată              :       315.10 RON\n"
                                                         "    - Rată Lunară de Plată          :       225.50 RON\n"
                                                         "================================================================================\n"
                                                         "\n"},
        {"member card with empty CNP", {"--member", "3"}, "", kBanner + "\n"
                                                                        "================================================================================\n"
                                                                        "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #15 (Index fișier: 3)\n"
                                                                        "================================================================================\n"
                                                                        "  Nume și Prenume    : GHEORGHIU-DEJ ALEXANDRINA\n"
                                                                        "  CNP                : Nespecificat\n"
                                                                        "  Act Identitate     : CI seria  nr. 0 emis de  la \n"
                                                                        "  Adresă Reședință   : , , Jud. \n"
                                                                        "  Ocupație / Funcție : \n"
                                                                        "  Angajator / Unitate: \n"
                                                                        "  Cod Secție Salarii : \n"
                                                                        "--------------------------------------------------------------------------------\n"
                                                                        "  SITUAȚIE FOND SOCIAL:\n"
                                                                        "    - Sold Curent Fond Social       :         0.00 RON\n"
                                                                        "    - Sold Inițial (Început An)    :         0.00 RON\n"
                                                                        "    - Cotizație Lunară Stabilită    :         0.00 RON\n"
                                                                        "--------------------------------------------------------------------------------\n"
                                                                        "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
                                                                        "    - Valoare Împrumut Aprobat      :         0.00 RON\n"
                                                                        "    - Sold Principal Rămas de Plată :         0.00 RON\n"
                                                                        "    - Total Dobândă Contractată     :         0.00 RON\n"
                                                                        "    - Sold Dobândă Neachitată       :         0.00 RON\n"
                                                                        "================================================================================\n"
                                                                        "\n"},
        {"member index equal to the member count", {"--member", "4"}, "", kBanner,
         "Error: IndexOutOfBounds { requested: 4, total: 4 }", 1},
        {"accounts", {"--accounts"}, "", kBanner + "\n"
                                                   "=== PLAN DE CONTURI ȘI BALANȚĂ (2 conturi) ===\n"
                                                   "Simbol Cont    | T | Denumire Cont                  |  Sold Init D |  Sold Init C |   Sold Final\n"
                                                   "---------------+---+--------------------------------+--------------+--------------+-------------\n"
                                                   "5311.01        | A | Casa în lei                    |      1200.50 |         0.00 |      3400.25\n"
                                                   "113.01.01      | B | Dobânzi de încasat de la me... |         0.00 |     98000.00 |     -1250.40\n"
                                                   "\n"},
        {"conturi", {"--conturi"}, "", kBanner + "\n"
                                                 "=== PLAN DE CONTURI ȘI BALANȚĂ (2 conturi) ===\n"
                                                 "Simbol Cont    | T | Denumire Cont                  |  Sold Init D |  Sold Init C |   Sold Final\n"
                                                 "---------------+---+--------------------------------+--------------+--------------+-------------\n"
                                                 "5311.01        | A | Casa în lei                    |      1200.50 |         0.00 |      3400.25\n"
                                                 "113.01.01      | B | Dobânzi de încasat de la me... |         0.00 |     98000.00 |     -1250.40\n"
                                                 "\n"},
        {"vouchers by card number", {"--vouchers", "77"}, "", kBanner + "\n"
                                                                        "=== REZULTATE CĂUTARE CHITANȚE PENTRU '77' (Găsite: 1) ===\n"
                                                                        "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
                                                                        "-------------+------------+---------------------------+----------+----------------------+-----------\n"
                                                                        "1471032      | 05.07.2021 | ŞTEFĂNESCU ANA            | 77       | PL. AJUTOR DECES     | abc       \n"
                                                                        "\n"},
        {"chitante by receipt number part", {"--chitante", "1471"}, "", kBanner + "\n"
                                                                                  "=== REZULTATE CĂUTARE CHITANȚE PENTRU '1471' (Găsite: 2) ===\n"
                                                                                  "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
                                                                                  "-------------+------------+---------------------------+----------+----------------------+-----------\n"
                                                                                  "1471031      | 06.07.2021 | POPESCU ION               | 4090     | INC. COTIZATIE       | dmr       \n"
                                                                                  "1471032      | 05.07.2021 | ŞTEFĂNESCU ANA            | 77       | PL. AJUTOR DECES     | abc       \n"
                                                                                  "\n"},
        {"ledger without a year", {"--ledger", "5311"}, "", kBanner + "\n"
                                                                      "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===\n"
                                                                      "  Rulaj Debit: 250.00 RON | Rulaj Credit: 120.50 RON | Total Înregistrări: 3\n"
                                                                      "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
                                                                      "-----------+------------------------------+--------------+----------------+--------------+-------\n"
                                                                      "101        | POPESCU ION                  | 5311.01      | 113.01.01      |        50.00 | 2021  \n"
                                                                      "102        | ŞTEFĂNESCU ANA               | 461          | 5311.01        |       120.50 | 2021  \n"
                                                                      "901        | POPESCU ION                  | 5311.01      | 113.01.01      |       200.00 | 2020  \n"
                                                                      "\n"},
        {"fisa-cont", {"--fisa-cont", "5311"}, "", kBanner + "\n"
                                                             "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===\n"
                                                             "  Rulaj Debit: 250.00 RON | Rulaj Credit: 120.50 RON | Total Înregistrări: 3\n"
                                                             "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
                                                             "-----------+------------------------------+--------------+----------------+--------------+-------\n"
                                                             "101        | POPESCU ION                  | 5311.01      | 113.01.01      |        50.00 | 2021  \n"
                                                             "102        | ŞTEFĂNESCU ANA               | 461          | 5311.01        |       120.50 | 2021  \n"
                                                             "901        | POPESCU ION                  | 5311.01      | 113.01.01      |       200.00 | 2020  \n"
                                                             "\n"},
        {"the first one-shot option wins", {"--accounts", "--member", "0", "--search", "pop"}, "",
         kBanner + "\n"
                   "=== REZULTATE CĂUTARE PENTRU 'pop' (Găsiți: 1) ===\n"
                   "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
                   "-------+---------------------------+---------------+--------------+--------------+----------------\n"
                   "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
                   "\n"},
        {"member after accounts", {"--accounts", "--member", "1"}, "", kBanner + "\n"
                                                                                 "================================================================================\n"
                                                                                 "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #77 (Index fișier: 1)\n"
                                                                                 "================================================================================\n"
                                                                                 "  Nume și Prenume    : ŞTEFĂNESCU ANA\n"
                                                                                 "  Nume Secundar      : ANA MARIA\n"
                                                                                 "  CNP                : 2900215400123\n"
                                                                                 "  Act Identitate     : CI seria  nr. 0 emis de  la \n"
                                                                                 "  Adresă Reședință   : , , Jud. \n"
                                                                                 "  Ocupație / Funcție : \n"
                                                                                 "  Angajator / Unitate: PRIMĂRIA\n"
                                                                                 "  Cod Secție Salarii : \n"
                                                                                 "--------------------------------------------------------------------------------\n"
                                                                                 "  SITUAȚIE FOND SOCIAL:\n"
                                                                                 "    - Sold Curent Fond Social       :       320.00 RON\n"
                                                                                 "    - Sold Inițial (Început An)    :         0.00 RON\n"
                                                                                 "    - Cotizație Lunară Stabilită    :         0.00 RON\n"
                                                                                 "--------------------------------------------------------------------------------\n"
                                                                                 "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
                                                                                 "    - Valoare Împrumut Aprobat      :         0.00 RON\n"
                                                                                 "    - Sold Principal Rămas de Plată :         0.00 RON\n"
                                                                                 "    - Total Dobândă Contractată     :         0.00 RON\n"
                                                                                 "    - Sold Dobândă Neachitată       :         0.00 RON\n"
                                                                                 "================================================================================\n"
                                                                                 "\n"},
    });
}

TEST(EndToEndTest, OneShotReportsOnMissingAndMisSizedFiles) {
    run_cases({
        {"search without BAZA.WOK", {"--search", "pop"}, "", kBanner,
         "Error: FileNotFound(\"woc/2021/07/BAZA.WOK\")", 1,
         [](const auto& archive) { remove_file(archive, "BAZA.WOK"); }},
        {"member card with a mis-sized BAZA.WOK", {"--member", "0"}, "", kBanner,
         "Error: InvalidFileSize { file: \"woc/2021/07/BAZA.WOK\", size: 4097, expected_record_size: 2048 }", 1,
         [](const auto& archive) { write_odd_file(archive, "BAZA.WOK", 4097); }},
        {"member card without IMPRUMUT.WOK", {"--member", "0"}, "", kBanner + "\n"
                                                                              "================================================================================\n"
                                                                              "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #4090 (Index fișier: 0)\n"
                                                                              "================================================================================\n"
                                                                              "  Nume și Prenume    : POPESCU ION\n"
                                                                              "  CNP                : 1850101123456\n"
                                                                              "  Act Identitate     : CI seria XB nr. 123456 emis de SPCLEP Iaşi la 12.03.2015\n"
                                                                              "  Adresă Reședință   : Str. Lalelelor 4, Iaşi, Jud. Iaşi\n"
                                                                              "  Ocupație / Funcție : INGINER\n"
                                                                              "  Angajator / Unitate: SC ALFA CONSTRUCT SRL\n"
                                                                              "  Cod Secție Salarii : S01\n"
                                                                              "--------------------------------------------------------------------------------\n"
                                                                              "  SITUAȚIE FOND SOCIAL:\n"
                                                                              "    - Sold Curent Fond Social       :      1500.50 RON\n"
                                                                              "    - Sold Inițial (Început An)    :      1200.00 RON\n"
                                                                              "    - Cotizație Lunară Stabilită    :        50.00 RON\n"
                                                                              "--------------------------------------------------------------------------------\n"
                                                                              "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
                                                                              "    - Valoare Împrumut Aprobat      :      5000.00 RON\n"
                                                                              "    - Sold Principal Rămas de Plată :      3200.75 RON\n"
                                                                              "    - Total Dobândă Contractată     :       410.20 RON\n"
                                                                              "    - Sold Dobândă Neachitată       :        95.10 RON\n"
                                                                              "================================================================================\n"
                                                                              "\n", "", 0,
         [](const auto& archive) { remove_file(archive, "IMPRUMUT.WOK"); }},
        {"member card with a mis-sized IMPRUMUT.WOK", {"--member", "0"}, "", kBanner + "\n"
                                                                                       "================================================================================\n"
                                                                                       "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #4090 (Index fișier: 0)\n"
                                                                                       "================================================================================\n"
                                                                                       "  Nume și Prenume    : POPESCU ION\n"
                                                                                       "  CNP                : 1850101123456\n"
                                                                                       "  Act Identitate     : CI seria XB nr. 123456 emis de SPCLEP Iaşi la 12.03.2015\n"
                                                                                       "  Adresă Reședință   : Str. Lalelelor 4, Iaşi, Jud. Iaşi\n"
                                                                                       "  Ocupație / Funcție : INGINER\n"
                                                                                       "  Angajator / Unitate: SC ALFA CONSTRUCT SRL\n"
                                                                                       "  Cod Secție Salarii : S01\n"
                                                                                       "--------------------------------------------------------------------------------\n"
                                                                                       "  SITUAȚIE FOND SOCIAL:\n"
                                                                                       "    - Sold Curent Fond Social       :      1500.50 RON\n"
                                                                                       "    - Sold Inițial (Început An)    :      1200.00 RON\n"
                                                                                       "    - Cotizație Lunară Stabilită    :        50.00 RON\n"
                                                                                       "--------------------------------------------------------------------------------\n"
                                                                                       "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
                                                                                       "    - Valoare Împrumut Aprobat      :      5000.00 RON\n"
                                                                                       "    - Sold Principal Rămas de Plată :      3200.75 RON\n"
                                                                                       "    - Total Dobândă Contractată     :       410.20 RON\n"
                                                                                       "    - Sold Dobândă Neachitată       :        95.10 RON\n",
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
}

TEST(EndToEndTest, InteractiveStartAndEnd) {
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
                                                                 "\n"
                                                                 "\n"
                                                                 "=== LISTĂ MEMBRI C.A.R. (Afișați 1-4 din 4) ===\n"
                                                                 "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                                                                 "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                                                                 "0      | POPESCU ION               | 1850101123456 |      1500.50 |      5000.00 |      3200.75\n"
                                                                 "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                                                                 "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                                                                 "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
                                                                 "\n"
                                                                 "\n"
                                                                 "Comenzi disponibile: 'list [offset] [limit]', 'search <nume/cnp>', 'member <index>', 'vouchers <nr/nume>', 'ledger <cont>', 'accounts', 'fir', 'config', 'dir <cale>', 'lang <ro|en>', 'gui', 'help', 'quit'\n"
                                                                 "Veltora Legacy [read-only]> ", "", 0,
         [](const auto& archive) {
             for (const char* name : {"IMPRUMUT.WOK", "CONTURI.WOK", "GIRANT.WOK"}) remove_file(archive, name);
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
}

TEST(EndToEndTest, InteractiveCommands) {
    run_cases({
        {"list with offset and limit", {"-i"}, "LIST 1 2\n", kInteractiveStart + "\n"
                                                                                 "=== LISTĂ MEMBRI C.A.R. (Afișați 2-3 din 4) ===\n"
                                                                                 "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                                                                                 "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                                                                                 "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                                                                                 "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                                                                                 "\n" + kPrompt},
        {"list with invalid numbers", {"-i"}, "list x\nlist 1 y\n",
         kInteractiveStart + "\n"
                             "=== LISTĂ MEMBRI C.A.R. (Afișați 1-4 din 4) ===\n"
                             "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                             "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                             "0      | POPESCU ION               | 1850101123456 |      1500.50 |      5000.00 |      3200.75\n"
                             "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                             "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                             "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
                             "\n" + kPrompt + "\n"
                                                     "=== LISTĂ MEMBRI C.A.R. (Afișați 2-4 din 4) ===\n"
                                                     "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                                                     "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                                                     "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                                                     "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                                                     "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
                                                     "\n" + kPrompt},
        {"list past the end", {"-i"}, "list 100\n", kInteractiveStart + "\n"
                                                                        "=== LISTĂ MEMBRI C.A.R. (Afișați 101-4 din 4) ===\n"
                                                                        "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                                                                        "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                                                                        "\n" + kPrompt},
        {"search", {"-i"}, "search\nsearch popescu    ion\n",
         kInteractiveStart + "Utilizare: search <termen>\n" + kPrompt + "\n"
                                                                        "=== REZULTATE CĂUTARE PENTRU 'popescu ion' (Găsiți: 1) ===\n"
                                                                        "Index  | Nume și Prenume           | CNP           | Fond Social  | Sold Împr.   | Secție / Angajator\n"
                                                                        "-------+---------------------------+---------------+--------------+--------------+----------------\n"
                                                                        "0      | POPESCU ION               | 1850101123456 |      1500.50 |      3200.75 | SC ALFA CONS...\n"
                                                                        "\n" + kPrompt},
        {"vouchers", {"-i"}, "vouchers\nchitante\nvouchers 77\n",
         kInteractiveStart + "Utilizare: vouchers <numar_chitanta_sau_nume>\n" + kPrompt +
             "Utilizare: vouchers <numar_chitanta_sau_nume>\n" + kPrompt + "\n"
                                                                           "=== REZULTATE CĂUTARE CHITANȚE PENTRU '77' (Găsite: 1) ===\n"
                                                                           "Nr. Chitanță | Data       | Nume Plătitor             | Fișă     | Operațiune           | Casier    \n"
                                                                           "-------------+------------+---------------------------+----------+----------------------+-----------\n"
                                                                           "1471032      | 05.07.2021 | ŞTEFĂNESCU ANA            | 77       | PL. AJUTOR DECES     | abc       \n"
                                                                           "\n" + kPrompt},
        {"ledger", {"-i"}, "ledger\nfisa\nledger 5311\nfisa 5311 2020\n",
         kInteractiveStart + "Utilizare: ledger <simbol_cont> [an]\n" + kPrompt +
             "Utilizare: ledger <simbol_cont> [an]\n" + kPrompt + "\n"
                                                                  "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===\n"
                                                                  "  Rulaj Debit: 250.00 RON | Rulaj Credit: 120.50 RON | Total Înregistrări: 3\n"
                                                                  "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
                                                                  "-----------+------------------------------+--------------+----------------+--------------+-------\n"
                                                                  "101        | POPESCU ION                  | 5311.01      | 113.01.01      |        50.00 | 2021  \n"
                                                                  "102        | ŞTEFĂNESCU ANA               | 461          | 5311.01        |       120.50 | 2021  \n"
                                                                  "901        | POPESCU ION                  | 5311.01      | 113.01.01      |       200.00 | 2020  \n"
                                                                  "\n" + kPrompt + "\n"
                                                                                           "=== FIȘĂ DE CONT '5311' (Arhivă: 2020) ===\n"
                                                                                           "  Rulaj Debit: 200.00 RON | Rulaj Credit: 0.00 RON | Total Înregistrări: 1\n"
                                                                                           "Nr. Act    | Partener / Membru            | Debit        | Credit         |   Sumă (RON) | An    \n"
                                                                                           "-----------+------------------------------+--------------+----------------+--------------+-------\n"
                                                                                           "901        | POPESCU ION                  | 5311.01      | 113.01.01      |       200.00 | 2020  \n"
                                                                                           "\n" +
             kPrompt},
        {"member", {"-i"}, "member\nmember -1\nmember 1\n",
         kInteractiveStart + "Utilizare: member <index>\n" + kPrompt + "Index invalid. Utilizare: member <număr>\n" +
             kPrompt + "\n"
                       "================================================================================\n"
                       "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #77 (Index fișier: 1)\n"
                       "================================================================================\n"
                       "  Nume și Prenume    : ŞTEFĂNESCU ANA\n"
                       "  Nume Secundar      : ANA MARIA\n"
                       "  CNP                : 2900215400123\n"
                       "  Act Identitate     : CI seria  nr. 0 emis de  la \n"
                       "  Adresă Reședință   : , , Jud. \n"
                       "  Ocupație / Funcție : \n"
                       "  Angajator / Unitate: PRIMĂRIA\n"
                       "  Cod Secție Salarii : \n"
                       "--------------------------------------------------------------------------------\n"
                       "  SITUAȚIE FOND SOCIAL:\n"
                       "    - Sold Curent Fond Social       :       320.00 RON\n"
                       "    - Sold Inițial (Început An)    :         0.00 RON\n"
                       "    - Cotizație Lunară Stabilită    :         0.00 RON\n"
                       "--------------------------------------------------------------------------------\n"
                       "  SITUAȚIE ÎMPRUMUT ACTIV (din fișa membrului):\n"
                       "    - Valoare Împrumut Aprobat      :         0.00 RON\n"
                       "    - Sold Principal Rămas de Plată :         0.00 RON\n"
                       "    - Total Dobândă Contractată     :         0.00 RON\n"
                       "    - Sold Dobândă Neachitată       :         0.00 RON\n"
                       "================================================================================\n"
                       "\n" + kPrompt},
        {"member past the end", {"-i"}, "member 4\nhelp\n", kInteractiveStart,
         "Error: IndexOutOfBounds { requested: 4, total: 4 }", 1},
        {"accounts", {"-i"}, "accounts\nconturi\n", kInteractiveStart + "\n"
                                                                        "=== PLAN DE CONTURI ȘI BALANȚĂ (2 conturi) ===\n"
                                                                        "Simbol Cont    | T | Denumire Cont                  |  Sold Init D |  Sold Init C |   Sold Final\n"
                                                                        "---------------+---+--------------------------------+--------------+--------------+-------------\n"
                                                                        "5311.01        | A | Casa în lei                    |      1200.50 |         0.00 |      3400.25\n"
                                                                        "113.01.01      | B | Dobânzi de încasat de la me... |         0.00 |     98000.00 |     -1250.40\n"
                                                                        "\n" + kPrompt + "\n"
                                                                                            "=== PLAN DE CONTURI ȘI BALANȚĂ (2 conturi) ===\n"
                                                                                            "Simbol Cont    | T | Denumire Cont                  |  Sold Init D |  Sold Init C |   Sold Final\n"
                                                                                            "---------------+---+--------------------------------+--------------+--------------+-------------\n"
                                                                                            "5311.01        | A | Casa în lei                    |      1200.50 |         0.00 |      3400.25\n"
                                                                                            "113.01.01      | B | Dobânzi de încasat de la me... |         0.00 |     98000.00 |     -1250.40\n"
                                                                                            "\n" + kPrompt},
        {"summary", {"-i"}, "summary\n", kInteractiveStart + "\n"
                                                             "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                             "  [✓] BAZA.WOK      : 4 membri înregistrați\n"
                                                             "  [✓] IMPRUMUT.WOK  : 1 blocuri de credit alocate\n"
                                                             "  [✓] CONTURI.WOK   : 2 conturi contabile\n"
                                                             "  [✓] GIRANT.WOK    : 1 giranți înregistrați\n"
                                                             "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                                                             "-------------------------------\n"
                                                             "\n" + kPrompt},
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
                   "\n"
                   "\n"
                   "=== LISTĂ MEMBRI C.A.R. (Afișați 1-4 din 4) ===\n"
                   "Index  | Nume și Prenume           | CNP           | Fond Social  | Împrumut     | Sold Împr.  \n"
                   "-------+---------------------------+---------------+--------------+--------------+-------------\n"
                   "0      | POPESCU ION               | 1850101123456 |      1500.50 |      5000.00 |      3200.75\n"
                   "1      | ŞTEFĂNESCU ANA            | 2900215400123 |       320.00 |         0.00 |         0.00\n"
                   "2      | VASILESCU-DUMITRESCU M... | 1700512080011 |       -15.25 |         0.00 |         0.00\n"
                   "3      | GHEORGHIU-DEJ ALEXANDRINA |               |         0.00 |         0.00 |         0.00\n"
                   "\n"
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
}

TEST(EndToEndTest, DirRewritesTheSettingsFile) {
    fx::FixtureArchive archive;
    write_standard_archive(archive);
    const ProcessResult result = run_process(VELTORA_BINARY, archive.root(), {"-i"}, "dir woc/2020/12\nquit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string rule = "; " + std::string(78, '=') + "\n";
    EXPECT_EQ(read_file(archive.root() / "config.ini"),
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
    const ProcessResult result = run_process(VELTORA_BINARY, archive.root(),
                                             {"-i", "--config", "missing/config.ini", "--dir", "woc/2021/07"},
                                             "dir woc/2020/12\nsummary\n");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string expected_start = kInteractiveStart + "Eroare la scriere config.ini: ";
    ASSERT_EQ(result.out.substr(0, expected_start.size()), expected_start);
    const std::string after_error = result.out.substr(result.out.find('\n', expected_start.size()) + 1);
    EXPECT_EQ(after_error, std::string("\n"
                                       "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                       "  [-] BAZA.WOK      : Lipsă în woc/2020/12\n"
                                       "  [-] IMPRUMUT.WOK  : Lipsă\n"
                                       "  [-] CONTURI.WOK   : Lipsă\n"
                                       "  [-] GIRANT.WOK    : Lipsă\n"
                                       "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                                       "-------------------------------\n"
                                       "\n") + kPrompt + "\n"
                                                                   "--- SUMAR FIȘIERE MOȘTENITE ---\n"
                                                                   "  [-] BAZA.WOK      : Lipsă în woc/2020/12\n"
                                                                   "  [-] IMPRUMUT.WOK  : Lipsă\n"
                                                                   "  [-] CONTURI.WOK   : Lipsă\n"
                                                                   "  [-] GIRANT.WOK    : Lipsă\n"
                                                                   "  [✓] FIR/chitanta  : Șablon XML valid (2 elemente layout)\n"
                                                                   "-------------------------------\n"
                                                                   "\n" + kPrompt);
    EXPECT_FALSE(fs::exists(archive.root() / "missing"));
}

TEST(EndToEndTest, GuiCommandReturnsToThePromptWhenNoWindowCanOpen) {
    fx::FixtureArchive archive;
    write_standard_archive(archive);
    const ProcessResult result =
        run_process(VELTORA_BINARY, archive.root(), {"-i"}, "gui\nquit\n", {"DISPLAY", "WAYLAND_DISPLAY"},
                    {{"QT_QPA_PLATFORM", "xcb"}});
    // The toolkit may explain on standard error why it cannot open a window; that is its own text.
    EXPECT_EQ(result.out, kInteractiveStart + "Pornire interfață grafică nativă...\n" + kPrompt +
                              "Ieșire din utilitarul de vizualizare.\n");
    EXPECT_EQ(result.status, 0);
}

#ifdef VELTORA_SAMPLE_TOOL
// The generated small sample: every report runs through to the end on realistic data.
TEST(EndToEndTest, SmallSampleRunsEveryReport) {
    // The test binary does not depend on the generator target; build it first (veltora-sample).
    if (!fs::exists(VELTORA_SAMPLE_TOOL)) GTEST_SKIP() << "sample generator not built: " << VELTORA_SAMPLE_TOOL;
    fx::FixtureArchive archive;
    const ProcessResult generated =
        run_process(VELTORA_SAMPLE_TOOL, archive.root(), {"--size", "small", "--out", "."}, "");
    ASSERT_EQ(generated.status, 0) << generated.err;
    const ProcessResult result = run_process(
        VELTORA_BINARY, archive.root(), {"-i"},
        "summary\nlist 0 5\nsearch a\nmember 0\nvouchers 1\nledger 5311\naccounts\nfir\nconfig\nquit\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* title : {"--- SUMAR FIȘIERE MOȘTENITE ---", "=== LISTĂ MEMBRI C.A.R. (Afișați 1-5 din ",
                              "=== REZULTATE CĂUTARE PENTRU 'a' (Găsiți: ", "  FIȘĂ INDIVIDUALĂ MEMBRU C.A.R. #",
                              "=== REZULTATE CĂUTARE CHITANȚE PENTRU '1' (Găsite: ",
                              "=== FIȘĂ DE CONT '5311' (Arhivă: Toate) ===", "=== PLAN DE CONTURI ȘI BALANȚĂ (",
                              "=== ȘABLON CHITANȚĂ XML (FIR/chitanta.xml) ===", "Ieșire din utilitarul de vizualizare.\n"}) {
        EXPECT_NE(result.out.find(title), std::string::npos) << title;
    }
}
#endif

}  // namespace
}  // namespace veltora::console
