#include "gui/views/detail_tabs.hpp"

#include <fmt/format.h>

#include "gui/views/layout.hpp"
#include "gui/views/sortable_table.hpp"
#include "gui/views/tab_layout.hpp"

namespace veltora::gui {
namespace {

// The column after the fill stands at the right edge and takes the width the others leave; this
// is the least it gets, wide enough for its usual content.
constexpr int kTrailingColumnWidth = 110;

using Rows = std::vector<std::vector<std::string>>;

std::string interval_text(const ViewerApp& app) {
    return fmt::format("Interval: {} - {}", app.range_start_text, app.range_end_text);
}

// A table tab in the operator's sort of table `id`.
Element sorted_tab(const ViewerApp& app, TableId id, Element card, std::vector<TableColumn> columns, Rows rows,
                   const std::string& empty_message, std::uint64_t left_out) {
    const std::optional<ColumnSort> sort = apply_table_sort(app, id, columns, rows);
    return table_tab(std::move(card), std::move(columns), std::move(rows), empty_message, left_out, id, sort);
}

TableColumn date_column(const char* title, int width) {
    return {.title = title, .width = width, .kind = ColumnKind::Date};
}
TableColumn number_column(const char* title, int width) {
    return {.title = title, .width = width, .kind = ColumnKind::Number};
}

TableColumn number_edge_column(std::string title, int min_width) {
    TableColumn column = edge_column(std::move(title), min_width);
    column.kind = ColumnKind::Number;
    return column;
}
TableColumn date_edge_column(std::string title, int min_width) {
    TableColumn column = edge_column(std::move(title), min_width);
    column.kind = ColumnKind::Date;
    return column;
}

// Cash columns show only money that actually moved that way.
std::string positive_or_dash(const Amount& value) { return value > Amount() ? value.to_string() : "-"; }

Element fund_deposits_tab(const ViewerApp& app) {
    const MemberCard& card = app.member_card;
    Rows rows;
    rows.reserve(card.fund_deposits.size());
    for (const FundDeposit& d : card.fund_deposits) {
        rows.push_back({d.date, d.document_number, d.label, d.account, d.amount.to_string(), d.cash_desk,
                        d.operator_name});
    }
    return sorted_tab(app, TableId::FundDeposits, tab_card("ISTORIC DEPUNERI LA FONDUL SOCIAL (CONT 113)", interval_text(app),
                              {{"TOTAL DEPUNERI ÎN INTERVAL", ron(card.total_fund_deposits)},
                               {"NUMĂR OPERAȚIUNI", std::to_string(fund_deposit_count(card))}},
                              20),
                     {date_column("Dată / An", 80),
                      number_column("Nr. Chitanță / Act", 120),
                      {"Tip Depunere Fond", 240},
                      {"Cont Creditor", 120},
                      amount_column("Sumă Depusă (RON)", 130),
                      {"Casierie / Ghișeu", 200},
                      edge_column("Operator", kTrailingColumnWidth)},
                     std::move(rows), "Nu s-au găsit depuneri la fondul social în intervalul specificat.",
                     card.fund_deposits_left_out);
}

Element aids_tab(const ViewerApp& app) {
    const MemberCard& card = app.member_card;
    Rows rows;
    rows.reserve(card.aids.size());
    for (const AidReceived& a : card.aids) {
        rows.push_back({a.date, a.document_number, a.label, a.account, a.amount.to_string(), a.cash_desk,
                        a.operator_name});
    }
    return sorted_tab(
        app, TableId::AidsReceived,
        tab_card("EVIDENȚĂ AJUTOARE FINANCIARE NERAMBURSABILE PRIMITE",
                 "Ajutoare de Deces (Cont 114) • Ajutoare Naștere Copil / Sociale (Cont 116)",
                 {{"TOTAL BENEFICII PRIMITE", ron(card.total_aids)}, {"NUMĂR AJUTOARE", std::to_string(aid_count(card))}},
                 20),
        {date_column("Dată / An", 80),
         number_column("Nr. Dispoziție / Act", 130),
         {"Tip Ajutor Acordat", 250},
         {"Cont Debitor", 110},
         amount_column("Valoare Beneficiu (RON)", 150),
         {"Punct de Plată / Casierie", 200},
         edge_column("Operator", kTrailingColumnWidth)},
        std::move(rows), "Membrul nu are înregistrate ajutoare primite în intervalul calendaristic selectat.",
        card.aids_left_out);
}

Element cash_flows_tab(const ViewerApp& app) {
    const MemberCard& card = app.member_card;
    Rows rows;
    rows.reserve(card.cash_flows.size());
    for (const CashFlow& f : card.cash_flows) {
        rows.push_back({f.date, f.document_number, f.direction, f.explanation, positive_or_dash(f.paid_in),
                        positive_or_dash(f.paid_out), f.debit_account, f.credit_account, f.cash_desk});
    }
    return sorted_tab(app, TableId::CashFlows, tab_card("FLUX DE NUMERAR MEMBRU (ÎNCASĂRI & PLĂȚI)",
                              "Rate, Dobânzi, Cotizații, Acordări Credite, Restituiri",
                              {{"TOTAL ÎNCASAT (CASH-IN)", ron(card.total_paid_in)},
                               {"TOTAL PLĂTIT (CASH-OUT)", ron(card.total_paid_out)},
                               {"FLUX NET REZULTAT", ron(card.total_paid_in - card.total_paid_out)}},
                              16),
                     {date_column("Dată / An", 75),
                      number_column("Nr. Act", 90),
                      {"Tip Flux", 130},
                      {"Explicație Operațiune", 220},
                      amount_column("Încasat (D)", 100),
                      amount_column("Plătit (C)", 100),
                      {"Cont D", 80},
                      {"Cont C", 90},
                      edge_column("Casierie", 160)},
                     std::move(rows), "Nu s-au identificat mișcări de numerar în intervalul specificat.",
                     card.cash_flows_left_out);
}

Element member_receipts_tab(const ViewerApp& app) {
    const MemberCard& card = app.member_card;
    Rows rows;
    rows.reserve(card.receipts.size());
    for (const VoucherRecord& v : card.receipts) {
        rows.push_back({v.receipt_number, v.date_text, v.operation_text, member_receipt_desk_text(v.desk_code),
                        v.cashier, fmt::format("NC-{}", v.desk_code)});
    }
    return sorted_tab(app, TableId::MemberReceipts, tab_card("CHITANȚE EMISE & IDENTIFICARE CASIERII (ACTE.WOK)",
                              "Număr Chitanță • Dată • Ghișeu (5311.01/02/03) • Ștampilă Casier (dmr)",
                              {{"TOTAL CHITANȚE IDENTIFICATE", std::to_string(receipt_count(card))}}, 20),
                     {TableColumn{.title = "Nr. Chitanță", .width = 110, .cell_text_size = 12,
                                  .kind = ColumnKind::Number},
                      date_column("Data", 90),
                      {"Tip Operațiune", 220},
                      {"Ghișeu / Casierie", 200},
                      {"Operator", 70},
                      number_edge_column("Notă Contabilă", kTrailingColumnWidth)},
                     std::move(rows),
                     "Nu s-au găsit chitanțe directe înregistrate în fișierele de acte din acest interval.",
                     card.receipts_left_out);
}

Element ledger_journal_tab(const ViewerApp& app) {
    const MemberCard& card = app.member_card;
    Rows rows;
    rows.reserve(card.ledger_lines.size());
    for (const LedgerLine& l : card.ledger_lines) {
        rows.push_back({l.document_number, l.debit_account, l.credit_account, l.amount.to_string(),
                        l.cash_desk_label, l.archive_year});
    }
    return sorted_tab(app, TableId::MemberLedger, tab_card("LII DE JURNAL CONTABIL DIN ARHIVĂ (ARHCONT.WOK)",
                              "Toate mișcările generale de cont debit / credit ale membrului",
                              {{"TOTAL ÎNREGISTRĂRI", std::to_string(ledger_line_count(card))}}, 20),
                     {number_column("Nr. Act", 90),
                      {"Cont Debitor", 130},
                      {"Cont Creditor", 150},
                      amount_column("Sumă (RON)", 110),
                      {"Casierie Identificată", 200},
                      date_edge_column("An Arhivă", kTrailingColumnWidth)},
                     std::move(rows), "Nu s-au găsit linii de jurnal contabil pentru acest membru în intervalul selectat.",
                     card.ledger_lines_left_out);
}

}  // namespace

std::string member_receipt_desk_text(std::uint8_t desk_code) {
    switch (desk_code) {
        case 1: return "Casieria Centrală (5311.01)";
        case 2: return "Cont Curent Bancă (5121)";
        default: return "Decontare Internă";
    }
}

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
    return Element(Column{});
}

}  // namespace veltora::gui
