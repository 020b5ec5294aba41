#pragma once
// A stream buffer in front of the terminal that lets no control character through. Legacy texts
// decoded from windows-1250 keep bytes 0x00-0x1F (and 0x81, 0x83, 0x88, 0x90, 0x98 decode to C1
// controls), so a member name could set the terminal's title, write its clipboard, clear the
// screen or forge a report row. Every U+0000-U+001F except the line feed, U+007F and
// U+0080-U+009F becomes U+FFFD; so does every ill-formed UTF-8 subpart (a raw 0x9B is CSI to an
// 8-bit terminal), one U+FFFD per subpart as the column widths count it. One character in, one
// character out: padded rows keep their width.
//
// Nothing is buffered here except the bytes of a sequence not yet complete, so a character split
// over two writes is judged whole. Bytes go straight on to the destination buffer; the first
// error the destination reports (a short write or a failed flush) is kept with its errno.
#include <array>
#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

class TerminalSafeBuf final : public std::streambuf {
public:
    explicit TerminalSafeBuf(std::streambuf* destination) : destination_(destination) {}
    // Writes U+FFFD for a sequence left incomplete, then flushes the destination.
    ~TerminalSafeBuf() override;
    TerminalSafeBuf(const TerminalSafeBuf&) = delete;
    TerminalSafeBuf& operator=(const TerminalSafeBuf&) = delete;

    // True once the destination refused bytes or a flush; `failure_errno` is the errno seen then
    // (0 when the destination set none).
    bool failed() const { return failed_; }
    int failure_errno() const { return failure_errno_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    // Filters `count` bytes into `clean_`; returns false once the destination failed.
    bool filter(const char* bytes, std::size_t count);
    void accept_byte(unsigned char byte);
    void flush_incomplete_as_replacement();
    bool forward();
    void record_failure();

    std::streambuf* destination_;
    std::string clean_;                       // filtered bytes waiting to go to the destination
    std::array<unsigned char, 4> pending_{};  // the started sequence
    std::size_t pending_size_ = 0;
    std::size_t pending_needed_ = 0;  // the whole sequence's length in bytes
    bool failed_ = false;
    int failure_errno_ = 0;
};

// The error to report for an output stream that went bad: the errno its terminal-safe buffer
// kept when it has one, else `fallback_errno`, else EIO.
LegacyError output_error(const std::ostream& out, int fallback_errno);

}  // namespace veltora::console
