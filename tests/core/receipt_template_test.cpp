/*
 * Pins down how a receipt template is read, first from text and then from a folder on disk. The
 * parser works line by line and looks for attributes as plain text, not as XML, and the
 * parameterised cases record what that means for odd spellings. The loading tests build a
 * temporary FIR folder and check which of two file names is taken and when no template results.
 * There an empty optional means no usable template, while a template without fields is still a
 * success.
 */
#include "parsers/fir/receipt_template.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::FixtureArchive;

// One input line and what it must give. When kept is false the line must yield no field, and
// expected is not looked at.
struct ElementCase {
    const char* title;
    const char* line;
    bool kept;
    TemplateField expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ElementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ElementCase& c, std::ostream* out) { *out << c.line; }

class TemplateElementLine : public ::testing::TestWithParam<ElementCase> {};

TEST_P(TemplateElementLine, ParsesOneLine) {
    const auto& c = GetParam();
    auto parsed = parse_receipt_template(c.line);
    if (!c.kept) {
        EXPECT_TRUE(parsed.fields.empty()) << c.line;
        return;
    }
    // An assertion rather than an expectation, since the next line indexes the first field.
    ASSERT_EQ(parsed.fields.size(), 1u) << c.line;
    const auto& f = parsed.fields[0];
    EXPECT_EQ(f.denumire, c.expected.denumire);
    EXPECT_EQ(f.font, c.expected.font);
    EXPECT_EQ(f.pozx, c.expected.pozx);
    EXPECT_EQ(f.pozy, c.expected.pozy);
    EXPECT_EQ(f.lungime, c.expected.lungime);
    EXPECT_EQ(f.latime, c.expected.latime);
    EXPECT_EQ(f.marimefont, c.expected.marimefont);
}

// Takes the numbers in the order in which TemplateField is initialised, so both must change
// together.
TemplateField field(std::string denumire, std::string font, std::uint32_t x, std::uint32_t y, std::uint32_t len,
                    std::uint32_t wid, std::uint32_t size) {
    return TemplateField{std::move(denumire), std::move(font), x, y, len, wid, size};
}

