// The command line: exact matching, value options, repeated values, the "--member" number
// rule, the language pre-scan and the immediate stop at "--help".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/options.hpp"

namespace veltora::console {
namespace {

// A compact, readable picture of the parsed options: only what is set is listed.
std::string describe(const LaunchOptions& o) {
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
    if (o.gui) add("gui");
    if (o.cli) add("cli");
    if (o.interactive) add("interactive");
    if (o.config_path) add("config=" + o.config_path->string());
    if (o.woc_dir) add("dir=" + o.woc_dir->string());
    if (o.fir_dir) add("fir=" + o.fir_dir->string());
    if (o.search) add("search=" + *o.search);
    if (o.member) add("member=" + std::to_string(*o.member));
    if (o.accounts) add("accounts");
    if (o.vouchers) add("vouchers=" + *o.vouchers);
    if (o.ledger) add("ledger=" + *o.ledger);
    if (o.language == Language::English) add("en");
    if (o.help) add("help");
    return out;
}

struct Case {
    std::vector<std::string> args;  // after the program name
    std::string expected;
};

LaunchOptions parse(std::vector<std::string> args, std::string program = "veltora-legacy-viewer") {
    args.insert(args.begin(), std::move(program));
    return parse_options(args);
}

std::string joined(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& arg : args) out += "[" + arg + "]";
    return out;
}

TEST(Options, Table) {
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--gui"}, "gui"},
        {{"--cli"}, "cli"},
        {{"-i"}, "cli interactive"},
        {{"--interactive"}, "cli interactive"},
        {{"--config", "alt.ini", "--dir", "D:\\woc", "--fir", "sabloane"}, "config=alt.ini dir=D:\\woc fir=sabloane"},
        {{"--search", "popescu"}, "search=popescu"},
        {{"--accounts"}, "accounts"},
        {{"--conturi"}, "accounts"},
        {{"--vouchers", "12"}, "vouchers=12"},
        {{"--chitante", "12"}, "vouchers=12"},
        {{"--ledger", "5311"}, "ledger=5311"},
        {{"--fisa-cont", "5311"}, "ledger=5311"},
        // A value option takes the next argument, whatever it looks like.
        {{"--search", "--help"}, "search=--help"},
        {{"--dir", "--cli"}, "dir=--cli"},
        {{"--search", "--search", "x"}, "search=--search"},
        // As the last argument a value option is ignored.
        {{"--search"}, ""},
        {{"--cli", "--config"}, "cli"},
        // A repeated value option keeps the last value.
        {{"--search", "ion", "--search", "maria"}, "search=maria"},
        {{"--dir", "a", "--dir", "b"}, "dir=b"},
        // Exact, case-sensitive comparison of the whole argument; unknown ones are ignored.
        {{"--CLI", "--gui=1", "-hi", "--lang=ro", "--Help", "ceva"}, ""},
        {{"--search=ion"}, ""},
        {{"--gui", "--search", "x"}, "gui search=x"},
        {{"--search", "s", "--member", "3", "--accounts"}, "search=s member=3 accounts"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parse(c.args)), c.expected) << joined(c.args);
}

TEST(Options, MemberIndexIsAnUnsigned64BitDecimal) {
    const std::vector<Case> cases = {
        {{"--member", "0"}, "member=0"},
        {{"--member", "+42"}, "member=42"},
        {{"--member", "007"}, "member=7"},
        {{"--member", "18446744073709551615"}, "member=18446744073709551615"},
        // Not a number: the value is consumed and the option ignored.
        {{"--member", "18446744073709551616"}, ""},
        {{"--member", "-1"}, ""},
        {{"--member", "++1"}, ""},
        {{"--member", "+"}, ""},
        {{"--member", ""}, ""},
        {{"--member", " 5"}, ""},
        {{"--member", "5 "}, ""},
        {{"--member", "0x10"}, ""},
        {{"--member", "1e3"}, ""},
        {{"--member", "abc", "--cli"}, "cli"},
        {{"--member", "--cli"}, ""},
        // A later value that does not parse leaves the earlier one.
        {{"--member", "4", "--member", "x"}, "member=4"},
        {{"--member", "4", "--member", "9"}, "member=9"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parse(c.args)), c.expected) << joined(c.args);
}

TEST(Options, Language) {
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--en"}, "en"},
        {{"--lang=en"}, "en"},
        {{"--ro", "--en"}, "en"},
        {{"--en", "--ro"}, ""},
        // The pre-scan sets English; the loop's "--ro" resets it and does not match "--lang=en".
        {{"--lang=en", "--ro"}, ""},
        {{"--ro", "--lang=en"}, ""},
        // The pre-scan looks at every argument, values of other options included.
        {{"--search", "--en"}, "search=--en en"},
        {{"--search", "--lang=en", "--ro"}, "search=--lang=en"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parse(c.args)), c.expected) << joined(c.args);
}

TEST(Options, PreScanIncludesTheProgramName) {
    EXPECT_EQ(parse({}, "--en").language, Language::English);
    EXPECT_EQ(parse({}, "--lang=en").language, Language::English);
    // The loop itself starts after the program name.
    EXPECT_EQ(describe(parse({}, "--cli")), "");
}

TEST(Options, HelpStopsTheScanAtOnce) {
    const std::vector<Case> cases = {
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"--cli", "-h", "--search", "x", "--en"}, "cli en help"},  // "--en" counted by the pre-scan only
        {{"--ro", "--help", "--gui"}, "help"},
        {{"--en", "--help"}, "en help"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parse(c.args)), c.expected) << joined(c.args);
}

TEST(Options, OneShotRun) {
    EXPECT_FALSE(parse({"--cli", "-i", "--gui", "--dir", "x"}).one_shot());
    EXPECT_TRUE(parse({"--search", "x"}).one_shot());
    EXPECT_TRUE(parse({"--member", "1"}).one_shot());
    EXPECT_FALSE(parse({"--member", "unu"}).one_shot());
    EXPECT_TRUE(parse({"--accounts"}).one_shot());
    EXPECT_TRUE(parse({"--vouchers", "x"}).one_shot());
    EXPECT_TRUE(parse({"--ledger", "x"}).one_shot());
}

}  // namespace
}  // namespace veltora::console
