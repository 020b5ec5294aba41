/*
 * Reads bytes straight from the stream buffer so the length can be checked before each one is
 * stored, and sets the stream's state bits itself as std::getline would.
 */
#include "main/input_line.hpp"

#include <cerrno>
#include <istream>

namespace veltora::console {
namespace {

// Falls back to EIO when the failed read left errno at zero.
LegacyError read_error(int saved_errno) { return LegacyError::io_from_errno(saved_errno != 0 ? saved_errno : EIO); }

}  // namespace

LegacyResult<LineRead> read_input_line(std::istream& in, std::string& line, std::size_t limit) {
    using Traits = std::istream::traits_type;
    line.clear();
    errno = 0;
    // The true argument keeps leading blanks and empty lines from being skipped.
    const std::istream::sentry sentry(in, true);
    if (!sentry) {
        if (in.bad()) return std::unexpected(read_error(errno));
        return LineRead::End;
    }
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        Traits::int_type next = Traits::eof();
        try {
            next = buffer->sbumpc();
        } catch (...) {
            in.setstate(std::ios::badbit);
            return std::unexpected(read_error(errno));
        }
        if (Traits::eq_int_type(next, Traits::eof())) {
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any ? LineRead::Line : LineRead::End;
        }
        any = true;
        const char byte = Traits::to_char_type(next);
        if (byte == '\n') return LineRead::Line;
        // With a limit of 3, "abc" and its line feed pass, while the fourth byte of "abcd" fails.
        if (line.size() >= limit) {
            in.setstate(std::ios::failbit);
            line.clear();
            line.shrink_to_fit();
            const auto fault = make_error_code(LegacyIoFault::InputLineTooLong);
            return std::unexpected(LegacyError::io(fault, fault.message()));
        }
        line.push_back(byte);
    }
}

}  // namespace veltora::console
