// The selection's figures and its copy: each amount column (or each side of the account sheet's one
// amount column) summed on its own, the rows counted, and only the selected cells copied unless
// whole rows are selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/table_selection.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;

// Only the document, the two accounts and the sum vary between lines. The cash desk is left unset,
// which is why its column is empty in the copied text below.
LedgerLine sheet_line(const char* document, const char* debit, const char* credit, const char* sum) {
    LedgerLine line;
    line.document_number = document;
    line.partner_name = "POPESCU ION";
    line.card_number = 101;
    line.debit_account = debit;
    line.credit_account = credit;
    line.amount = amount(sum);
    line.archive_year = "2020";
    return line;
}

// The account sheet of 113 as the view builds it: a deposit, a withdrawal, a move between two of
// its sub-accounts (on both sides) and a line without a sum.
struct SheetUnderTest {
    // `cell` captures `this`, so an instance must stay where it was built: a copy's `cell` would
    // still read the table of the first one.
    ViewerApp app;
    Table table;
    CellText cell;

    SheetUnderTest() {
        app.mode = ViewMode::AccountSheets;
        // The spaces are deliberate: the sides must be worked out from the account itself, however
        // it was typed.
        app.sheet.account = " 113 ";
        app.sheet.lines = SharedLedgerLines(
            {sheet_line("1", "5311.01", "113.01.01", "100.00"), sheet_line("2", "113.01.01", "5311.01", "30.50"),
             sheet_line("3", "113.01.01", "113.02", "7.00"), sheet_line("4", "5311.01", "113.01.01", "0.25")});
        // Built after the mode, the account and the lines are set, since the table is made from
        // them. The element is a temporary, so the table is copied out of it before the statement
        // ends.
        table = *account_sheet_table(app, app.sheet.lines.size()).as<Table>();
        cell = [this](std::size_t row, std::size_t column) { return table.source->cell(row, column); };
    }
};

// Rows 1 and 2 debit the account: 30.50 + 7.00 = 37.50. Rows 0, 2 and 3 credit it: 100.00 + 7.00 +
// 0.25 = 107.25. The move between sub-accounts counts on both sides.
TEST(TableSelection, EachAmountColumnAndEachSideIsSummedOnItsOwn) {
    SheetUnderTest sheet;
    const std::size_t last = sheet.table.columns.size() - 1;
    struct Case {
        const char* name;
        // A block is first row, last row, first column, last column, counted from 0 with both ends
        // included: {0, 1, 5, 5} is two cells of column 5.
        std::vector<CellBlock> blocks;
        std::size_t cells;
        // Different rows, not rows per block: in the last case row 2 lies in both blocks, so there
        // are four cells but only two rows.
        std::size_t rows;
        // Each sum is its name, how many amounts went into it, and the total. A side with no
        // amounts stays in the list with a count of 0.
        std::vector<SelectionSum> sums;
    } cases[] = {
        {"every cell (Ctrl+A)",
         {{0, 3, 0, last}},
         4 * (last + 1),
         4,
         {{"Debit", 2, amount("37.50")}, {"Credit", 3, amount("107.25")}}},
        {"the amounts of two rows",
         {{0, 1, 5, 5}},
         2,
         2,
         {{"Debit", 1, amount("30.50")}, {"Credit", 1, amount("100")}}},
        {"names only: counted, nothing added", {{1, 2, 1, 1}}, 2, 2, {{"Debit", 0, {}}, {"Credit", 0, {}}}},
        {"two blocks over the same row",
         {{2, 2, 0, 1}, {2, 3, 5, 5}},
         4,
         2,
         {{"Debit", 1, amount("7")}, {"Credit", 2, amount("7.25")}}},
    };
    for (const Case& c : cases) {
        const TableSelection got = summarise_selection(TableId::AccountSheet, sheet.table.columns,
                                                       *sheet.table.amount_sides, c.blocks, sheet.cell);
        EXPECT_EQ(got, (TableSelection{TableId::AccountSheet, c.cells, c.rows, c.sums})) << c.name;
    }

    // A table of two amount columns: one sum each, named by the column.
    const std::vector<TableColumn> columns{{.title = "Nr."},
                                           {.title = "Debit / Depuneri", .kind = ColumnKind::Amount},
                                           {.title = "Sumă (RON)", .kind = ColumnKind::Amount}};
    // The dash is no amount, so the last column counts one value, 4.00. The numbers in the first
    // column are not added, because its kind is not an amount.
    const std::vector<std::vector<std::string>> rows{{"1", "10.00", "-"}, {"2", "2.50", "4.00"}};
    // With no sides given there is one sum per amount column. Its name loses the `(RON)` of the
    // title.
    const auto selection = summarise_selection(TableId::FundDeposits, columns, std::nullopt, {{0, 1, 0, 2}},
                                               [&](std::size_t r, std::size_t c) { return rows[r][c]; });
    EXPECT_EQ(selection.sums,
              (std::vector<SelectionSum>{{"Debit / Depuneri", 2, amount("12.50")}, {"Sumă", 1, amount("4")}}));
}

TEST(TableSelection, CopyHoldsTheSelectedCellsAndTheHeaderOnlyWithWholeRows) {
    SheetUnderTest sheet;
    const std::size_t last = sheet.table.columns.size() - 1;
    struct Case {
        const char* name;
        std::vector<CellBlock> blocks;
        // Tabs part the columns and line breaks the rows, with no break at the end. For cells
        // apart, only the rows and columns in use are written: (0, 0) and (3, 5) give two rows of
        // two columns, each with one empty cell.
        std::string text;
    } cases[] = {
        {"whole rows",
         {{1, 2, 0, last}},
         "Nr. Act\tPartener / Nume Membru\tFișă\tCont Debit\tCont Creditor\tSumă (RON)\tCasierie\tAn\n"
         "2\tPOPESCU ION\t101\t113.01.01\t5311.01\t30.50\t\t2020\n"
         "3\tPOPESCU ION\t101\t113.01.01\t113.02\t7.00\t\t2020"},
        {"one column", {{0, 1, 5, 5}}, "100.00\n30.50"},
        {"cells apart keep their columns", {{0, 0, 0, 0}, {3, 3, 5, 5}}, "1\t\n\t0.25"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selection_text(sheet.table.columns, c.blocks, sheet.cell), c.text) << c.name;
    }
}

TEST(SelectionFooter, TheAccountSheetShowsDebitAndCreditApart) {
    SheetUnderTest sheet;
    const TableSelection all =
        summarise_selection(TableId::AccountSheet, sheet.table.columns, *sheet.table.amount_sides,
                            {{0, 3, 0, sheet.table.columns.size() - 1}}, sheet.cell);
    // The selection is set on a copy of the state inside the lambda, so the fixture's own state
    // stays as it was.
    const auto status = selection_status([&] {
        ViewerApp app = sheet.app;
        app.table_selection = all;
        return app;
    }());
    // Four rows of eight columns make 32 cells. Romanian puts `de` after 32 but not after 4.
    EXPECT_EQ(status, "32 de celule selectate • 4 rânduri • Debit: 37.50 RON • Credit: 107.25 RON");
}

}  // namespace
}  // namespace veltora::gui
