// The member detail tabs: figure cards, full tables, empty messages, loans and guarantors.
#include <gtest/gtest.h>

#include "gui/views/detail_tabs.hpp"
#include "gui/views/members_view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;
using testing::app_with_selected;
using testing::make_member;

// Puts an app with one selected member on the given tab. The member's card, loans and guarantors
// are left as the fixture makes them, so each test fills in only what it checks, and does so
// before calling tab_of, because the view is built from the state at the moment of the call.
ViewerApp app_on_tab(DetailTab tab) {
    ViewerApp app = app_with_selected(make_member("POPESCU ION", 101));
    app.detail_tab = tab;
    return app;
}

// Renders only the tab's content, without the tab buttons and the frame around it. The member is
// looked up by its place in the filtered list, so index 0 is the selected member only while the
// app holds that single one.
Element tab_of(const ViewerApp& app) { return detail_tab_content(app, filtered_member(app, 0)); }

// The figure shown under a card caption: the text that follows it in its figure column.
std::string figure(const Element& root, std::string_view caption) {
    // A missing caption and a caption without a value beside it give two different marker strings,
    // so a failed comparison says which of the two went wrong. The result is a string of its own,
    // which lets callers pass a temporary tree, as in figure(tab_of(deposits), ...).
    const Text* label = find_text(root, caption);
    if (!label) return "<no caption>";
    // The caption's column has to hold exactly two children, the caption and then its value. Any
    // other count gives "<no value>", so a caption found in a larger column is not paired with an
    // unrelated text.
    const Column* column = enclosing<Column>(root, label);
    return column && column->children.size() == 2 ? column->children[1].as<Text>()->content : "<no value>";
}

TEST(DetailTabs, EmptyCardShowsZeroFiguresHeaderRowAndTheEmptyMessage) {
    // One row per tab. The figures are a list because the number of cards differs: three for the
    // cash flows, two for deposits and aids, one for receipts and ledger lines.
    struct Case {
        DetailTab tab;
        const char* title;
        const char* first_column;
        std::vector<std::pair<const char*, const char*>> figures;
        const char* empty_message;
    } cases[] = {
        {DetailTab::FundDeposits,
         "ISTORIC DEPUNERI LA FONDUL SOCIAL (CONT 113)",
         "Nr. Chitanță / Act",
         {{"TOTAL DEPUNERI ÎN INTERVAL", "0.00 RON"}, {"NUMĂR OPERAȚIUNI", "0"}},
         "Nu s-au găsit depuneri la fondul social în intervalul specificat."},
        {DetailTab::AidsReceived,
         "EVIDENȚĂ AJUTOARE FINANCIARE NERAMBURSABILE PRIMITE",
         "Nr. Dispoziție / Act",
         {{"TOTAL BENEFICII PRIMITE", "0.00 RON"}, {"NUMĂR AJUTOARE", "0"}},
         "Membrul nu are înregistrate ajutoare primite în intervalul calendaristic selectat."},
        {DetailTab::CashFlows,
         "FLUX DE NUMERAR MEMBRU (ÎNCASĂRI & PLĂȚI)",
         "Explicație Operațiune",
         {{"TOTAL ÎNCASAT (CASH-IN)", "0.00 RON"},
          {"TOTAL PLĂTIT (CASH-OUT)", "0.00 RON"},
          {"FLUX NET REZULTAT", "0.00 RON"}},
         "Nu s-au identificat mișcări de numerar în intervalul specificat."},
        {DetailTab::MemberReceipts,
         "CHITANȚE EMISE & IDENTIFICARE CASIERII (ACTE.WOK)",
         "Ghișeu / Casierie",
         {{"TOTAL CHITANȚE IDENTIFICATE", "0"}},
         "Nu s-au găsit chitanțe directe înregistrate în fișierele de acte din acest interval."},
        {DetailTab::LedgerJournal,
         "LII DE JURNAL CONTABIL DIN ARHIVĂ (ARHCONT.WOK)",
         "Casierie Identificată",
         {{"TOTAL ÎNREGISTRĂRI", "0"}},
         "Nu s-au găsit linii de jurnal contabil pentru acest membru în intervalul selectat."},
    };
    for (const Case& c : cases) {
        // The tree is kept in a named variable because the find functions return pointers into it;
        // searching a temporary would leave those pointers dangling after the statement.
        const Element tab = tab_of(app_on_tab(c.tab));
        EXPECT_NE(find_text(tab, c.title), nullptr) << c.title;
        for (const auto& [caption, value] : c.figures) EXPECT_EQ(figure(tab, caption), value) << caption;
        const Table* table = find_table_with_column(tab, c.first_column);
        ASSERT_NE(table, nullptr) << c.title;
        EXPECT_TRUE(table->rows.empty());
        // The message is the table's own, drawn inside its body, not a text beside the table.
        EXPECT_EQ(table->empty_message, c.empty_message) << c.title;
        EXPECT_EQ(find_text(tab, c.empty_message), nullptr) << c.title;
    }
}

