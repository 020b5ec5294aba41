/*
 * Tests longest_key, which scans TOML text and gives the part count of its longest key and the
 * line where that key stands. A table of small texts separates real keys from dots in strings,
 * numbers, dates and comments. A second test feeds it huge keys and broken text, where it must
 * still come to an end.
 */
#include "localization/key_depth.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltora {
namespace {

// Joins parts with dots: dotted_key(3) is "k.k.k".
std::string dotted_key(std::size_t parts) {
    std::string key = "k";
    for (std::size_t i = 1; i < parts; ++i) key += ".k";
    return key;
}

TEST(LongestKey, CountsKeyPartsAndNothingElse) {
    struct Case {
        std::string name;
        std::string text;
        std::size_t parts;
        std::size_t line;
    };
    const std::vector<Case> cases = {
        {"plain key", "a = 1\n", 1, 1},
        {"dotted key with blanks", "x = 1\na . b.c = 2\n", 3, 2},
        {"table header", "[a.b]\n[[c.d.e]]\n", 3, 2},
        {"quoted parts hold their dots", "\"a.b.c\".'d.e' = 1\n[\"x.y.z\"]\n", 2, 1},
        {"dots in values are not keys",
         "a = 1.5\nb = \"x.y.z.w\"\nc = [1.0, 2.0, 3.0, 4.0]\nd = 1979-05-27T07:32:00.999\n", 1, 1},
        {"dots in comments", "# a.b.c.d.e\na = 1 # x.y.z.w\n", 1, 2},
        {"multi-line string that looks like keys", "s = \"\"\"\na.b.c.d = 1\n\\\"\"\"\"\"\nt.u = 2\n", 2, 4},
        {"literal multi-line string", "s = '''\n[a.b.c.d]\n'''\n", 1, 1},
        {"keys of inline tables", "t = { a.b = 1, c = { d.e.f = [1, 2], g = 3 } }\n", 3, 1},
        {"array of inline tables", "t = [ { a.b.c.d = 1 }, { e = 2 } ]\n", 4, 1},
        {"multi-line array", "a = [\n  1.0,\n  2.0,\n]\nb.c = 1\n", 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeepKey deepest = longest_key(c.text);
        EXPECT_EQ(deepest.parts, c.parts);
        EXPECT_EQ(deepest.line, c.line);
    }
}

TEST(LongestKey, FindsDeepKeysWhereverTheyAreAndEndsOnBrokenText) {
    // Deep enough that a scan recursing once per part would risk running out of stack.
    const std::string deep = dotted_key(100'000);
    EXPECT_EQ(longest_key(deep + " = 1\n").parts, 100'000u);
    EXPECT_EQ(longest_key("[" + deep + "]\n").parts, 100'000u);
    EXPECT_EQ(longest_key("x = { " + deep + " = 1 }\n").parts, 100'000u);
    // Unterminated strings, brackets and headers end the scan at the end of the text.
    for (const std::string broken : {"a = \"open", "a = '''open", "[a.b", "a = [ { b", "a.b.c", "= 1", "\"", "}}]]"}) {
        SCOPED_TRACE(broken);
        // What matters is that the call returns; 3 is the most parts any of these texts could
        // hold, from "a.b.c".
        EXPECT_LE(longest_key(broken).parts, 3u);
    }
}

}  // namespace
}  // namespace veltora
