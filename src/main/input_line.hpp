#pragma once
// One line of standard input for the prompt and the first-run setup, with a ceiling: an endless
// line (`--cli </dev/zero`) must not grow memory without bound.
#include <cstddef>
#include <iosfwd>
#include <string>

#include "encoding/legacy_error.hpp"

namespace veltora::console {

// The longest command or setup answer accepted, in bytes, the line feed not counted. Real ones
// are a few dozen bytes; a path stays far below this too.
inline constexpr std::size_t kMaxInputLineBytes = 1024 * 1024;

enum class LineRead { Line, End };

// Reads up to the next line feed (dropped) into `line`, as std::getline does: a last line without
// a line feed is still a Line; End means input ended before any byte. A line longer than `limit`
// is an error (InputLineTooLong) after reading at most limit + 1 bytes of it; so is a read the
// stream reports as failed.
LegacyResult<LineRead> read_input_line(std::istream& in, std::string& line, std::size_t limit = kMaxInputLineBytes);

}  // namespace veltora::console
