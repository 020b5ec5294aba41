/*
 * Builds a cash-desk receipt as one block of text from ready-made strings. The caller fills a
 * ReceiptInputs, and the renderer collects finished lines in a vector, then joins them. Nothing is
 * kept between calls, so the template folder is consulted again on each render.
 */
#include "parsers/fir/receipt_text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "parsers/fir/receipt_template.hpp"

namespace veltora {
namespace {

// The card number printed on every preview; it is part of the layout, not an input.
constexpr unsigned kSampleCardNumber = 4325;

}  // namespace

// The three parts add up to the total (50.00 + 270.00 + 30.00 = 350.00); keep that when changing
// one, since the renderer prints amounts as given and adds nothing up.
ReceiptInputs sample_receipt_inputs() {
    return ReceiptInputs{
        .receipt_number = "1471031",
        .issue_date = "06.07.2021",
        .cash_desk = "Casieria Centrală Zăvoi Nou",
        .operator_stamp = "dmr",
        .member = "RADU MIHAI-OCTAVIAN",
        .cnp = "1931224064418",
        .total = "350.00",
        .fund_part = "50.00",
        .principal_part = "270.00",
        .interest_part = "30.00",
    };
}

std::string render_receipt_text(const std::filesystem::path& fir_dir, const ReceiptInputs& in) {
    // Parentheses matter: braces would pick the character-list constructor and give the two
    // characters "P=".
    const std::string rule(80, '=');
    // Only whether a template loads counts, not its fields: one without any element line still
    // shows as active.
    const std::string status =
        load_receipt_template(fir_dir) ? "✓ Șablon activ: FIR/chitanta.xml" : "[-] Șablon implicit standard C.A.R.";
    // Labels are padded so that their colons line up in the monospaced preview.
    std::vector<std::string> lines;
    // Takes its text by value, so passing `rule` copies it and leaves it intact for the later
    // separators.
    auto line = [&lines](std::string content) { lines.push_back(std::move(content)); };
    line(rule);
    line("C.A.R. RAZADEZI - CHITANȚĂ DE ÎNCASARE LA CASIERIE");
    line(fmt::format("[{}]", status));
    line(rule);
    line(fmt::format("Chitanța Seria CAR Nr.: {}", in.receipt_number));
    line(fmt::format("Data emiterii         : {}", in.issue_date));
    line(fmt::format("Casierie / Punct Lucru: {}", in.cash_desk));
    line(fmt::format("Ștampilă Operator     : [{}]", in.operator_stamp));
    line("");
    line(fmt::format("Membru Depunător      : {}", in.member));
    line(fmt::format("Număr Fișă Membru     : #{}", kSampleCardNumber));
    line(fmt::format("Cod Numeric Personal  : {}", in.cnp));
    line("");
    line(fmt::format("SUMĂ TOTALĂ ÎNCASATĂ  : {} RON", in.total));
    line("");
    line("Defalcare Reprezentând:");
    line(fmt::format("  1. Cotizație / Depunere Fond Social : {} RON", in.fund_part));
    line(fmt::format("  2. Rambursare Rată Principal Credit  : {} RON", in.principal_part));
    line(fmt::format("  3. Dobândă Aferentă Credit           : {} RON", in.interest_part));
    line("");
    line(fmt::format("Semnătură Casier,{}Semnătură Depunător,", std::string(38, ' ')));
    line(fmt::format("[{}]{}[{}]", in.operator_stamp, std::string(44, ' '), in.member));
    line(rule);
    // Empty entries become blank lines here; 23 entries give 22 breaks.
    return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace veltora