// Every column as the layouts give it: title and width; sums against the right edge; the column
// after the fill takes the remaining width, its texts against the right edge; what each holds,
// for the sort (dates, document numbers, sums; texts by default).
TEST(DetailTabs, TableColumnsWidthsAlignmentAndTheColumnAfterTheFill) {
    using C = TableColumn;
    // Short names for the kinds, which sit last in the positional entries below. The two flags
    // after the width are right alignment and then the place after the fill: sums set the first
    // alone, while the last column of each tab sets both.
    constexpr auto A = ColumnKind::Amount;
    constexpr auto D = ColumnKind::Date;
    constexpr auto N = ColumnKind::Number;
    // The kind says how a column sorts and need not match how its cells look: the archive year is
    // a Date, and the accounting note, with texts such as NC-3, is a Number.
    constexpr auto T = ColumnKind::Text;
    const struct Case {
        DetailTab tab;
        std::vector<TableColumn> columns;
    } cases[] = {
        {DetailTab::FundDeposits,
         {C{"Dată / An", 80, false, false, 0, D}, C{"Nr. Chitanță / Act", 120, false, false, 0, N},
          C{"Tip Depunere Fond", 240}, C{"Cont Creditor", 120}, C{"Sumă Depusă (RON)", 130, true, false, 0, A},
          C{"Casierie / Ghișeu", 200}, C{"Operator", 110, true, true, 0, T}}},
        {DetailTab::AidsReceived,
         {C{"Dată / An", 80, false, false, 0, D}, C{"Nr. Dispoziție / Act", 130, false, false, 0, N},
          C{"Tip Ajutor Acordat", 250}, C{"Cont Debitor", 110}, C{"Valoare Beneficiu (RON)", 150, true, false, 0, A},
          C{"Punct de Plată / Casierie", 200}, C{"Operator", 110, true, true}}},
        {DetailTab::CashFlows,
         {C{"Dată / An", 75, false, false, 0, D}, C{"Nr. Act", 90, false, false, 0, N}, C{"Tip Flux", 130},
          C{"Explicație Operațiune", 220}, C{"Încasat (D)", 100, true, false, 0, A},
          C{"Plătit (C)", 100, true, false, 0, A}, C{"Cont D", 80}, C{"Cont C", 90}, C{"Casierie", 160, true, true}}},
        {DetailTab::MemberReceipts,
         {C{.title = "Nr. Chitanță", .width = 110, .cell_text_size = 12, .kind = N}, C{"Data", 90, false, false, 0, D},
          C{"Tip Operațiune", 220}, C{"Ghișeu / Casierie", 200}, C{"Operator", 70},
          C{"Sumă (din jurnal)", 120, true, false, 0, A}, C{"Notă Contabilă", 110, true, true, 0, N}}},
        {DetailTab::LedgerJournal,
         {C{"Nr. Act", 90, false, false, 0, N}, C{"Cont Debitor", 130}, C{"Cont Creditor", 150},
          C{"Sumă (RON)", 110, true, false, 0, A}, C{"Casierie Identificată", 200},
          C{"An Arhivă", 110, true, true, 0, D}}},
    };
    for (const Case& c : cases) {
        const Element tab = tab_of(app_on_tab(c.tab));
        const auto tables = find_all<Table>(tab);
        // Exactly one table is required before tables[0] is read, so the checks below cannot land
        // on some other table. The tab is printed as its number in the enum.
        ASSERT_EQ(tables.size(), 1u) << static_cast<int>(c.tab);
        // The whole list is compared at once, so an added, dropped or reordered column fails as
        // well as a changed width or kind. A deliberate layout change has to be repeated in the
        // cases above.
        EXPECT_EQ(tables[0]->columns, c.columns) << static_cast<int>(c.tab);
        EXPECT_EQ(tables[0]->header_padding, 4);
        EXPECT_EQ(tables[0]->text_size, 11);
    }
}

