/*
 * Compares the rendered receipt with a complete expected text, character by character, for the
 * sample inputs. The template folder affects only the status line in these cases: the tests vary
 * the file in it and keep the rest of the receipt the same. The last test replaces the inputs with
 * short distinct values, to show where each one lands and that the amounts are not recalculated.
 */
#include "parsers/fir/receipt_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::FixtureArchive;

// The preview as an operator sees it, with the status line left open.
std::string expected_receipt(const std::string& status) {
    // The same rule of eighty signs stands at the top, under the status line and at the very end,
    // where no line break follows it. The values between the rules must agree with
    // sample_receipt_inputs.
    const std::string rule(80, '=');
    return rule +
           "\n"
           "C.A.R. RAZADEZI - CHITANȚĂ DE ÎNCASARE LA CASIERIE\n"
           "[" +
           status + "]\n" + rule +
           "\n"
           "Chitanța Seria CAR Nr.: 1471031\n"
           "Data emiterii         : 06.07.2021\n"
           "Casierie / Punct Lucru: Casieria Centrală Zăvoi Nou\n"
           "Ștampilă Operator     : [dmr]\n"
           "\n"
           "Membru Depunător      : RADU MIHAI-OCTAVIAN\n"
           "Număr Fișă Membru     : #4325\n"
           "Cod Numeric Personal  : 1931224064418\n"
           "\n"
           "SUMĂ TOTALĂ ÎNCASATĂ  : 350.00 RON\n"
           "\n"
           "Defalcare Reprezentând:\n"
           "  1. Cotizație / Depunere Fond Social : 50.00 RON\n"
           "  2. Rambursare Rată Principal Credit  : 270.00 RON\n"
           "  3. Dobândă Aferentă Credit           : 30.00 RON\n"
           "\n"
           "Semnătură Casier,                                      Semnătură Depunător,\n"
           "[dmr]                                            [RADU MIHAI-OCTAVIAN]\n" +
           rule;
}

TEST(ReceiptText, DefaultStatusWithoutTemplate) {
    FixtureArchive archive;
    // The path is only composed here and no template is written, so the default status is
    // expected.
    auto text = render_receipt_text(archive.root() / "FIR", sample_receipt_inputs());
    EXPECT_EQ(text, expected_receipt("[-] Șablon implicit standard C.A.R."));
}

TEST(ReceiptText, ActiveStatusWithTemplateEitherSpelling) {
    for (const char* name : {"FIR/chitanta.xml", "FIR/CHITANTA.XML"}) {
        // A fresh archive for each spelling, so the lower-case file of the first round cannot
        // serve the second.
        FixtureArchive archive;
        archive.write_text(name, "<element denumire=\"Nr\"/>\n");
        // The status names the lower-case file even when the upper-case one was loaded; it is not
        // the name found on disk.
        EXPECT_EQ(render_receipt_text(archive.path("FIR"), sample_receipt_inputs()),
                  expected_receipt("✓ Șablon activ: FIR/chitanta.xml"))
            << name;
    }
}

TEST(ReceiptText, InvalidUtf8TemplateGivesDefaultStatus) {
    FixtureArchive archive;
    // 0xFE never occurs in UTF-8, so the template fails to load and the receipt must look as if
    // there were none.
    archive.write_text("FIR/chitanta.xml", "<element denumire=\"\xFE\"/>\n");
    EXPECT_EQ(render_receipt_text(archive.path("FIR"), sample_receipt_inputs()),
              expected_receipt("[-] Șablon implicit standard C.A.R."));
}

TEST(ReceiptText, InputsAreInsertedAsGivenAndCardNumberIsFixed) {
    FixtureArchive archive;
    // The parts add up to 24.00 while the total says 1.00, so a renderer that summed or checked
    // them would show it. The empty CNP must leave its label in place with nothing after the
    // space.
    ReceiptInputs inputs{.receipt_number = "9",
                         .issue_date = "x",
                         .cash_desk = "D",
                         .operator_stamp = "ab",
                         .member = "M N",
                         .cnp = "",
                         .total = "1.00",
                         .fund_part = "7.00",
                         .principal_part = "8.00",
                         .interest_part = "9.00"};
    auto text = render_receipt_text(archive.root(), inputs);
    EXPECT_NE(text.find("Ștampilă Operator     : [ab]\n"), std::string::npos);
    // The gap is 44 spaces counted from the closing bracket, so a two-letter stamp puts the
    // member's bracket at character 49.
    EXPECT_NE(text.find("\n[ab]" + std::string(44, ' ') + "[M N]\n"), std::string::npos);
    EXPECT_NE(text.find("Număr Fișă Membru     : #4325\n"), std::string::npos);
    EXPECT_NE(text.find("Cod Numeric Personal  : \n"), std::string::npos);
    EXPECT_NE(text.find("  1. Cotizație / Depunere Fond Social : 7.00 RON\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);  // 23 lines, no final break
    EXPECT_FALSE(text.ends_with('\n'));
}

}  // namespace
}  // namespace veltora
