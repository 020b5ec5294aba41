#pragma once
// The one place that knows Unicode (backed by ICU). Every text is UTF-8 std::string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltora::unicode {

bool is_valid_utf8(std::string_view text);
// Full Unicode case mapping (locale-independent root rules).
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
// Removes Unicode White_Space characters from both ends.
std::string trim(std::string_view text);
// The same, as a view into `text` (no copy).
std::string_view trimmed_view(std::string_view text);
// Splits at runs of Unicode White_Space; no empty pieces.
std::vector<std::string> split_white_space(std::string_view text);
// The last piece split_white_space would give, as a view into `text`; empty when there is none.
std::string_view last_white_space_piece(std::string_view text);
// Number of code points; used for column padding.
std::size_t char_count(std::string_view text);
// The first n code points.
std::string first_chars(std::string_view text, std::size_t n);
// Replaces malformed UTF-8 sequences with U+FFFD.
std::string sanitize_utf8(std::string_view text);
// One line of text safe to print anywhere: malformed UTF-8, every C0 control (line feed, carriage
// return and tab included), DEL and every C1 control become U+FFFD, one per character.
std::string single_line_text(std::string_view text);
// The bidirectional formatting controls U+202A-U+202E (embeddings, overrides, PDF), U+2066-U+2069
// (isolates) and the marks U+200E, U+200F, U+061C: invisible, yet they reorder what follows them.
bool is_bidi_control(char32_t cp);
// `text` without them (malformed UTF-8 becomes U+FFFD), for file names.
std::string without_bidi_controls(std::string_view text);
// `text` unchanged when it holds no bidirectional control; otherwise wrapped in a first-strong
// isolate (U+2068 ... U+2069) with every isolate it opens closed and every stray U+2069 dropped,
// so whatever it holds reorders nothing outside it.
std::string isolate_bidi(std::string_view text);
// Appends the UTF-8 encoding of a code point.
void append_code_point(std::string& out, char32_t cp);
// Sort key of `text` under the Romanian collation (ă after a, â after ă, ș after s, ț after t;
// letters before case): comparing two keys bytewise orders the texts as a Romanian reader
// expects. Malformed UTF-8 is read with U+FFFD in its place.
std::string romanian_sort_key(std::string_view text);
// The CLDR plural category of the count `n` in the language `locale` ("ro", "en"): "one", "few",
// "other"... so a text can say "2 linii" but "20 de linii". "other" when the rules are unknown.
std::string plural_category(const char* locale, std::uint64_t n);

}  // namespace veltora::unicode