TEST(DetailTabs, FundDepositRowsAndTheIntervalAsTyped) {
    ViewerApp app = app_on_tab(DetailTab::FundDeposits);
    // A thirteenth month and a word cannot be read as dates, so the interval line can show them
    // only if it prints the text fields as they stand instead of dates parsed from them.
    app.member.range_start_text = "01.13.2020";  // typed, never applied
    app.member.range_end_text = "azi";
    // No operator is set on this deposit, yet the row expected below ends in "dmr".
    FundDeposit d;
    d.date = "2021";
    d.document_number = "1471031";
    d.label = "Cotizație lunară";
    d.account = "113.01.01";
    d.amount = amount("50");
    d.cash_desk = "Casieria Centrală";
    app.member.card.fund_deposits = {d};
    // The total is a field of the card and has to be set beside the rows. The view shows it
    // without adding up the list, which is why OverflowedTotalsShowTheMark can check it on a card
    // with no deposits at all.
    app.member.card.total_fund_deposits = amount("50");
    const Element tab = tab_of(app);

    EXPECT_NE(find_text(tab, "Interval: 01.13.2020 - azi"), nullptr);
    EXPECT_EQ(figure(tab, "TOTAL DEPUNERI ÎN INTERVAL"), "50.00 RON");
    EXPECT_EQ(figure(tab, "NUMĂR OPERAȚIUNI"), "1");
    const Table* table = find_table_with_column(tab, "Sumă Depusă (RON)");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows.size(), 1u);
    EXPECT_EQ(table->rows[0], (std::vector<std::string>{"2021", "1471031", "Cotizație lunară", "113.01.01", "50.00",
                                                        "Casieria Centrală", "dmr"}));
    EXPECT_EQ(find_text(tab, "Nu s-au găsit depuneri la fondul social în intervalul specificat."), nullptr);
}

// The net figure is paid in minus paid out, 500 - 620.50 = -120.50, and keeps its sign, whereas a
// table cell turns zero and negative sums into a dash. The totals deliberately differ from what
// the two rows add up to, so a figure computed from the rows would fail.
TEST(DetailTabs, CashFlowNetAndDashesForNonPositiveCells) {
    ViewerApp app = app_on_tab(DetailTab::CashFlows);
    app.member.card.total_paid_in = amount("500");
    app.member.card.total_paid_out = amount("620.50");
    CashFlow out;
    out.paid_in = amount("0");
    out.paid_out = amount("75");
    // The two sides of the dash rule: -3 is below zero and becomes "-", while 0.01, the smallest
    // sum that two decimals can show, must still be printed.
    CashFlow negative;
    negative.paid_in = amount("-3");
    negative.paid_out = amount("0.01");
    app.member.card.cash_flows = {out, negative};
    const Element tab = tab_of(app);

    EXPECT_EQ(figure(tab, "FLUX NET REZULTAT"), "-120.50 RON");
    EXPECT_EQ(figure(tab, "TOTAL ÎNCASAT (CASH-IN)"), "500.00 RON");
    EXPECT_EQ(figure(tab, "TOTAL PLĂTIT (CASH-OUT)"), "620.50 RON");
    const Table* table = find_table_with_column(tab, "Încasat (D)");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table_cell(*table, 0, "Încasat (D)"), "-");
    EXPECT_EQ(table_cell(*table, 0, "Plătit (C)"), "75.00");
    EXPECT_EQ(table_cell(*table, 1, "Încasat (D)"), "-");
    EXPECT_EQ(table_cell(*table, 1, "Plătit (C)"), "0.01");
}

