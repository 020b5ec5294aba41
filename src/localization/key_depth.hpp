#pragma once
// The TOML reader follows a dotted key ("a.b.c = 1", "[a.b.c]") by recursion, one level per part,
// with no bound of its own: a key of some tens of thousands of parts overflows the stack. Language
// files are checked with this scan first and refused, like any other broken file, when a key is
// longer than any real file could need.
#include <cstddef>
#include <string_view>

namespace veltora {

// Most parts a key may have; the reader's own bound on nested arrays and inline tables.
inline constexpr std::size_t kMaxKeyParts = 256;

struct DeepKey {
    std::size_t parts = 0;  // parts of the longest key
    std::size_t line = 0;   // 1-based line where it starts
};

// The longest dotted key of a TOML text: table headers, keys of key/value pairs and keys inside
// inline tables. Dots inside strings, comments and values are not counted. A text that is not
// valid TOML still gets an answer; the reader reports its faults afterwards.
DeepKey longest_key(std::string_view toml_text);

}  // namespace veltora
