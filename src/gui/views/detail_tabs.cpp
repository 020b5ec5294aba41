/*
 * Builds the content of the member detail tabs other than the summary. detail_tab_content() picks
 * the builder for the open tab; the five table tabs each prepare a card of headline figures and
 * pass it to sorted_tab(), which adds the columns, rows, sort and export. The loans tab is built
 * by loans_guarantors_tab() instead, as it is not a sortable table. Figures and rows both come
 * from app.member, which has to hold the card of the member on screen before any of this is
 * called.
 */
#include "gui/views/detail_tabs.hpp"

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/views/tab_layout.hpp"

namespace veltora::gui {
namespace {

// Quotes the two range texts as they stand in the inputs, without parsing them.
std::string interval_text(const ViewerApp& app) {
    return fmt::format("Interval: {} - {}", app.member.range_start_text, app.member.range_end_text);
}

// A table tab of every row the card holds for table `id`, in the operator's sort of it.
Element sorted_tab(const ViewerApp& app, TableId id, Element card, const std::string& empty_message,
                   std::uint64_t left_out) {
    std::vector<TableColumn> columns = table_columns(id);
    TableRows rows = table_rows(app, id);
    // The sort has to come before table_tab(), which takes columns and rows by move and leaves
    // nothing here to sort. The sort it returns is passed on with them, so the table is told which
    // order its rows are in; it is empty when no sort applies.
    const std::optional<ColumnSort> sort = apply_table_sort(app, id, columns, rows);
    Element tab = table_tab(std::move(card), std::move(columns), std::move(rows), empty_message, left_out, id, sort);
    // The export is attached to the finished tab, so it comes after table_tab() and before the
    // return.
    offer_table_export(app, tab);
    return tab;
}

Element fund_deposits_tab(const ViewerApp& app) {
    const MemberCard& card = app.member.card;
    // The table id, the card's figures and the left-out count have to name the same list: the id
    // alone decides the columns and rows, and nothing here checks that the rest agrees with it.
    // The same holds for the four tabs below.
    return sorted_tab(app, TableId::FundDeposits,
                      tab_card("ISTORIC DEPUNERI LA FONDUL SOCIAL (CONT 113)", interval_text(app),
                               {{"TOTAL DEPUNERI ÎN INTERVAL", ron(card.total_fund_deposits)},
                                {"NUMĂR OPERAȚIUNI", std::to_string(fund_deposit_count(card))}},
                               20),
                      "Nu s-au găsit depuneri la fondul social în intervalul specificat.", card.fund_deposits_left_out);
}

Element aids_tab(const ViewerApp& app) {
    const MemberCard& card = app.member.card;
    return sorted_tab(
        app, TableId::AidsReceived,
        tab_card(
            "EVIDENȚĂ AJUTOARE FINANCIARE NERAMBURSABILE PRIMITE",
            "Ajutoare de Deces (Cont 114) • Ajutoare Naștere Copil / Sociale (Cont 116)",
            {{"TOTAL BENEFICII PRIMITE", ron(card.total_aids)}, {"NUMĂR AJUTOARE", std::to_string(aid_count(card))}},
            20),
        "Membrul nu are înregistrate ajutoare primite în intervalul calendaristic selectat.", card.aids_left_out);
}

Element cash_flows_tab(const ViewerApp& app) {
    const MemberCard& card = app.member.card;
    // The net figure is worked out from the two totals shown beside it, so the three agree: 300
    // paid in and 1000 paid out give -700. Money the member pays counts as incoming, so a negative
    // net means the member received more than was paid in.
    return sorted_tab(
        app, TableId::CashFlows,
        tab_card("FLUX DE NUMERAR MEMBRU (ÎNCASĂRI & PLĂȚI)", "Rate, Dobânzi, Cotizații, Acordări Credite, Restituiri",
                 {{"TOTAL ÎNCASAT (CASH-IN)", ron(card.total_paid_in)},
                  {"TOTAL PLĂTIT (CASH-OUT)", ron(card.total_paid_out)},
                  {"FLUX NET REZULTAT", ron(card.total_paid_in - card.total_paid_out)}},
                 16),
        "Nu s-au identificat mișcări de numerar în intervalul specificat.", card.cash_flows_left_out);
}

Element member_receipts_tab(const ViewerApp& app) {
    const MemberCard& card = app.member.card;
    return sorted_tab(app, TableId::MemberReceipts,
                      tab_card("CHITANȚE EMISE & IDENTIFICARE CASIERII (ACTE.WOK)",
                               "Număr Chitanță • Dată • Ghișeu (5311.01/02/03) • Ștampilă Casier (dmr)",
                               {{"TOTAL CHITANȚE IDENTIFICATE", std::to_string(receipt_count(card))}}, 20),
                      "Nu s-au găsit chitanțe directe înregistrate în fișierele de acte din acest interval.",
                      card.receipts_left_out);
}

Element ledger_journal_tab(const ViewerApp& app) {
    const MemberCard& card = app.member.card;
    return sorted_tab(app, TableId::MemberLedger,
                      tab_card("LII DE JURNAL CONTABIL DIN ARHIVĂ (ARHCONT.WOK)",
                               "Toate mișcările generale de cont debit / credit ale membrului",
                               {{"TOTAL ÎNREGISTRĂRI", std::to_string(ledger_line_count(card))}}, 20),
                      "Nu s-au găsit linii de jurnal contabil pentru acest membru în intervalul selectat.",
                      card.ledger_lines_left_out);
}

}  // namespace

// The record is left unnamed because the tabs read app.member alone; the parameter does not choose
// whose data is shown.
Element detail_tab_content(const ViewerApp& app, const MemberRecord&) {
    switch (app.detail_tab) {
        case DetailTab::FundDeposits: return fund_deposits_tab(app);
        case DetailTab::AidsReceived: return aids_tab(app);
        case DetailTab::CashFlows: return cash_flows_tab(app);
        case DetailTab::MemberReceipts: return member_receipts_tab(app);
        case DetailTab::LoansGuarantors: return loans_guarantors_tab(app);
        case DetailTab::LedgerJournal: return ledger_journal_tab(app);
        case DetailTab::Summary: break;  // drawn by the detail frame itself
    }
    // An empty column for the summary, or for a value outside the enumerators, so the caller still
    // gets an element it can place.
    return Element(Column{});
}

}  // namespace veltora::gui
