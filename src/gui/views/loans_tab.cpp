/*
 * Builds the loans and guarantors tab and the date and status texts that go with it.
 * loans_guarantors_tab() lists app.member.loans and then app.member.guarantors in one scrolling
 * column, each section with a counted heading and a line of its own when empty. loan_box() and
 * guarantor_box() draw one record as a bordered band of fixed-width parts, so the same field lines
 * up from one box to the next until a narrow window wraps it.
 */
#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/views/detail_tabs.hpp"

namespace veltora::gui {
namespace {

// Stacks two texts at a fixed width, which is what keeps the columns aligned between boxes
// whatever the length of the figures.
Element loan_column(int width, Element upper, Element lower) {
    Column c;
    c.children.push_back(std::move(upper));
    c.children.push_back(std::move(lower));
    c.width = Length::fixed(width);
    return Element(std::move(c));
}

// A row whose parts go on to a further line in a narrow window rather than past its edge.
Element wrapping_band(std::vector<Element> children) {
    Element band = centered_row(std::move(children));
    // Wrapping is set on the finished row, since centered_row() returns it inside an Element; as()
    // has to name the type it really holds.
    band.as<Row>()->wrap = true;
    return band;
}

// The four columns take 250, 180, 180 and 160 units, 770 in all before padding and status. The
// filler ahead of the status pushes it to the right edge.
Element loan_box(const LoanRecord& loan) {
    Element status = bordered(text(loan_status_text(loan), 10), {2, 6});
    return bordered(wrapping_band({
                        loan_column(250, text(fmt::format("Contract #{}", loan.contract_number), 13),
                                    text(loan_dates_text(loan), 10)),
                        loan_column(180, text(fmt::format("Aprobat: {}", ron(loan.principal_initial)), 12),
                                    text(fmt::format("Rambursat: {}", ron(loan.principal_repaid)), 10)),
                        loan_column(180, text(fmt::format("Sold Rămas: {}", ron(loan.principal_balance)), 13),
                                    text(fmt::format("Rată Lunar: {}", ron(loan.monthly_installment)), 10)),
                        loan_column(160, text(fmt::format("Dobândă: {}", ron(loan.interest_total)), 11),
                                    text(fmt::format("Achitată: {}", ron(loan.interest_paid)), 10)),
                        fill_space(),
                        std::move(status),
                    }),
                    Padding::all(6), Length::fill());
}

Element guarantor_box(const GuarantorRecord& g) {
    return bordered(wrapping_band({
                        text_w(g.name, 12, 220),
                        text_w(fmt::format("CNP: {}", g.cnp), 11, 140),
                        text_w(fmt::format("Contract #Loan {}", g.contract_number), 11, 140),
                        text_w(fmt::format("Angajator: {}", g.workplace), 11, 220),
                        fill_space(),
                        text(g.occupation, 11),
                    }),
                    Padding::all(5), Length::fill());
}

Element section_heading(std::string title, std::string source) {
    return wrapping_band({text(std::move(title), 12), fill_space(), text(std::move(source), 10)});
}

}  // namespace

// Pads the day and month to two digits and the year to four, and does not check that they form a
// real date.
std::string loan_date_text(const std::optional<LegacyDate>& date) {
    if (!date) return "-";
    return fmt::format("{:02}.{:02}.{:04}", date->day, date->month, date->year);
}

// No-break spaces hold each label to its date: a line too narrow breaks only at the bullet.
std::string loan_dates_text(const LoanRecord& loan) {
    return fmt::format("Acordat:\u00a0{} • Scadent:\u00a0{}", loan_date_text(loan.start_date),
                       loan_date_text(loan.end_date));
}

// Only the principal decides: interest still owed does not keep a loan open here, and the box
// shows the interest total and the part paid separately.
std::string loan_status_text(const LoanRecord& loan) {
    return loan.principal_balance.is_zero() ? "ACHITAT" : "ÎN DERULARE";
}

Element loans_guarantors_tab(const ViewerApp& app) {
    std::vector<Element> children;
    children.push_back(section_heading(fmt::format("CONTRACTE DE CREDIT ACTIVE ({})", app.member.loans.size()),
                                       "Sursa: IMPRUMUT.WOK (24 sloturi x 128 octeți)"));
    children.push_back(fixed_space_h(4));
    // The test stands beside the loop instead of replacing it, as the loop does nothing for an
    // empty list.
    if (app.member.loans.empty()) {
        children.push_back(keyed(
            plain_box(text("Membrul nu are niciun împrumut activ înregistrat.", 11), Padding::all(6)), "no-loans"));
    }
    for (std::size_t i = 0; i < app.member.loans.size(); ++i) {
        // The key comes from the position, so two loans with the same contract number still get
        // different keys, "loan-0" and "loan-1". The guarantors below follow the same pattern.
        children.push_back(keyed(loan_box(app.member.loans[i]), fmt::format("loan-{}", i)));
    }
    children.push_back(fixed_space_h(6));
    children.push_back(
        section_heading(fmt::format("GIRANȚI GARANȚI SOLIDARI ASOCIAȚI ({})", app.member.guarantors.size()),
                        "Sursa: GIRANT.WOK (324 octeți)"));
    if (app.member.guarantors.empty()) {
        children.push_back(
            keyed(plain_box(text("Niciun girant asociat contractelor acestui membru.", 11), Padding::all(4)),
                  "no-guarantors"));
    }
    for (std::size_t i = 0; i < app.member.guarantors.size(); ++i) {
        children.push_back(keyed(guarantor_box(app.member.guarantors[i]), fmt::format("guarantor-{}", i)));
    }
    // Both sections share one scroll area, so a long list of loans moves the guarantors down
    // instead of squeezing them.
    return vertical_scroll(column(std::move(children), 4));
}

}  // namespace veltora::gui