// Member totals that passed the decimal range show the overflow mark, and the net flow drawn
// from one of them does too.
TEST(DetailTabs, OverflowedTotalsShowTheMark) {
    const Amount limit = amount("79228162514264337593543950335");  // 2^96 - 1
    // Two limits add up to about 1.58e29, twice the largest value the type holds, so the sum
    // overflows whatever the 0.01 in between does.
    const Amount overflowed = limit + amount("0.01") + limit;
    // Checks the premise first: if this sum did not overflow, the expectations below would fail
    // for a reason that has nothing to do with the view.
    ASSERT_TRUE(overflowed.overflowed());

    ViewerApp deposits = app_on_tab(DetailTab::FundDeposits);
    deposits.member.card.total_fund_deposits = overflowed;
    EXPECT_EQ(figure(tab_of(deposits), "TOTAL DEPUNERI ÎN INTERVAL"), "DEPĂȘIRE RON");

    ViewerApp aids = app_on_tab(DetailTab::AidsReceived);
    aids.member.card.total_aids = overflowed;
    EXPECT_EQ(figure(tab_of(aids), "TOTAL BENEFICII PRIMITE"), "DEPĂȘIRE RON");

    // Only the paid out total is overflowed. The paid in figure must stay readable at 500.00,
    // while the net flow, 500 minus an overflowed amount, has no meaningful value and carries the
    // mark too.
    ViewerApp flows = app_on_tab(DetailTab::CashFlows);
    flows.member.card.total_paid_in = amount("500");
    flows.member.card.total_paid_out = overflowed;
    const Element tab = tab_of(flows);
    EXPECT_EQ(figure(tab, "TOTAL ÎNCASAT (CASH-IN)"), "500.00 RON");
    EXPECT_EQ(figure(tab, "TOTAL PLĂTIT (CASH-OUT)"), "DEPĂȘIRE RON");
    EXPECT_EQ(figure(tab, "FLUX NET REZULTAT"), "DEPĂȘIRE RON");
}

TEST(DetailTabs, ReceiptDeskTextsAndAccountingNote) {
    ViewerApp app = app_on_tab(DetailTab::MemberReceipts);
    // The codes are out of order on purpose: the rows must follow the card's list, and the
    // expected texts are matched by position. Codes 1 and 2 have desks of their own, while 0 and 3
    // both read "Decontare Internă".
    for (const std::uint8_t code : std::initializer_list<std::uint8_t>{3, 1, 2, 0}) {
        VoucherRecord v;
        // The byte is promoted to int here, so code 3 gives "R3" and not a control character.
        v.receipt_number = "R" + std::to_string(code);
        v.desk_code = code;
        app.member.card.receipts.push_back(v);
    }
    const Element tab = tab_of(app);
    const Table* table = find_table_with_column(tab, "Notă Contabilă");
    ASSERT_NE(table, nullptr);
    // The note is "NC-" followed by the desk code, so it still tells codes 3 and 0 apart where the
    // desk text is the same.
    const char* expected[][2] = {{"Decontare Internă", "NC-3"},
                                 {"Casieria Centrală (5311.01)", "NC-1"},
                                 {"Cont Curent Bancă (5121)", "NC-2"},
                                 {"Decontare Internă", "NC-0"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table_cell(*table, i, "Ghișeu / Casierie"), expected[i][0]);
        EXPECT_EQ(table_cell(*table, i, "Notă Contabilă"), expected[i][1]);
    }
    EXPECT_EQ(figure(tab, "TOTAL CHITANȚE IDENTIFICATE"), "4");
}

TEST(DetailTabs, LedgerTableHasNoRowLimit) {
    ViewerApp app = app_on_tab(DetailTab::LedgerJournal);
    LedgerLine line;
    line.amount = amount("1.5");
    line.archive_year = "2020";
    // Rows are cut when a card is filled, not when it is drawn. A card that already holds 3000
    // lines, with none marked as left out, must therefore show all of them, and the last one is
    // read below to prove it is really there.
    app.member.card.ledger_lines.assign(3000, line);
    const Element tab = tab_of(app);
    const Table* table = find_table_with_column(tab, "An Arhivă");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows.size(), 3000u);
    EXPECT_EQ(table_cell(*table, 2999, "Sumă (RON)"), "1.50");
    EXPECT_EQ(figure(tab, "TOTAL ÎNREGISTRĂRI"), "3000");
}

