// The prompt's command table: the names the console answers to, that an alias runs exactly what
// its command runs, and that the help listing names only what the dispatcher accepts.
#include <gtest/gtest.h>

#include <optional>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_archive.hpp"
#include "encoding/unicode.hpp"
#include "main/prompt.hpp"
#include "main/prompt_commands.hpp"
#include "main/reports/listings.hpp"

namespace veltora::console {
namespace {

using namespace console_test;

// Every name the console answers to, with the command it runs (the first name of its entry).
const std::map<std::string_view, std::string_view> kRequiredNames = {
    {"list", "list"},         {"search", "search"}, {"member", "member"},   {"vouchers", "vouchers"},
    {"chitante", "vouchers"}, {"ledger", "ledger"}, {"fisa", "ledger"},     {"accounts", "accounts"},
    {"conturi", "accounts"},  {"fir", "fir"},       {"config", "config"},   {"settings", "config"},
    {"summary", "summary"},   {"dir", "dir"},       {"fir-dir", "fir-dir"}, {"lang", "lang"},
    {"gui", "gui"},           {"quit", "quit"},     {"q", "quit"},          {"exit", "quit"},
    {"help", "help"},         {"?", "help"},
};

// Checks the table both ways: a name missing from the table fails the lookup loop, and a name
// added only to the table fails the set comparison near the end. A new command or alias therefore
// also needs a row in kRequiredNames.
TEST(PromptCommands, EveryRequiredNameFindsItsCommandAndNoOtherNameIsAccepted) {
    std::set<std::string_view> table_names;
    // Each entry's first name is its primary one. Names go into one set across all entries, so a
    // name repeated within an entry or shared by two entries makes insert() report false.
    for (const PromptCommand& command : prompt_commands()) {
        ASSERT_FALSE(command.names.empty());
        EXPECT_NE(command.handler, nullptr) << command.names.front();
        for (std::string_view name : command.names) {
            EXPECT_TRUE(table_names.insert(name).second) << "'" << name << "' names two commands";
            // The dispatcher looks names up after lower-casing what was typed.
            EXPECT_EQ(unicode::to_lower(name), name);
        }
    }
    // An alias must lead to its own command's entry: looking up "fisa" has to give an entry whose
    // first name is "ledger".
    for (const auto& [name, command] : kRequiredNames) {
        const PromptCommand* found = find_prompt_command(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->names.front(), command) << name;
    }
    std::set<std::string_view> required;
    for (const auto& entry : kRequiredNames) required.insert(entry.first);
    EXPECT_EQ(table_names, required);
    EXPECT_EQ(find_prompt_command("foo"), nullptr);
    EXPECT_EQ(find_prompt_command("QUIT"), nullptr);  // lookup is exact; the prompt lower-cases first
}

// GoogleTest builds a fresh fixture for each test, but several run() calls inside one test share
// the same state, so a command that changes a folder or the language affects the runs after it.
class PromptDispatchTest : public ::testing::Test {
protected:
    PromptDispatchTest() {
        write_standard_archive(archive);
        state.config = {archive.path(kWocRelative), archive.path(kFirRelative)};
        state.config_path = archive.root() / "config.ini";
        state.woc_dir = archive.path(kWocRelative);
        // Stands in for the real window: it counts the launches and keeps a copy of the session,
        // because the reference it receives need not outlive the call.
        state.run_viewer = [this](const ViewerSession& session) -> std::expected<void, std::string> {
            ++viewer_runs;
            last_session = session;
            return {};
        };
    }

    struct Run {
        std::string out;
        std::string err;
        bool ok = false;
        int viewer_runs = 0;
    };

    // Feeds one command and then end of input, so a run finishes even when the command does not
    // quit. The launch counter restarts here, which makes Run::viewer_runs the count for this line
    // alone.
    Run run(const std::string& line) {
        std::istringstream in(line + "\n");
        std::ostringstream out;
        std::ostringstream err;
        viewer_runs = 0;
        const auto result = run_prompt(state, in, out, err);
        return {out.str(), err.str(), result.has_value(), viewer_runs};
    }

