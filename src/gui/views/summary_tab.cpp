/*
 * Builds a member's summary tab: a row of figure cards above a box of identity data. The figures
 * come from three sources: the member's record for balance and monthly contribution, the loaded
 * card for deposits and aids, and the loans list for credit. The record is passed in, while card
 * and loans are read from `app.member`, so the caller must pass the member they were loaded for.
 */
#include "gui/views/summary_tab.hpp"

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/member_texts.hpp"

namespace veltora::gui {
namespace {

Element figure_cards(const ViewerApp& app, const MemberRecord& member) {
    const MemberCard& card = app.member.card;
    // Summed once, since the last card shows both the remaining balance and the approved amount.
    const LoanSums loans = loan_sums(app.member.loans);
    // The Row is filled in by hand to set its width and wrapping before it becomes an Element.
    Row cards;
    cards.width = Length::fill();
    cards.wrap = true;  // cards that do not fit the width go on to a second line
    cards.children = {
        summary_card("SOLD CURENT FOND SOCIAL", ron(member.fund_balance), "Acumulat în cont 113.01.01"),
        fixed_space_w(8),
        summary_card("COTIZAȚIE LUNARĂ", ron(member.monthly_contribution), "Depunere lunară statutară"),
        fixed_space_w(8),
        summary_card("TOTAL DEPUNERI INTERVAL", ron(card.total_fund_deposits),
                     fmt::format("{} depuneri găsite", fund_deposit_count(card))),
        fixed_space_w(8),
        summary_card("TOTAL AJUTOARE PRIMITE", ron(card.total_aids),
                     fmt::format("{} ajutoare acordate", aid_count(card))),
        fixed_space_w(8),
        summary_card("SOLD RĂMAS CREDITE", ron(loans.balance), fmt::format("Aprobat: {}", ron(loans.approved))),
    };
    return Element(std::move(cards));
}

Element identity_box(const MemberRecord& member) {
    // Only an empty secondary name is replaced, by "-"; name, CNP, occupation, employer and
    // section are passed on as stored, so an empty one leaves a blank value beside its label.
    Element rows = column(
        {
            text("DATE DE IDENTIFICARE, DOMICILIU & PROFESIE", 12),
            fixed_space_h(6),
            label_value_row("Nume și Prenume:", member.name),
            label_value_row("Nume Secundar / Anterior:", member.secondary_name.empty() ? "-" : member.secondary_name),
            label_value_row("Cod Numeric Personal (CNP):", member.cnp),
            label_value_row("Carte de Identitate:", identity_document_text(member)),
            label_value_row("Adresă Domiciliu:", address_text(member)),
            label_value_row("Profesia / Funcția:", member.occupation),
            label_value_row("Unitatea Angajatoare:", member.employer),
            label_value_row("Secție / Punct Lucru:", member.salary_section_code),
        },
        4);
    return bordered(std::move(rows), Padding::all(8), Length::fill());
}

}  // namespace

// Title and subtitle share size 10, with the value at 16 between them so that it stands out.
Element summary_card(const std::string& title, const std::string& value, const std::string& subtitle) {
    Element lines = column({text(title, 10), fixed_space_h(2), text(value, 16), fixed_space_h(2), text(subtitle, 10)});
    // The fill weight of 1 is the same for every card, which is what gives them equal widths in a
    // row.
    return bordered(std::move(lines), Padding::all(8), Length::fill(1));
}

// The label's fixed width lines up the values of consecutive rows; a longer label would need that
// width raised for all of them.
Element label_value_row(const std::string& label, const std::string& value) {
    return row({text_w(label, 11, 150), text(value, 12)}, 4);
}

// Cards and box scroll together as one column, so the identity data stays reachable in a low
// window, also when the cards wrap and push it down.
Element summary_tab(const ViewerApp& app, const MemberRecord& member) {
    return vertical_scroll(column({figure_cards(app, member), fixed_space_h(8), identity_box(member)}, 6));
}

}  // namespace veltora::gui