// A card keeps at most kCardRowCap rows a list: when rows were left out, the tab says how many of
// how many it shows above the table, and every count (figure, tab caption, header) is the full one.
TEST(DetailTabs, ACutListSaysHowManyOfHowManyItShows) {
    // The cut is a plain function pointer, which lambdas without captures convert to, so each case
    // can shorten its own list and set the matching left-out count. The figure is null for the
    // cash flows, whose cards show sums and no count.
    struct CutCase {
        DetailTab tab;
        const char* caption;  // tab button label
        const char* figure;   // count figure of the card, if it has one
        void (*cut)(MemberCard&);
    };
    const CutCase cases[] = {
        {DetailTab::FundDeposits, "Depuneri la Fond", "NUMĂR OPERAȚIUNI",
         [](MemberCard& c) {
             // Growing the empty list to 3 adds default rows, which is enough since only their
             // number matters. With 5 left out the full count is 3 + 5 = 8, the number expected in
             // the notice, the figure and the tab caption.
             c.fund_deposits.resize(3);
             c.fund_deposits_left_out = 5;
         }},
        {DetailTab::AidsReceived, "Ajutoare Primite", "NUMĂR AJUTOARE",
         [](MemberCard& c) {
             c.aids.resize(3);
             c.aids_left_out = 5;
         }},
        {DetailTab::CashFlows, "Încasări & Plăți", nullptr,
         [](MemberCard& c) {
             c.cash_flows.resize(3);
             c.cash_flows_left_out = 5;
         }},
        {DetailTab::MemberReceipts, "Chitanțe & Casierii", "TOTAL CHITANȚE IDENTIFICATE",
         [](MemberCard& c) {
             c.receipts.resize(3);
             c.receipts_left_out = 5;
         }},
        {DetailTab::LedgerJournal, "Jurnal Arhivă", "TOTAL ÎNREGISTRĂRI",
         [](MemberCard& c) {
             c.ledger_lines.resize(3);
             c.ledger_lines_left_out = 5;
         }},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.caption);
        ViewerApp app = app_on_tab(c.tab);
        // Rendered before the cut, from the same app, to show that the notice is missing when
        // nothing was left out. This tree does not change when the card does, so a second one is
        // built afterwards.
        const Element whole = tab_of(app);
        c.cut(app.member.card);
        const Element tab = tab_of(app);
        EXPECT_EQ(find_text_starting_with(whole, "Afișate primele"), nullptr);
        EXPECT_NE(find_text(tab, "Afișate primele 3 din 8"), nullptr);
        ASSERT_EQ(find_all<Table>(tab).size(), 1u);
        EXPECT_EQ(find_all<Table>(tab)[0]->rows.size(), 3u);
        if (c.figure) {
            EXPECT_EQ(figure(tab, c.figure), "8");
        }

        // The tab buttons belong to the frame around the content, so this part needs the full
        // members view.
        const Element frame = members_view(app);
        bool full_count_on_tab = false;
        for (const Button* b : find_all<Button>(frame)) {
            // Only the end of the caption is compared, which allows for anything drawn before the
            // label. The earlier result comes first in the condition, so one match stays true
            // through the remaining buttons.
            full_count_on_tab = full_count_on_tab || caption_of(*b).ends_with(std::string(c.caption) + " (8)");
        }
        EXPECT_TRUE(full_count_on_tab);
    }
}

TEST(DetailTabs, LoanBoxesWithStatusAndDates) {
    ViewerApp app = app_on_tab(DetailTab::LoansGuarantors);
    LoanRecord settled;
    settled.contract_number = 1203;
    settled.start_date = LegacyDate{2021, 7, 6};
    settled.end_date = LegacyDate{2024, 12, 31};
    settled.principal_initial = amount("1000");
    settled.principal_repaid = amount("1000");
    // A balance one cent below zero is expected as "ÎN DERULARE": being negative does not make a
    // loan settled. Its start date is left unset to show the dash that stands in for a missing
    // date.
    LoanRecord overpaid;
    overpaid.contract_number = 1577;
    overpaid.end_date = LegacyDate{2025, 1, 5};
    overpaid.principal_balance = amount("-0.01");
    overpaid.monthly_installment = amount("120");
    overpaid.interest_total = amount("80");
    overpaid.interest_paid = amount("20.5");
    app.member.loans = {settled, overpaid};
    const Element tab = tab_of(app);

    EXPECT_NE(find_text(tab, "CONTRACTE DE CREDIT ACTIVE (2)"), nullptr);
    EXPECT_NE(find_text(tab, "Sursa: IMPRUMUT.WOK (24 sloturi x 128 octeți)"), nullptr);
    // Collects the texts of each loan box in drawing order. A loan box is known by its border and
    // its padding of 6 on all sides; the status badge is bordered too, but padded 2 and 6, so it
    // is not counted as a third and fourth box.
    const auto boxes = [&] {
        std::vector<std::vector<std::string>> texts;
        for (const Box* b : find_all<Box>(tab)) {
            if (b->bordered && b->padding == Padding::all(6)) texts.push_back(all_texts(Element(*b)));
        }
        return texts;
    }();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              (std::vector<std::string>{"Contract #1203", "Acordat:\u00a006.07.2021 • Scadent:\u00a031.12.2024",
                                        "Aprobat: 1000.00 RON", "Rambursat: 1000.00 RON", "Sold Rămas: 0.00 RON",
                                        "Rată Lunar: 0.00 RON", "Dobândă: 0.00 RON", "Achitată: 0.00 RON", "ACHITAT"}));
    EXPECT_EQ(boxes[1], (std::vector<std::string>{"Contract #1577", "Acordat:\u00a0- • Scadent:\u00a005.01.2025",
                                                  "Aprobat: 0.00 RON", "Rambursat: 0.00 RON", "Sold Rămas: -0.01 RON",
                                                  "Rată Lunar: 120.00 RON", "Dobândă: 80.00 RON", "Achitată: 20.50 RON",
                                                  "ÎN DERULARE"}));
    // The nearest box around the status text is the badge, not the loan box that contains it; the
    // padding checked below tells the two apart.
    const Box* badge = enclosing<Box>(tab, find_text(tab, "ACHITAT"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->bordered);
    EXPECT_EQ(badge->padding, (Padding{2, 6}));
    EXPECT_EQ(find_text(tab, "Membrul nu are niciun împrumut activ înregistrat."), nullptr);
}

