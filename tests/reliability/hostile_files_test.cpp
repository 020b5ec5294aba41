// A FIFO, a directory or a dangling symbolic link in the place of every legacy file, of the
// receipt template and of the settings file; a symbolic-link loop in the archive tree. Each run
// of the real binary ends in time with the documented error or fallback and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reliability/hostile_archive.hpp"

namespace veltora::reliability {
namespace {

const std::string kFifoError = R"x(Error: Io(Custom { kind: InvalidInput, message: "not a regular file (FIFO)" }))x";
const std::string kDirectoryError = R"x(Error: Io(Os { code: 21, kind: IsADirectory, message: "Is a directory" }))x";

const std::string kFifoMessage = "Eroare I/O: not a regular file (FIFO)";
const std::string kDirectoryMessage = "Eroare I/O: Is a directory (os error 21)";

std::string skipped_journal(std::string_view folder, std::string_view message) {
    return "Atenție: woc/" + std::string(folder) + "/ARHCONT.WOK nu a putut fi citit: " + std::string(message);
}

std::string not_found(std::string_view file) {
    return "Error: FileNotFound(\"woc/2021/07/" + std::string(file) + "\")";
}

std::string settings_left_alone(std::string_view reason) {
    return "Atenție: fișierul de setări config.ini nu poate fi folosit (" + std::string(reason) +
           ") și a fost lăsat neatins. Se continuă cu căile detectate.";
}

struct SpecialFileCase {
    std::string file;  // relative to the archive root
    Stand stand;
    std::vector<std::string> args;
    std::string stdin_text;
    int status;
    std::string first_err_line;  // empty: nothing on standard error
    std::string shown;           // a text standard output must hold (the fallback); may be empty
};

std::vector<SpecialFileCase> special_file_cases() {
    const std::string quit = "quit\n";
    return {
        // The member registry: every member report needs it.
        {"woc/2021/07/BAZA.WOK", Stand::Fifo, {"--search", "pop"}, "", 1, kFifoError, ""},
        {"woc/2021/07/BAZA.WOK", Stand::Directory, {"--member", "0"}, "", 1, kDirectoryError, ""},
        {"woc/2021/07/BAZA.WOK", Stand::DanglingLink, {"--search", "pop"}, "", 1, not_found("BAZA.WOK"), ""},
        {"woc/2021/07/BAZA.WOK",
         Stand::DanglingLink,
         {"--cli"},
         quit,
         1,
         not_found("BAZA.WOK"),
         "  [-] BAZA.WOK      : Lipsă în woc/2021/07"},
        // Loan blocks: only the member card's contract section reads them; missing drops it.
        {"woc/2021/07/IMPRUMUT.WOK", Stand::Fifo, {"--member", "0"}, "", 1, kFifoError, ""},
        {"woc/2021/07/IMPRUMUT.WOK", Stand::Directory, {"--member", "0"}, "", 1, kDirectoryError, ""},
        {"woc/2021/07/IMPRUMUT.WOK", Stand::DanglingLink, {"--member", "0"}, "", 0, "", "POPESCU ION"},
        // Chart of accounts.
        {"woc/2021/07/CONTURI.WOK", Stand::Fifo, {"--accounts"}, "", 1, kFifoError, ""},
        {"woc/2021/07/CONTURI.WOK", Stand::Directory, {"--accounts"}, "", 1, kDirectoryError, ""},
        {"woc/2021/07/CONTURI.WOK", Stand::DanglingLink, {"--accounts"}, "", 1, not_found("CONTURI.WOK"), ""},
        // Guarantors: the console's file summary counts them.
        {"woc/2021/07/GIRANT.WOK", Stand::Fifo, {"--cli"}, quit, 1, kFifoError, ""},
        {"woc/2021/07/GIRANT.WOK", Stand::Directory, {"--cli"}, quit, 1, kDirectoryError, ""},
        {"woc/2021/07/GIRANT.WOK", Stand::DanglingLink, {"--cli"}, quit, 0, "", "  [-] GIRANT.WOK    : Lipsă"},
        // Cash-desk documents: the receipt search says itself when the file is missing.
        {"woc/2021/07/ACTE.WOK", Stand::Fifo, {"--vouchers", "147"}, "", 1, kFifoError, ""},
        {"woc/2021/07/ACTE.WOK", Stand::Directory, {"--vouchers", "147"}, "", 1, kDirectoryError, ""},
        {"woc/2021/07/ACTE.WOK", Stand::DanglingLink, {"--vouchers", "147"}, "", 0, "", "ACTE.WOK"},
        // Journals: a folder whose journal cannot be opened is skipped and named on standard error;
        // the older one still shows. A dangling link is no journal at all: nothing to say.
        {"woc/2021/07/ARHCONT.WOK",
         Stand::Fifo,
         {"--ledger", "5311"},
         "",
         0,
         skipped_journal("2021/07", kFifoMessage),
         "| 2020"},
        {"woc/2021/07/ARHCONT.WOK",
         Stand::Directory,
         {"--ledger", "5311"},
         "",
         0,
         skipped_journal("2021/07", kDirectoryMessage),
         "| 2020"},
        {"woc/2021/07/ARHCONT.WOK", Stand::DanglingLink, {"--ledger", "5311"}, "", 0, "", "| 2020"},
        {"woc/2020/12/ARHCONT.WOK",
         Stand::Fifo,
         {"--ledger", "5311"},
         "",
         0,
         skipped_journal("2020/12", kFifoMessage),
         "| 2021"},
        // The receipt template: absent, whatever stands in its place.
        {"FIR/chitanta.xml",
         Stand::Fifo,
         {"--cli"},
         "fir\nquit\n",
         0,
         "",
         "Nu s-a găsit șablonul 'chitanta.xml' în directorul FIR: FIR"},
        {"FIR/chitanta.xml",
         Stand::Directory,
         {"--cli"},
         "fir\nquit\n",
         0,
         "",
         "  [-] FIR/chitanta  : Lipsă chitanta.xml în FIR"},
        {"FIR/chitanta.xml",
         Stand::DanglingLink,
         {"--cli"},
         "fir\nquit\n",
         0,
         "",
         "Nu s-a găsit șablonul 'chitanta.xml' în directorul FIR: FIR"},
        // The settings file: detected defaults are used, the run goes on and says why.
        {"config.ini",
         Stand::Fifo,
         {"--search", "pop"},
         "",
         0,
         settings_left_alone("nu este un fișier obișnuit"),
         "POPESCU ION"},
        {"config.ini",
         Stand::Directory,
         {"--search", "pop"},
         "",
         0,
         settings_left_alone("Is a directory"),
         "POPESCU ION"},
        {"config.ini",
         Stand::DanglingLink,
         {"--search", "pop"},
         "",
         0,
         "Atenție: fișierul de setări config.ini nu a fost scris (No such file or directory). Se continuă cu căile "
         "detectate.",
         "POPESCU ION"},
        {"config.ini",
         Stand::Directory,
         {"--cli"},
         "dir woc/2020/12\nquit\n",
         0,
         settings_left_alone("Is a directory"),
         "Eroare la scriere config.ini: Is a directory"},
    };
}

TEST(HostileFiles, SpecialFilesInPlaceOfEveryFile) {
    for (const SpecialFileCase& c : special_file_cases()) {
        SCOPED_TRACE(c.file + " as " + stand_name(c.stand) + ", " + c.args.front());
        const HostileArchive archive;
        HostileArchive::replace(archive.root() / c.file, c.stand);
        const TreeSnapshot before = archive.snapshot();

        const RunResult result = archive.run(c.args, c.stdin_text);

        expect_clean_end(result, c.status, before, archive);
        EXPECT_EQ(result.first_err_line(), c.first_err_line);
        if (!c.shown.empty()) {
            EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
        }
    }
}

// A FIFO as the settings file is never opened for writing: with no reader that open would
// wait forever. The directory change still takes effect and the write failure is shown.
TEST(HostileFiles, SettingsFifoIsNotWaitedOnWhenSaving) {
    const HostileArchive archive;
    HostileArchive::replace(archive.root() / "config.ini", Stand::Fifo);
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--cli"}, "dir woc/2020/12\nsummary\nquit\n");

    expect_clean_end(result, 0, before, archive);
    EXPECT_NE(result.out.find("Eroare la scriere config.ini: "), std::string::npos) << result.out;
    EXPECT_TRUE(fs::is_fifo(archive.root() / "config.ini"));
}

// A settings path that names a legacy file (a mistyped --config, a config.ini linked to one) is
// read like any settings file but never written: not when loading replaces an unreadable file,
// not when "dir" or "fir-dir" save.
TEST(HostileFiles, SettingsPathNamingALegacyFileIsNeverWritten) {
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string stdin_text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"--config naming BAZA.WOK", {"--config", "woc/2021/07/BAZA.WOK", "--search", "pop"}, "", "POPESCU ION"},
        {"--config naming chitanta.xml, then fir-dir",
         {"--config", "FIR/chitanta.xml", "--cli"},
         "fir-dir FIR\nquit\n",
         "Eroare la scriere config.ini: fișier moștenit, nu se suprascrie: FIR/chitanta.xml"},
        {"config.ini linked to ACTE.WOK, then dir",
         {"--cli"},
         "dir woc/2020/12\nquit\n",
         "Eroare la scriere config.ini: fișier moștenit, nu se suprascrie: config.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostileArchive archive;
        fs::create_symlink("woc/2021/07/ACTE.WOK", archive.root() / "config.ini");
        const TreeSnapshot before = archive.snapshot();

        const RunResult result = archive.run(c.args, c.stdin_text);

        expect_clean_end(result, 0, before, archive);
        EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
    }
}

// Links that lead back up the tree, and a link to itself: every archive folder is read once.
TEST(HostileFiles, SymbolicLinkLoopsInTheArchiveTree) {
    const HostileArchive archive;
    fs::create_directory_symlink("../..", archive.root() / "woc/2021/07/up");          // back to woc
    fs::create_directory_symlink("../2021", archive.root() / "woc/2020/12/sideways");  // into a sibling
    fs::create_symlink("self", archive.root() / "woc/self");                           // ELOOP
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--ledger", "5311"});

    expect_clean_end(result, 0, before, archive);
    EXPECT_NE(result.out.find("Total Înregistrări: 3"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace veltora::reliability
