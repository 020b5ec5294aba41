// Global receipts trace: search box, cash-desk filter buttons, capped table with the full count.
#include <gtest/gtest.h>

#include "gui/shared/layout.hpp"
#include "gui/views/receipts_view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::message_as;
using testing::sends;

// The search box is looked up by this exact text, so a change of wording in the view has to be
// repeated here or the lookup returns null.
const char* const kPlaceholder = "Căutare chitanță după număr (ex: 1471031), nume, operator...";

// The label is the caption without the selection marker; the code is both the filter value set in
// the app and the one the button's message must carry.
struct FilterButton {
    const char* label;
    // No value stands for no desk filter, which is a different state from an empty string.
    std::optional<std::string> code;
};

// The filter test walks this table twice, once for the filter in force and once for the buttons
// checked under it, so a new entry is tested against all the others.
const FilterButton kFilters[] = {{"Toate", std::nullopt},
                                 {"Centrală (5311.01)", "5311.01"},
                                 {"Secție (5311.02)", "5311.02"},
                                 {"Teren (5311.03)", "5311.03"},
                                 {"Bancă (5121)", "5121"}};

TEST(ReceiptsView, NoMatchShowsZeroCountAndHeaderRowOnly) {
    ViewerApp app;
    const Element view = receipts_view(app);
    EXPECT_NE(find_text(view, "0 chitanțe găsite"), nullptr);
    const Table* table = find_table_with_column(view, "Plătitor / Membru");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->rows.empty());
    // No fill cell and no sums: every column keeps its width and its texts on the left; the
    // receipt number stands out a size larger than the other cells.
    using C = TableColumn;
    // The whole vector is compared, so the order of the columns counts as well as their widths and
    // kinds.
    EXPECT_EQ(table->columns,
              (std::vector<TableColumn>{
                  C{.title = "Nr. Chitanță", .width = 110, .cell_text_size = 12, .kind = ColumnKind::Number},
                  C{.title = "Data", .width = 90, .kind = ColumnKind::Date}, C{"Plătitor / Membru", 240},
                  C{.title = "Fișă", .width = 70, .kind = ColumnKind::Number}, C{"Tip Operațiune", 200},
                  C{"Casierie / Cont", 160}, C{"Casier", 70}, C{"Dosar", 80},
                  C{.title = "An", .width = 60, .kind = ColumnKind::Date}, amount_column("Sumă (din jurnal)", 120)}));
    EXPECT_EQ(table->text_size, 11);
    EXPECT_EQ(table->header_padding, 4);
}

TEST(ReceiptsView, TableStopsAt150RowsButCountsEveryMatch) {
    ViewerApp app;
    for (int i = 0; i < 400; ++i) {
        VoucherRecord v;
        // The number repeats the position, so a cell read from the table tells which result its
        // row came from.
        v.receipt_number = std::to_string(i);
        app.receipts.results.push_back({.voucher = v});
    }
    // The total is a field of its own beside the results, so the test has to fill both.
    app.receipts.total = 400;
    const Element view = receipts_view(app);
    EXPECT_NE(find_text(view, "400 chitanțe găsite"), nullptr);
    const Table* table = find_table_with_column(view, "Nr. Chitanță");
    ASSERT_NE(table, nullptr);
    // The assertion ends the test on a shorter table, before row 149, the last one allowed, is
    // read.
    ASSERT_EQ(table->rows.size(), 150u);
    EXPECT_EQ(table_cell(*table, 149, "Nr. Chitanță"), "149");
}

