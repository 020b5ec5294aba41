// The terminal-safe output buffer on its own: which bytes pass, which become U+FFFD, that a
// sequence split over writes is judged whole, that widths hold, and that a destination's failure
// is kept with its errno for the "Error: " line.
#include "main/terminal_safe_buf.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "encoding/unicode.hpp"
#include "main/reports/table.hpp"

namespace veltora::console {
namespace {

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

// Everything written through a fresh buffer, one write per piece, then destroyed (which ends an
// incomplete sequence).
std::string filtered(std::initializer_list<std::string_view> pieces) {
    std::ostringstream sink;
    {
        TerminalSafeBuf safe(sink.rdbuf());
        std::ostream out(&safe);
        for (std::string_view piece : pieces) out << piece;
    }
    return sink.str();
}

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"plain text and line feeds", "POPESCU ION\nLinia 2\n", "POPESCU ION\nLinia 2\n"},
        {"Romanian letters", "ŞTEFĂNESCU Ană ȘȚ €", "ŞTEFĂNESCU Ană ȘȚ €"},
        {"title by OSC 0 and colour by CSI",
         "A\x1B]0;pwn\x07"
         "B\x1B[31mC",
         "A" + kR + "]0;pwn" + kR + "B" + kR + "[31mC"},
        {"carriage return, tab, backspace, NUL", std::string("a\rb\tc\bd\0e", 9),
         "a" + kR + "b" + kR + "c" + kR + "d" + kR + "e"},
        {"DEL", "x\x7Fy", "x" + kR + "y"},
        {"C1 controls U+0080, U+009B (CSI), U+009D (OSC), U+009F",
         "\xC2\x80\xC2\x9B"
         "1m\xC2\x9D\xC2\x9F",
         kR + kR + "1m" + kR + kR},
        {"U+00A0 and U+00A9 pass", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
        {"raw 8-bit CSI and lone continuation bytes",
         "\x9B"
         "2J\x80",
         kR + "2J" + kR},
        {"overlong and out-of-range leads", "\xC0\xAF\xF5\x80", kR + kR + kR + kR},
        {"truncated sequence before ASCII",
         "\xE2\x82"
         "A",
         kR + "A"},
        {"surrogate half (ED A0 80)", "\xED\xA0\x80", kR + kR + kR},
        {"four-byte character passes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"incomplete at the end", "ok\xE2\x82", "ok" + kR},
    };
    return all;
}

TEST(TerminalSafeBufTest, ReplacesEveryControlAndIllFormedSubpart) {
    for (const Case& c : cases()) EXPECT_EQ(filtered({c.in}), c.out) << c.name;
}

// The same bytes one at a time and cut at every position give the same result: the state of a
// started sequence survives between writes.
TEST(TerminalSafeBufTest, SequencesSplitOverWritesAreJudgedWhole) {
    for (const Case& c : cases()) {
        for (std::size_t cut = 0; cut <= c.in.size(); ++cut) {
            const std::string_view in = c.in;
            EXPECT_EQ(filtered({in.substr(0, cut), in.substr(cut)}), c.out) << c.name << " cut at " << cut;
        }
        std::ostringstream sink;
        {
            TerminalSafeBuf safe(sink.rdbuf());
            std::ostream out(&safe);
            for (char byte : c.in) {
                out.put(byte);
                out.flush();  // a flush does not end a started sequence
            }
        }
        EXPECT_EQ(sink.str(), c.out) << c.name << " byte by byte";
    }
}

// A padded cell with hostile characters keeps the width of a clean text of the same length once
// filtered: no character is added, dropped or widened.
TEST(TerminalSafeBufTest, PaddedRowsKeepTheirWidth) {
    for (const std::string& hostile : {std::string("AB\x1B[2JCD"),
                                       std::string("X\xC2\x9D"
                                                   "52;c;YQ==\x07Z"),
                                       std::string("IO\rN"), std::string("\x9B\x9B")}) {
        const std::string shown = filtered({pad(hostile, 25, Align::Left) + "|"});
        EXPECT_EQ(unicode::char_count(shown), 26u) << shown;
        EXPECT_EQ(shown.find('\x1B'), std::string::npos);
        EXPECT_TRUE(unicode::is_valid_utf8(shown)) << shown;
    }
}

// A destination that takes `room` bytes and then refuses, as a full disk does.
class RefusingBuf : public std::streambuf {
public:
    explicit RefusingBuf(std::streamsize room, int error) : room_(room), error_(error) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        const std::streamsize n = std::min(count, room_);
        room_ -= n;
        if (n < count) errno = error_;
        return n;
    }
    int_type overflow(int_type ch) override {
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }
    int sync() override { return 0; }

private:
    std::streamsize room_;
    int error_;
};

TEST(TerminalSafeBufTest, KeepsTheDestinationsErrorForTheReport) {
    RefusingBuf full(5, ENOSPC);
    TerminalSafeBuf safe(&full);
    std::ostream out(&safe);
    out << "12345";
    ASSERT_TRUE(out.good());
    errno = 0;
    out << "678" << std::flush;
    EXPECT_TRUE(out.bad());
    EXPECT_TRUE(safe.failed());
    EXPECT_EQ(safe.failure_errno(), ENOSPC);
    errno = EPIPE;  // something later overwrote errno: the kept one still counts
    EXPECT_EQ(output_error(out, errno).diagnostic(),
              R"(Io(Os { code: 28, kind: StorageFull, message: "No space left on device" }))");

    // A stream without the buffer falls back to the errno handed in, then to EIO.
    std::ostringstream plain;
    EXPECT_EQ(output_error(plain, EPIPE).diagnostic(),
              R"(Io(Os { code: 32, kind: BrokenPipe, message: "Broken pipe" }))");
    EXPECT_EQ(output_error(plain, 0).diagnostic(), R"(Io(Os { code: 5, kind: Other, message: "Input/output error" }))");
}

// A flush the destination refuses is a failure too (stdio reports a full disk only then).
class FailingSyncBuf : public std::stringbuf {
protected:
    int sync() override {
        errno = EPIPE;
        return -1;
    }
};

TEST(TerminalSafeBufTest, FailedFlushIsAFailure) {
    FailingSyncBuf broken;
    TerminalSafeBuf safe(&broken);
    std::ostream out(&safe);
    out << "short report\n";
    EXPECT_TRUE(out.good());
    out.flush();
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(safe.failure_errno(), EPIPE);
}

}  // namespace
}  // namespace veltora::console
