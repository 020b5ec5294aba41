/*
 * Checks how single fields are decoded from raw record bytes: text, thirteen-digit numbers stored
 * as binary64, dates in three parts, amounts and little-endian integers. The tests spell out the
 * bytes or make them with two small helpers, so the decoders are not checked against an encoder of
 * their own. Text passes through several rules whose order matters: filler is skipped, a zero byte
 * ends the text, a mark picks the encoding, and white space is trimmed after decoding. Bad or
 * absent input is expected to give an empty or zero value.
 */
#include "encoding/legacy_fields.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "encoding/amount.hpp"
#include "encoding/unicode.hpp"

namespace veltora {
namespace {

// Taking unsigned lets character literals and hex values share one list. Only the low eight bits
// of a value survive the cast.
std::vector<std::byte> bytes(std::initializer_list<unsigned> values) {
    std::vector<std::byte> out;
    for (unsigned v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

std::array<std::byte, 8> double_bytes(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::array<std::byte, 8> out{};
    // Shifting puts the lowest byte first on any host, where copying the memory would follow the
    // host's own order. 1.0 gives six zero bytes, then 0xF0 and 0x3F.
    for (std::size_t i = 0; i < 8; ++i) out[i] = static_cast<std::byte>(bits >> (8 * i));
    return out;
}

TEST(LegacyTextTest, FieldBoundariesAndTrimming) {
    struct Case {
        const char* name;
        std::vector<std::byte> field;
        std::string text;
    };
    // In the row with the inner 0x01 the expected literal is split in two because a hex escape
    // takes every hex digit that follows: "\x01B" would be the single character 0x1B. The last row
    // has no zero byte, so a field may fill its whole width.
    const Case cases[] = {
        {"all zero", bytes({0, 0, 0, 0}), ""},
        {"all filler", bytes({1, 0, 1, 1}), ""},
        {"empty", {}, ""},
        {"filler then terminator", bytes({1, 1, 'A', 'B', 'C', 0, 'X', 'Y', 'Z'}), "ABC"},
        {"trailing spaces", bytes({'I', 'O', 'N', ' ', ' ', ' '}), "ION"},
        {"leading spaces", bytes({' ', ' ', 'I', 'O', 'N'}), "ION"},
        {"no-break space is white space", bytes({'A', 0xA0, 0xA0}), "A"},
        {"inner 0x01 is kept", bytes({'A', 1, 'B'}),
         "A\x01"
         "B"},
        {"full width", bytes({'A', 'B'}), "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_legacy_text(c.field), c.text) << c.name;
}

TEST(LegacyTextTest, Windows1250AsTheWhatwgStandardDefinesIt) {
    struct Case {
        unsigned byte;
        const char* text;
    };
    const Case cases[] = {
        // Romanian letters; code page 852 would give ¬, ║, ▀ and ■ for these bytes.
        {0xAA, "\u015E"},  // Ş
        {0xBA, "\u015F"},  // ş
        {0xDE, "\u0162"},  // Ţ
        {0xFE, "\u0163"},  // ţ
        // Bytes where windows-1250 and ISO 8859-2 disagree.
        {0x8A, "\u0160"},  // Š (a C1 control in ISO 8859-2)
        {0x9A, "\u0161"},  // š
        {0x8C, "\u015A"},  // Ś
        {0xA1, "\u02C7"},  // ˇ (Ą in ISO 8859-2)
        {0xA5, "\u0104"},  // Ą (Ľ in ISO 8859-2)
        {0xB9, "\u0105"},  // ą (š in ISO 8859-2)
        {0x80, "\u20AC"},
        {0xC3, "\u0102"},  // Ă
        {0xE3, "\u0103"},  // ă
        {0xC2, "\u00C2"},  // Â
        {0xEE, "\u00EE"},  // î
        {0xFF, "\u02D9"},
        // Unassigned in the code page: WHATWG maps them to the C1 control of the same value.
        {0x81, "\u0081"},
        {0x83, "\u0083"},
        {0x88, "\u0088"},
        {0x90, "\u0090"},
        {0x98, "\u0098"},
    };
    for (const auto& c : cases) {
        // The brackets keep the byte under test off both ends of the field, where the filler and
        // trimming rules apply.
        const auto field = bytes({'<', c.byte, '>'});
        EXPECT_EQ(decode_legacy_text(field), std::string("<") + c.text + ">") << std::hex << c.byte;
    }
    // The expected letters are the cedilla forms, since windows-1250 has no comma-below ones. Text
    // decoded here therefore does not equal the same word typed with ș or ț.
    EXPECT_EQ(decode_legacy_text(bytes({0xDE, 'E', 'F', 'A', 'N', ' ', 0xBA, 'I', ' ', 0xFE, 'a', 'r', 0xE3})),
              "ŢEFAN şI ţară");
}

TEST(LegacyTextTest, ByteOrderMarksSelectTheEncoding) {
    struct Case {
        const char* name;
        std::vector<std::byte> field;
        std::string text;
    };
    // In the row cut at a zero byte, FF FE 41 is what remains, and half a UTF-16 unit becomes
    // U+FFFD. The bytes 20 20 form the dagger U+2020, so trimming spaces before decoding would
    // destroy it. D83D and DE01 join into the one character U+1F601.
    const Case cases[] = {
        {"utf-8", bytes({0xEF, 0xBB, 0xBF, 0xC8, 0x98, 'i'}), "Și"},
        {"utf-8 malformed", bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 'b'}), "a\uFFFDb"},
        {"utf-8 mark only", bytes({0xEF, 0xBB, 0xBF}), ""},
        {"utf-16le", bytes({0xFF, 0xFE, 0x18, 0x02, 0x3D, 0xD8, 0x01, 0xDE}), "Ș😁"},
        {"utf-16be", bytes({0xFE, 0xFF, 0x02, 0x18, 0xD8, 0x3D, 0xDE, 0x01}), "Ș😁"},
        {"utf-16le lone surrogate", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x18, 0x02}), "\uFFFDȘ"},
        {"utf-16be odd byte", bytes({0xFE, 0xFF, 0x02, 0x18, 0x41}), "Ș\uFFFD"},
        // The terminator rule runs before the mark is seen: a 0x00 byte ends the text.
        {"utf-16le ascii cut at zero byte", bytes({0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}), "\uFFFD"},
        {"utf-16 white space trimmed", bytes({0xFF, 0xFE, 0x20, 0x20, 0x18, 0x02, 0x20, 0x20}), "\u2020Ș\u2020"},
        {"filler before mark", bytes({0x01, 0xEF, 0xBB, 0xBF, 'O', 'K'}), "OK"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_legacy_text(c.field), c.text) << c.name;
}

// The byte test may say "maybe" where the decoded text has no match, never "no" where it has one.
TEST(LegacyTextTest, ByteTestForAnUpperCaseAsciiKeyNeverMissesWhatTheDecodedTextHolds) {
    struct Case {
        const char* what;
        std::vector<std::byte> field;
        const char* key;
        bool may;  // what the byte test answers
    };
    // The UTF-16 row shows a permitted "maybe": its text is cut at the first zero byte and decodes
    // to U+FFFD, without IO, yet the answer is true. An empty key must give true even for an empty
    // text, because find("") succeeds there. Sharp s makes the upper-case text longer than the
    // field, GROSSE from five bytes.
    const Case cases[] = {
        {"plain match in lower case", bytes({'p', 'o', 'p', 'e', 's', 'c', 'u'}), "ESCU", true},
        {"no such letters", bytes({'P', 'O', 'P', 'A'}), "ZZ", false},
        {"key across a diacritic is no match", bytes({'I', 0xBA, 'O'}), "IO", false},  // IșO
        {"words across a space", bytes({'I', 'O', 'N', ' ', 'P', 'O', 'P'}), "N P", true},
        {"sharp s upper-cases to SS", bytes({'G', 'R', 'O', 0xDF, 'E'}), "OSS", true},
        {"filler first", bytes({0x00, 0x01, 'a', 'n', 'a'}), "ANA", true},
        {"bytes past the terminator are no text", bytes({'A', 0x00, 'Z', 'Z'}), "ZZ", false},
        {"UTF-8 mark", bytes({0xEF, 0xBB, 0xBF, 'i', 'o', 'n'}), "ION", true},
        {"UTF-16 mark", bytes({0xFF, 0xFE, 'I', 0x00, 'O', 0x00}), "IO", true},
        {"all filler, empty key", bytes({0x00, 0x00}), "", true},
        {"all filler", bytes({0x01, 0x01}), "A", false},
    };
    for (const Case& c : cases) {
        // The slow way serves as reference: decode, convert to upper case, then search. Keys must
        // already be in upper case.
        const bool decoded_has = unicode::to_upper(decode_legacy_text(c.field)).find(c.key) != std::string::npos;
        const bool may = legacy_text_may_contain(c.field, c.key);
        EXPECT_EQ(may, c.may) << c.what;
        // Fails only when the byte test says no and the decoded text does hold the key, which
        // would lose a search result.
        EXPECT_TRUE(may || !decoded_has) << c.what;
    }
}

TEST(CnpTest, OnlyThirteenDigitValuesInRange) {
    struct Case {
        double value;
        const char* text;
    };
    // Both bounds are inclusive, 1000000000000 and 9000000000000. Values of this size leave room
    // for binary fractions, so .5 is stored exactly and the ties are real: 456.5 goes down to 456
    // and 457.5 up to 458. NaN compares false with either bound, so it needs its own row.
    const Case cases[] = {
        {999'999'999'999.0, ""},
        {1'000'000'000'000.0, "1000000000000"},
        {1'850'101'123'456.0, "1850101123456"},
        {2'990'101'123'456.4, "2990101123456"},
        {2'990'101'123'456.5, "2990101123456"},  // tie to even
        {2'990'101'123'457.5, "2990101123458"},  // tie to even
        {9'000'000'000'000.0, "9000000000000"},
        {9'000'000'000'001.0, ""},
        {-1'850'101'123'456.0, ""},
        {0.0, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_cnp(double_bytes(c.value)), c.text) << c.value;
}

TEST(DateTripleTest, RealDatesInsideTheWindow) {
    struct Case {
        unsigned day, month, year;
        bool valid;
    };
    // The window includes its first and last day: 1.1.1990 and 31.12.2030 pass, 1.1.1989 and
    // 1.1.2031 do not. 29 February passes in 2020 and 2000 but not in 2021.
    const Case cases[] = {
        {29, 2, 2021, false}, {29, 2, 2020, true},  {29, 2, 2000, true},  {29, 2, 1900, false},
        {31, 4, 2021, false}, {30, 4, 2021, true},  {31, 12, 2021, true}, {0, 1, 2021, false},
        {1, 0, 2021, false},  {1, 13, 2021, false}, {32, 1, 2021, false}, {1, 1, 1989, false},
        {1, 1, 1990, true},   {31, 12, 2030, true}, {1, 1, 2031, false},  {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const auto date = decode_date_triple(static_cast<std::uint8_t>(c.day), static_cast<std::uint8_t>(c.month),
                                             static_cast<std::uint16_t>(c.year), 1990, 2030);
        EXPECT_EQ(date.has_value(), c.valid) << c.day << "." << c.month << "." << c.year;
        if (date) {
            // LegacyDate lists year, month, day, the reverse of the decoder's arguments. The outer
            // parentheses keep the commas inside the braces from splitting the macro's arguments.
            EXPECT_EQ(*date, (LegacyDate{static_cast<std::uint16_t>(c.year), static_cast<std::uint8_t>(c.month),
                                         static_cast<std::uint8_t>(c.day)}));
        }
    }
    EXPECT_EQ((LegacyDate{2021, 7, 5}).iso_text(), "2021-07-05");
    // The year decides first, although month and day are larger on the left.
    EXPECT_LT((LegacyDate{2020, 12, 31}), (LegacyDate{2021, 1, 1}));
}

TEST(RecordReadersTest, LittleEndianAtAnyOffsetAndZeroPastTheEnd) {
    const auto record = bytes({0xAA, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(read_u8(record, 0), 0xAA);
    EXPECT_EQ(read_u16le(record, 1), 0x5678);
    EXPECT_EQ(read_u32le(record, 1), 0x12345678u);
    EXPECT_EQ(read_i32le(record, 5), -1);
    // The missing high bytes count as zero, so FF FF reads as 0x0000FFFF.
    EXPECT_EQ(read_u32le(record, 7), 0xFFFFu);  // only two bytes left
    EXPECT_EQ(read_u32le(record, 100), 0u);
    EXPECT_EQ(text_at(record, 100, 10), "");

    // Three bytes in front put the amount at an odd offset, so the reader cannot rely on
    // alignment. The result -12.34 rather than -12.35 shows a half cent going to the even cent.
    std::vector<std::byte> with_amount(3);
    const auto amount = double_bytes(-12.345);
    with_amount.insert(with_amount.end(), amount.begin(), amount.end());
    EXPECT_EQ(amount_at(with_amount, 3).to_string(), "-12.34");
    const auto cnp = double_bytes(1'850'101'123'456.0);
    std::vector<std::byte> with_cnp(5);
    with_cnp.insert(with_cnp.end(), cnp.begin(), cnp.end());
    EXPECT_EQ(cnp_at(with_cnp, 5), "1850101123456");
}

}  // namespace
}  // namespace veltora