TEST(ReceiptsView, RowsShowCardOrDashAndTheDeskText) {
    ViewerApp app;
    VoucherRecord with_card;
    with_card.receipt_number = "1471031";
    with_card.date_text = "06.07.2021";
    with_card.payer_name = "RADU MIHAI";
    with_card.card_number = 4090;
    with_card.operation_text = "INC. COTIZATIE";
    with_card.desk_code = 1;
    with_card.cashier = "dmr";
    VoucherRecord without_card;
    // Only the desk code is set here: the missing card must come out as a dash, and code 0 as a
    // desk text of its own.
    without_card.desk_code = 0;
    VoucherRecord bank;
    bank.desk_code = 2;
    // The digits 12050 with two decimals make 120.50, the text expected in the last cell of the
    // first row.
    with_card.journal_amount = Amount::from_parts(false, 12050, 2);
    // The braces copy the vouchers, so every field, the journal amount included, must be set
    // before this statement.
    app.receipts.results = {
        {with_card, "2019/03", "2019", "2019/03/ACTE.WOK"}, {.voucher = without_card}, {.voucher = bank}};
    app.receipts.total = 3;
    const Element view = receipts_view(app);
    const Table* table = find_table_with_column(view, "Fișă");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows[0],
              (std::vector<std::string>{"1471031", "06.07.2021", "RADU MIHAI", "4090", "INC. COTIZATIE",
                                        "Casieria Centrală (5311.01)", "dmr", "2019/03", "2019", "120.50"}));
    // No line of the folder's journal carries the number: no amount, not a zero.
    EXPECT_EQ(table_cell(*table, 1, "Sumă (din jurnal)"), "");
    EXPECT_EQ(table_cell(*table, 1, "Fișă"), "-");
    EXPECT_EQ(table_cell(*table, 1, "Casierie / Cont"), "Decontare Diverse");
    EXPECT_EQ(table_cell(*table, 2, "Casierie / Cont"), "Cont Curent Bancă (5121)");
}

TEST(ReceiptsView, FilterButtonsMarkTheFilterInForce) {
    for (const FilterButton& current : kFilters) {
        ViewerApp app;
        app.receipts.cash_desk_filter = current.code;
        const Element view = receipts_view(app);
        for (const FilterButton& f : kFilters) {
            // Two codes without a value compare equal, and none equals a code that has one, so
            // exactly one button is selected in each round.
            const bool selected = f.code == current.code;
            // The marker is part of the selected button's caption: with 5121 in force the lookup
            // is for "▶ Bancă (5121)", while the others are found by their bare labels.
            const Button* b = find_button_by_caption(view, selected ? std::string("▶ ") + f.label : f.label);
            ASSERT_NE(b, nullptr) << f.label;
            EXPECT_EQ(b->look, selected ? Look::Primary : Look::Secondary) << f.label;
            // The message carries the button's own code, whichever filter is in force.
            EXPECT_TRUE(sends(b, msg::CashDeskFilterSelected{f.code})) << f.label;
            EXPECT_EQ(b->padding, (Padding{4, 10}));
        }
    }
    // An unknown filter text selects no button.
    ViewerApp app;
    // This text is the beginning of three real codes, such as 5311.01, so a view that matched by
    // prefix would mark a button here.
    app.receipts.cash_desk_filter = "5311";
    const Element view = receipts_view(app);
    for (const Button* b : find_all<Button>(view)) {
        // The message is tested for presence before it is read; buttons that send something else
        // are passed over, as their look does not depend on the filter.
        if (b->on_press && std::holds_alternative<msg::CashDeskFilterSelected>(*b->on_press)) {
            EXPECT_EQ(b->look, Look::Secondary) << caption_of(*b);
        }
    }
}

TEST(ReceiptsView, SearchBoxShowsAndSendsTheText) {
    ViewerApp app;
    app.receipts.search = "radu";
    const Element view = receipts_view(app);
    const TextInput* search = find_input_by_placeholder(view, kPlaceholder);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->value, "radu");
    EXPECT_EQ(search->width, Length::fill());
    // The edit yields the message the box would send, with the whole new text and not just the
    // typed characters.
    EXPECT_EQ(message_as<msg::ReceiptSearchChanged>(edit(*search, "radu m"))->text, "radu m");
}

}  // namespace
}  // namespace veltora::gui