    fx::FixtureArchive archive;
    ConsoleState state;
    int viewer_runs = 0;
    std::optional<ViewerSession> last_session;
};

// "gui" opens the window on the settings file and the folders the prompt uses now.
TEST_F(PromptDispatchTest, GuiOpensTheWindowOnThePromptsFolders) {
    // Only the folder in use changes here; state.config keeps the paths set by the constructor.
    // The session must follow state.woc_dir.
    state.woc_dir = archive.path("woc/2020/12");
    run("gui");
    ASSERT_TRUE(last_session.has_value());
    EXPECT_EQ(last_session->config_path, archive.root() / "config.ini");
    EXPECT_EQ(last_session->woc_dir, archive.path("woc/2020/12"));
    EXPECT_EQ(last_session->fir_dir, archive.path(kFirRelative));
}

TEST_F(PromptDispatchTest, EveryNameRunsWhatItsCommandRunsInAnyCase) {
    // Arguments that make each command do its work (a directory that does not exist keeps the
    // settings file untouched).
    const std::map<std::string_view, std::string> arguments = {
        {"list", "0 2"},
        {"search", "POP"},
        {"member", "1"},
        {"vouchers", "1471"},
        {"ledger", "5311 2020"},
        {"accounts", ""},
        {"fir", ""},
        {"config", ""},
        {"summary", ""},
        {"dir", "no-such-folder"},
        {"fir-dir", "no-such-folder"},
        {"lang", "ro"},
        {"gui", ""},
        {"quit", ""},
        {"help", ""},
    };
    for (const PromptCommand& command : prompt_commands()) {
        const std::string_view primary = command.names.front();
        // Stops the test with a clear message when a new command has no row in the map;
        // arguments.at() below would otherwise throw.
        ASSERT_TRUE(arguments.contains(primary)) << "no arguments chosen for '" << primary << "'";
        const std::string& args = arguments.at(primary);
        // The primary name's run is the reference. It must succeed and be known to the dispatcher,
        // or the comparisons below would only show that all names fail alike.
        const Run expected = run(std::string(primary) + " " + args);
        EXPECT_TRUE(expected.ok) << primary;
        EXPECT_EQ(expected.out.find("Comandă necunoscută"), std::string::npos) << primary;
        for (std::string_view name : command.names) {
            // For "fisa" this types "fisa" and "FISA", each compared with the output of "ledger
            // 5311 2020". The primary name is run again too, so a command must give the same
            // result when repeated.
            for (const std::string& typed : {std::string(name), unicode::to_upper(name)}) {
                const Run got = run(typed + " " + args);
                EXPECT_EQ(got.out, expected.out) << typed;
                EXPECT_EQ(got.err, expected.err) << typed;
                EXPECT_EQ(got.ok, expected.ok) << typed;
                EXPECT_EQ(got.viewer_runs, expected.viewer_runs) << typed;
            }
        }
    }
}

// The entry's usage text is what an alias prints as well, so "chitante" alone shows the usage of
// "vouchers". Entries with an empty usage are skipped.
TEST_F(PromptDispatchTest, CommandsThatNeedAnArgumentPrintTheirUsageWithoutOne) {
    for (const PromptCommand& command : prompt_commands()) {
        if (command.usage.empty()) continue;
        for (std::string_view name : command.names) {
            const Run got = run(std::string(name));
            EXPECT_NE(got.out.find("Utilizare: " + std::string(command.usage) + "\n"), std::string::npos) << name;
        }
    }
}

// The left column of every listed line, split at " | ", names commands the dispatcher accepts:
// "accounts | conturi" must be typable both ways, "ledger <cont> [an]" as "ledger".
TEST(PromptCommands, HelpListingShowsListedCommandsInOrderByNamesTheyAnswerTo) {
    std::ostringstream out;
    print_help_listing(out);
    std::istringstream listing(out.str());
    std::string line;
    std::vector<std::string> lines;
    // Command rows are told from the heading and blank lines by their two leading spaces.
    while (std::getline(listing, line)) {
        if (line.starts_with("  ")) lines.push_back(line);
    }

    std::vector<const PromptCommand*> listed;
    std::vector<std::string_view> unlisted;
    for (const PromptCommand& command : prompt_commands()) {
        if (command.listed_as.empty()) {
            unlisted.push_back(command.names.front());
        } else {
            listed.push_back(&command);
        }
    }
    // "help" is the one command that may be left out of its own listing.
    EXPECT_EQ(unlisted, std::vector<std::string_view>{"help"});
    // Has to stop the test on a mismatch, since the loop indexes both vectors with the same i.
    ASSERT_EQ(lines.size(), listed.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PromptCommand& command = *listed[i];
        // The first ": " ends the left column. Later ones, as in "(ex: 'list 0 20')", belong to
        // the description and stay in it.
        const std::size_t colon = lines[i].find(": ");
        ASSERT_NE(colon, std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].substr(colon + 2), command.description);
        std::string left = lines[i].substr(2, colon - 2);
        left = left.substr(0, left.find_last_not_of(' ') + 1);
        EXPECT_EQ(left, command.listed_as);
        std::size_t start = 0;
        for (;;) {
            // For "accounts | conturi" the bar is found at 8, giving "accounts", and the next
            // search starts at 11, past the three characters of the separator. "lang <ro|en>"
            // stays whole because its bar has no spaces around it.
            const std::size_t bar = left.find(" | ", start);
            const std::string alternative = left.substr(start, bar == std::string::npos ? bar : bar - start);
            const std::string word = alternative.substr(0, alternative.find(' '));
            // Compares addresses, not contents: the lookup must return the very entry that
            // prompt_commands() lists at this position.
            EXPECT_EQ(find_prompt_command(word), &command) << "'" << word << "' in '" << left << "'";
            if (bar == std::string::npos) break;
            start = bar + 3;
        }
    }
}

}  // namespace
}  // namespace veltora::console