// A number that is missing or not readable becomes 0, except the font size, which becomes 10; a
// missing font becomes MS Sans Serif. 4294967295 still fits 32 bits, while 4294967296 is one too
// many and gives 0. A value runs to the next double quote, so an unclosed "A swallows the text up
// to the quote after pozx=. The titles become test names and must therefore be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Quirks, TemplateElementLine,
    ::testing::Values(
        ElementCase{
            "AllAttributes",
            R"(<element denumire="NrChitanta" font="Arial" pozx="10" pozy="20" lungime="30" latime="5" marimefont="12"/>)",
            true, field("NrChitanta", "Arial", 10, 20, 30, 5, 12)},
        ElementCase{"DefaultsForMissingFontAndSize",
                    "   \t<element denumire=\"Suma\" pozx=\"1\" pozy=\"2\" lungime=\"3\" latime=\"4\"/>", true,
                    field("Suma", "MS Sans Serif", 1, 2, 3, 4, 10)},
        ElementCase{"NegativeNumberIsMissing", R"(<element denumire="A" pozx="-5" pozy="7"/>)", true,
                    field("A", "MS Sans Serif", 0, 7, 0, 0, 10)},
        // marimefont="8.5" is no number, yet its text still serves as the font.
        ElementCase{"FractionIsMissing", R"(<element denumire="A" pozx="12.5" marimefont="8.5"/>)", true,
                    field("A", "8.5", 0, 0, 0, 0, 10)},
        ElementCase{"PlusSignAndPaddedValue", R"(<element denumire=" A " pozx="+7" pozy=" 9 "/>)", true,
                    field("A", "MS Sans Serif", 7, 9, 0, 0, 10)},
        ElementCase{"U32Range", R"(<element denumire="A" pozx="4294967295" pozy="4294967296" lungime="+" latime=""/>)",
                    true, field("A", "MS Sans Serif", 4294967295u, 0, 0, 0, 10)},
        // font="..." is found inside marimefont="..." when that comes first.
        ElementCase{"FontFoundInsideMarimefont", R"(<element denumire="A" marimefont="14" font="Arial"/>)", true,
                    field("A", "14", 0, 0, 0, 0, 14)},
        ElementCase{"FontWrittenFirst", R"(<element denumire="A" font="Arial" marimefont="14"/>)", true,
                    field("A", "Arial", 0, 0, 0, 0, 14)},
        ElementCase{"NoEntityDecoding", R"(<element denumire="A &amp; B"/>)", true,
                    field("A &amp; B", "MS Sans Serif", 0, 0, 0, 0, 10)},
        ElementCase{"EmptyNameKept", R"(<element denumire=""/>)", true, field("", "MS Sans Serif", 0, 0, 0, 0, 10)},
        ElementCase{"MissingDenumireDropped", R"(<element font="Arial" pozx="1"/>)", false, {}},
        ElementCase{"UnclosedQuoteIsMissing", R"(<element denumire="A pozx="1)", true,
                    field("A pozx=", "MS Sans Serif", 0, 0, 0, 0, 10)},
        ElementCase{"UnclosedDenumireDropped", R"(<element denumire="A)", false, {}},
        ElementCase{"SingleQuotesNotRecognised", R"(<element denumire='A'/>)", false, {}},
        ElementCase{"SpacesAroundEqualsNotRecognised", R"(<element denumire = "A"/>)", false, {}},
        ElementCase{"TabAfterTagNameIgnored", "<element\tdenumire=\"A\"/>", false, {}},
        ElementCase{"CapitalTagNameIgnored", R"(<Element denumire="A"/>)", false, {}},
        ElementCase{"ByteOrderMarkHidesFirstElement", "\xEF\xBB\xBF<element denumire=\"A\"/>", false, {}}),
    [](const auto& case_info) { return std::string(case_info.param.title); });

// Three elements look present but only two count. The commented one does not start its line with
// the tag, and the one whose denumire stands on its second line is dropped, because each line is
// parsed alone.
TEST(ReceiptTemplateParse, KeepsFileOrderAndOnlyFirstLineOfSplitElements) {
    auto parsed = parse_receipt_template(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<chitanta>\r\n"
        "  <!-- <element denumire=\"Comentariu\"/> -->\r\n"
        "  <element denumire=\"Primul\" pozx=\"1\"\r\n"
        "           pozy=\"2\"/>\r\n"
        "  <element pozx=\"3\"\r\n"
        "           denumire=\"PeDouaLinii\"/>\r\n"
        "  <element denumire=\"Ultimul\"/>\r\n"
        "</chitanta>");
    ASSERT_EQ(parsed.fields.size(), 2u);
    EXPECT_EQ(parsed.fields[0].denumire, "Primul");
    EXPECT_EQ(parsed.fields[0].pozx, 1u);
    EXPECT_EQ(parsed.fields[0].pozy, 0u);  // on the second line
    EXPECT_EQ(parsed.fields[1].denumire, "Ultimul");
    // The text holds no such title, so the name does not come from the file.
    EXPECT_EQ(parsed.name, "Factura normala / Chitanta C.A.R.");
}

TEST(ReceiptTemplateParse, ValuesKeepNonAsciiLetters) {
    auto parsed = parse_receipt_template("<element denumire=\"Sumă în litere\" font=\"Times New Roman\"/>");
    ASSERT_EQ(parsed.fields.size(), 1u);
    EXPECT_EQ(parsed.fields[0].denumire, "Sumă în litere");
    EXPECT_EQ(parsed.fields[0].font, "Times New Roman");
}

constexpr const char* kOneElement = "<element denumire=\"{name}\"/>\n";

std::string one_element(const std::string& name) {
    std::string text = kOneElement;
    // 6 is the length of the placeholder {name}.
    text.replace(text.find("{name}"), 6, name);
    return text;
}

