// Lines of standard input with a ceiling: read as std::getline reads them, and refused once longer
// than the limit, after reading no more than the limit and one byte.
#include "main/input_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace veltora::console {
namespace {

struct Outcome {
    std::vector<std::string> lines;  // lines read before the end or the error
    bool too_long = false;
};

Outcome read_all(const std::string& input, std::size_t limit) {
    std::istringstream in(input);
    Outcome outcome;
    std::string line;
    for (;;) {
        auto read = read_input_line(in, line, limit);
        if (!read) {
            const auto* io = read.error().as<IoError>();
            outcome.too_long = io != nullptr && io->code == make_error_code(LegacyIoFault::InputLineTooLong);
            return outcome;
        }
        if (*read == LineRead::End) return outcome;
        outcome.lines.push_back(line);
    }
}

TEST(InputLineTest, ReadsLikeGetlineUpToTheLimit) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
        bool too_long;
    };
    const std::vector<Case> cases = {
        {"nothing", "", {}, false},
        {"one line", "list 0 5\n", {"list 0 5"}, false},
        {"last line without a line feed", "list\nquit", {"list", "quit"}, false},
        {"empty lines", "\n\nq\n", {"", "", "q"}, false},
        {"carriage return kept for the caller", "q\r\n", {"q\r"}, false},
        {"exactly the limit", "12345678\nq\n", {"12345678", "q"}, false},
        {"one byte over the limit", "123456789\nq\n", {}, true},
        {"over the limit after a good line", "ok\n" + std::string(100, 'x') + "\n", {"ok"}, true},
        {"over the limit with no line feed at all", std::string(100, '\0'), {}, true},
    };
    for (const Case& c : cases) {
        const Outcome outcome = read_all(c.input, 8);
        EXPECT_EQ(outcome.lines, c.lines) << c.name;
        EXPECT_EQ(outcome.too_long, c.too_long) << c.name;
    }
}

// The refused line is not read to its end: what follows the limit and one byte stays unread.
TEST(InputLineTest, StopsReadingAtTheLimit) {
    std::istringstream in(std::string(20, 'a') + "\nnext\n");
    std::string line;
    const auto read = read_input_line(in, line, 8);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().diagnostic(),
              R"(Io(Custom { kind: InvalidData, message: "input line longer than 1 MiB" }))");
    EXPECT_EQ(static_cast<std::size_t>(in.rdbuf()->in_avail()), 20u - 9u + 6u);
    EXPECT_EQ(kMaxInputLineBytes, 1024u * 1024u);
}

}  // namespace
}  // namespace veltora::console
