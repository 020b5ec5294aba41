// A journal that exists but cannot be read (a folder, a FIFO or a file of a bad size under its
// name): every console road to the account sheet prints the sheet exactly as if that folder held
// no journal, ends with status 0, and says on standard error, in one line, which file was left out
// and why. Standard output carries nothing of it, so a script reading the report is unaffected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reliability/hostile_archive.hpp"

namespace veltora::reliability {
namespace {

enum class Spoil { Directory, Fifo, BadSize };

struct UnreadableCase {
    const char* name;
    Spoil spoil;
    std::string message;  // the operator message after "nu a putut fi citit: "
};

const char* const kJournal = "woc/2020/12/ARHCONT.WOK";

std::vector<UnreadableCase> unreadable_cases() {
    return {
        {"folder", Spoil::Directory, "Eroare I/O: Is a directory (os error 21)"},
        {"FIFO", Spoil::Fifo, "Eroare I/O: not a regular file (FIFO)"},
        {"cut", Spoil::BadSize,
         "Dimensiune invalidă pentru 'woc/2020/12/ARHCONT.WOK': 87 octeți nu este divizibil cu 82"},
    };
}

void spoil(const fs::path& journal, Spoil how) {
    switch (how) {
        case Spoil::Directory: HostileArchive::replace(journal, Stand::Directory); break;
        case Spoil::Fifo: HostileArchive::replace(journal, Stand::Fifo); break;
        case Spoil::BadSize: HostileArchive::resize(journal, 82 + 5); break;
    }
}

struct Road {
    std::vector<std::string> args;
    std::string stdin_text;
};

// --ledger, the prompt's ledger and fisa commands, and a year that names the spoiled folder.
const std::vector<Road> kRoads = {
    {{"--ledger", "5311"}, ""},
    {{"--fisa-cont", "5311"}, ""},
    {{"--cli"}, "ledger 5311\nquit\n"},
    {{"--cli"}, "fisa 5311 2020\nquit\n"},
};

TEST(HostileUnreadable, JournalLeftOutIsNamedOnStandardErrorOnly) {
    for (const UnreadableCase& c : unreadable_cases()) {
        for (const Road& road : kRoads) {
            SCOPED_TRACE(std::string(c.name) + ", " + road.args.front() + " " + road.stdin_text);
            // What the program printed before it named skipped files: the sheet without that journal.
            const HostileArchive intact;
            const RunResult full = intact.run(road.args, road.stdin_text);
            fs::remove(intact.root() / kJournal);
            const RunResult without = intact.run(road.args, road.stdin_text);
            ASSERT_EQ(without.exit_status, 0) << without.describe();
            ASSERT_NE(full.out, without.out);  // the journal does count when it can be read

            const HostileArchive archive;
            spoil(archive.root() / kJournal, c.spoil);
            const TreeSnapshot before = archive.snapshot();
            const RunResult run = archive.run(road.args, road.stdin_text);

            expect_clean_end(run, 0, before, archive);
            EXPECT_EQ(run.out, without.out);
            EXPECT_EQ(run.err, std::string("Atenție: ") + kJournal + " nu a putut fi citit: " + c.message + "\n");
        }
    }
}

// The console's member card reads BAZA.WOK and IMPRUMUT.WOK only; a broken journal is not its
// concern and it says nothing about one.
TEST(HostileUnreadable, MemberCardDoesNotReadJournals) {
    const HostileArchive archive;
    spoil(archive.root() / kJournal, Spoil::Directory);
    const TreeSnapshot before = archive.snapshot();
    const RunResult run = archive.run({"--member", "0"});
    expect_clean_end(run, 0, before, archive);
    EXPECT_NE(run.out.find("POPESCU ION"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace veltora::reliability