// Gives nothing both for a template that did not load and for one without fields, so comparing the
// result with a name fails in either case instead of reading past the end.
std::optional<std::string> first_name(const std::optional<ReceiptTemplate>& t) {
    if (!t || t->fields.empty()) return std::nullopt;
    return t->fields[0].denumire;
}

TEST(ReceiptTemplateLoad, PrefersLowerCaseNameAndFallsBackToUpperCase) {
    FixtureArchive lower_only, upper_only, both, neither;
    lower_only.write_text("FIR/chitanta.xml", one_element("lower"));
    upper_only.write_text("FIR/CHITANTA.XML", one_element("upper"));
    both.write_text("FIR/chitanta.xml", one_element("lower"));
    both.write_text("FIR/CHITANTA.XML", one_element("upper"));
    // Neither exact spelling, so it must not be found. This and the folder holding both names need
    // a file system that tells upper from lower case.
    neither.write_text("FIR/Chitanta.xml", one_element("mixed"));

    EXPECT_EQ(first_name(load_receipt_template(lower_only.path("FIR"))), "lower");
    EXPECT_EQ(first_name(load_receipt_template(upper_only.path("FIR"))), "upper");
    EXPECT_EQ(first_name(load_receipt_template(both.path("FIR"))), "lower");
    EXPECT_FALSE(load_receipt_template(neither.path("FIR")).has_value());
    EXPECT_FALSE(load_receipt_template(neither.root() / "no-such-dir").has_value());
}

TEST(ReceiptTemplateLoad, EmptyFileIsATemplateWithoutFields) {
    FixtureArchive archive;
    archive.write_text("FIR/chitanta.xml", "");
    auto loaded = load_receipt_template(archive.path("FIR"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->fields.empty());
}

TEST(ReceiptTemplateLoad, InvalidUtf8GivesNoTemplate) {
    FixtureArchive archive;
    // A windows-1250 file with a Romanian letter (0xBA) is not UTF-8.
    archive.write_text("FIR/chitanta.xml", "<element denumire=\"Sum\xBA\"/>\n");
    EXPECT_FALSE(load_receipt_template(archive.path("FIR")).has_value());
}

TEST(ReceiptTemplateLoad, AnExistingUnreadableLowerCaseEntryHidesTheUpperCaseFile) {
    FixtureArchive archive;
    // Creates a folder under the template's own name: the entry exists but cannot be read as a
    // file. The valid upper-case file must then not be used as a fallback.
    std::filesystem::create_directories(archive.path("FIR") / "chitanta.xml");
    archive.write_text("FIR/CHITANTA.XML", one_element("upper"));
    EXPECT_FALSE(load_receipt_template(archive.path("FIR")).has_value());
}

TEST(ReceiptTemplateLoad, FifoIsRefusedWithoutBlocking) {
    FixtureArchive archive;
    auto fifo = archive.path("FIR") / "chitanta.xml";
    // Asserted because a missing file also gives no template, and the test would then pass without
    // ever meeting a FIFO. Opening a FIFO for reading normally waits for a writer, so a plain open
    // would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(load_receipt_template(archive.path("FIR")).has_value());
}

TEST(ReceiptTemplateLoad, HugeFileIsRefused) {
    FixtureArchive archive;
    auto path = archive.write_text("FIR/chitanta.xml", one_element("big"));
    // The growth fills with zero bytes, which are valid UTF-8, and the first line is a valid
    // element. That leaves the size of 100 MiB as the reason for the refusal.
    std::filesystem::resize_file(path, 100ull * 1024 * 1024);  // sparse: costs no disk space
    EXPECT_FALSE(load_receipt_template(archive.path("FIR")).has_value());
}

TEST(ReceiptTemplateLoad, SampleTemplateLoads) {
    FixtureArchive archive;
    archive.write_text("FIR/chitanta.xml", fixtures::sample_receipt_template());
    auto loaded = load_receipt_template(archive.path("FIR"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->fields.empty());
}

}  // namespace
}  // namespace veltora
