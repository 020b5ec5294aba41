#include "encoding/unicode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace veltora::unicode {
namespace {

TEST(UnicodeTest, CaseMappingIsFullAndLocaleIndependent) {
    struct Case {
        std::string_view in, lower, upper;
    };
    const Case cases[] = {
        {"Ștefan Țurcanu", "ștefan țurcanu", "ȘTEFAN ȚURCANU"},
        {"ăâîșț", "ăâîșț", "ĂÂÎȘȚ"},
        {"Straße", "straße", "STRASSE"},       // full mapping: one letter becomes two
        {"İstanbul", "i̇stanbul", "İSTANBUL"},  // root rules, not Turkish ones
        {"abc 123", "abc 123", "ABC 123"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_lower(c.in), c.lower) << c.in;
        EXPECT_EQ(to_upper(c.in), c.upper) << c.in;
    }
}

TEST(UnicodeTest, SingleLineTextReplacesEveryControl) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"POPESCU ION", "POPESCU ION"},
        {"A\nRădăcina arhivei: /alt", "A\xEF\xBF\xBDRădăcina arhivei: /alt"},
        {"\a\f\x1B[31m\r\t", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD[31m\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x7F\xC2\x9B\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // DEL, C1 CSI, a malformed byte
    };
    for (const auto& c : cases) EXPECT_EQ(single_line_text(c.in), c.out) << c.in;
}

// Right-to-left overrides and isolates from a name: dropped from file names, contained when shown.
TEST(UnicodeTest, BidiControlsAreDroppedOrIsolated) {
    const std::string rlo = "\u202E";
    const std::string pdi = "\u2069";
    const std::string fsi = "\u2068";
    EXPECT_EQ(without_bidi_controls("ION " + rlo + "fdp.exe" + "\u2066x\u200F"), "ION fdp.exex");
    EXPECT_EQ(isolate_bidi("POPESCU ION"), "POPESCU ION");
    EXPECT_EQ(isolate_bidi("ION " + rlo + "ABC"), fsi + "ION " + rlo + "ABC" + pdi);
    // A stray closer is dropped (it would end the isolate early); an opener left open is closed.
    EXPECT_EQ(isolate_bidi(pdi + rlo + "X"), fsi + rlo + "X" + pdi);
    EXPECT_EQ(isolate_bidi("\u2067X"), fsi + "\u2067X" + pdi + pdi);
}

TEST(UnicodeTest, TrimRemovesUnicodeWhiteSpaceOnly) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"  ION  ", "ION"},
        {"\t\r\n ION POP \u00A0", "ION POP"},    // tab, CR, LF, no-break space
        {"\u2003\u3000ION\u2028\u0085", "ION"},  // em space, ideographic space, line separator, NEL
        {"\u200BION\u200B", "\u200BION\u200B"},  // zero-width space is not White_Space
        {"   ", ""},
        {"", ""},
        {"A B", "A B"},
    };
    for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << c.in;
}

TEST(UnicodeTest, SplitWhiteSpaceDropsEmptyPieces) {
    EXPECT_EQ(split_white_space("  POPESCU\u00A0 ION\t4090 "), (std::vector<std::string>{"POPESCU", "ION", "4090"}));
    EXPECT_TRUE(split_white_space(" \t ").empty());
    EXPECT_EQ(split_white_space("X"), (std::vector<std::string>{"X"}));
}

TEST(UnicodeTest, CountsAndPrefixesByCodePoint) {
    EXPECT_EQ(char_count("Ștefan"), 6u);
    EXPECT_EQ(char_count("😀a"), 2u);
    EXPECT_EQ(char_count(""), 0u);
    EXPECT_EQ(first_chars("Ștefan", 2), "Șt");
    EXPECT_EQ(first_chars("😀ab", 1), "😀");
    EXPECT_EQ(first_chars("ab", 10), "ab");
}

TEST(UnicodeTest, ValidatesAndSanitizesUtf8) {
    struct Case {
        std::string in;
        bool valid;
        std::string sanitized;
    };
    const Case cases[] = {
        {"ăâî", true, "ăâî"},
        {"a\xFF"
         "b",
         false, "a\uFFFDb"},
        {"\xC3", false, "\uFFFD"},                      // truncated sequence
        {"\xED\xA0\x80", false, "\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xC0\xAF", false, "\uFFFD\uFFFD"},            // overlong
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.in), c.valid) << c.in;
        EXPECT_EQ(sanitize_utf8(c.in), c.sanitized) << c.in;
    }
}

TEST(UnicodeTest, AppendsCodePointsAndReplacesInvalidOnes) {
    std::string out;
    for (char32_t cp : {U'A', U'\u015E', U'\u20AC', U'\U0001F600', char32_t{0xD800}, char32_t{0x110000}})
        append_code_point(out, cp);
    EXPECT_EQ(out, "AŞ€😀\uFFFD\uFFFD");
}

// Romanian order: each letter with a diacritic right after its base letter, before the next one.
TEST(UnicodeTest, RomanianSortKeysOrderNamesAsARomanianReaderExpects) {
    const std::vector<std::string> expected{"Ababei", "Ana",   "Ăna",    "Âmbru", "Ion",     "Îndru",
                                            "Sandu",  "Suciu", "Șerban", "Tudor", "Țurcanu", "Zaharia"};
    std::vector<std::string> names{"Țurcanu", "Șerban", "Ăna",   "Zaharia", "Îndru", "Tudor",
                                   "Suciu",   "Ion",    "Âmbru", "Ana",     "Sandu", "Ababei"};
    std::ranges::sort(names, {}, [](const std::string& n) { return romanian_sort_key(n); });
    EXPECT_EQ(names, expected);
    // Case only breaks ties of the letters, so "ana" stays beside "Ana", before "Ăna".
    EXPECT_LT(romanian_sort_key("ana"), romanian_sort_key("Ăna"));
    EXPECT_LT(romanian_sort_key(""), romanian_sort_key("A"));
    EXPECT_FALSE(romanian_sort_key("\xff\xfe").empty());  // malformed text still gets a key
}

}  // namespace
}  // namespace veltora::unicode