TEST(DetailTabs, GuarantorBoxesAndEmptyLists) {
    ViewerApp app = app_on_tab(DetailTab::LoansGuarantors);
    // Both lists are checked empty first. The guarantor is added to the app later and shows up
    // only in the tree built after that.
    const Element empty = tab_of(app);
    EXPECT_NE(find_text(empty, "CONTRACTE DE CREDIT ACTIVE (0)"), nullptr);
    EXPECT_NE(find_text(empty, "Membrul nu are niciun împrumut activ înregistrat."), nullptr);
    EXPECT_NE(find_text(empty, "GIRANȚI GARANȚI SOLIDARI ASOCIAȚI (0)"), nullptr);
    EXPECT_NE(find_text(empty, "Niciun girant asociat contractelor acestui membru."), nullptr);
    EXPECT_EQ(enclosing<Box>(empty, find_text(empty, "Niciun girant asociat contractelor acestui membru."))->padding,
              Padding::all(4));

    GuarantorRecord g;
    g.name = "VASILESCU DAN";
    g.cnp = "1790101123456";
    // No loan with this contract number exists in the app: a guarantor box is drawn from the
    // guarantor list alone.
    g.contract_number = 1577;
    g.workplace = "PRIMĂRIA";
    g.occupation = "Inginer";
    app.member.guarantors = {g};
    const Element tab = tab_of(app);
    EXPECT_NE(find_text(tab, "GIRANȚI GARANȚI SOLIDARI ASOCIAȚI (1)"), nullptr);
    EXPECT_NE(find_text(tab, "Sursa: GIRANT.WOK (324 octeți)"), nullptr);
    const Text* contract = find_text(tab, "Contract #Loan 1577");
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->width, Length::fixed(140));
    const Box* box = enclosing<Box>(tab, contract);
    // All texts of the box are compared in order, so an extra, missing or moved line fails.
    EXPECT_EQ(all_texts(Element(*box)),
              (std::vector<std::string>{"VASILESCU DAN", "CNP: 1790101123456", "Contract #Loan 1577",
                                        "Angajator: PRIMĂRIA", "Inginer"}));
    EXPECT_EQ(find_text(tab, "Niciun girant asociat contractelor acestui membru."), nullptr);
}

// Goes through members_view instead of tab_of, so it covers how the frame picks its content from
// detail_tab. The text that must be absent shows that the chosen content is not drawn together
// with another.
TEST(DetailTabs, DetailFrameShowsTheCurrentTabContent) {
    ViewerApp app = app_on_tab(DetailTab::AidsReceived);
    const Element view = members_view(app);
    EXPECT_NE(find_text(view, "EVIDENȚĂ AJUTOARE FINANCIARE NERAMBURSABILE PRIMITE"), nullptr);
    EXPECT_EQ(find_text(view, "SOLD CURENT FOND SOCIAL"), nullptr);
}

}  // namespace
}  // namespace veltora::gui
