// The viewer's tables: sort by value through update, sort kept across refreshes, the notices of a
// cut list and of the account sheet's coverage, the selection in the footer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/app_operations.hpp"
#include "gui/table_order.hpp"
#include "gui/update.hpp"
#include "gui/views/account_sheet_view.hpp"
#include "gui/views/receipts_view.hpp"
#include "gui/views/registry_view.hpp"
#include "gui/views/view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;
using Rows = std::vector<std::vector<std::string>>;

// The one-column rows of `cells` in the order sorted_row_order gives.
std::vector<std::string> sorted(ColumnKind kind, const std::vector<std::string>& cells, bool descending) {
    // One column is enough: the kind alone picks the comparison, and the sort below names column
    // 0.
    const std::vector<TableColumn> columns{{.title = "x", .kind = kind}};
    Rows rows;
    for (const std::string& cell : cells) rows.push_back({cell});
    std::vector<std::string> out;
    // The sort gives positions in the source and moves no rows, so each position is looked up in
    // `cells`.
    for (std::size_t position : sorted_row_order(columns, rows, {0, descending})) out.push_back(cells[position]);
    return out;
}

// Compared as text, `1000` would come before `98` and `01.01.2021` before `31.12.2019`; by value
// they do not. `007` counts as 7, a bare `2020` comes before the days of that year, and `Ș` and
// `Ț` follow `S` and `T`.
TEST(TableOrder, EachKindSortsByValueWithCellsWithoutOneLast) {
    struct Case {
        const char* name;
        ColumnKind kind;
        std::vector<std::string> cells;
        std::vector<std::string> ascending;
        // Not simply the ascending list reversed: cells without a value stay last and equal ones
        // keep their source order.
        std::vector<std::string> descending;
    } cases[] = {
        // 2.5 and 2.50 are equal: they keep their source order in both directions (a stable sort).
        {"amounts: negatives, scales, the dash of no money",
         ColumnKind::Amount,
         {"10.00", "-5.50", "2.5", "-", "100.00", "-40.00", "2.50", "9.99"},
         {"-40.00", "-5.50", "2.5", "2.50", "9.99", "10.00", "100.00", "-"},
         {"100.00", "10.00", "9.99", "2.5", "2.50", "-5.50", "-40.00", "-"}},
        {"dates across years and a bare year",
         ColumnKind::Date,
         {"05.03.2020", "31.12.2019", "01.01.2021", "2020", "-", "15.02.2020"},
         {"31.12.2019", "2020", "15.02.2020", "05.03.2020", "01.01.2021", "-"},
         {"01.01.2021", "05.03.2020", "15.02.2020", "2020", "31.12.2019", "-"}},
        {"numbers of different lengths",
         ColumnKind::Number,
         {"1471031", "98", "NC-2", "1000", "-", "007", "99"},
         {"NC-2", "007", "98", "99", "1000", "1471031", "-"},
         {"1471031", "1000", "99", "98", "007", "NC-2", "-"}},
        {"Romanian names",
         ColumnKind::Text,
         {"Țurcanu", "Sandu", "Ăna", "Tudor", "Șerban", "Ababei", "Ana", ""},
         {"Ababei", "Ana", "Ăna", "Sandu", "Șerban", "Tudor", "Țurcanu", ""},
         {"Țurcanu", "Tudor", "Șerban", "Sandu", "Ăna", "Ana", "Ababei", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sorted(c.kind, c.cells, false), c.ascending) << c.name;
        EXPECT_EQ(sorted(c.kind, c.cells, true), c.descending) << c.name;
    }
}

TEST(TableSortUpdate, FirstClickSortsAscendingTheNextReversesAnotherColumnStartsOver) {
    // The steps run on one state, so each expected sort depends on the clicks before it. The last
    // click reverses column 2 of the receipts although the account sheet was clicked in between.
    struct Step {
        msg::TableSortClicked click;
        ColumnSort expected;  // of the clicked table afterwards
    } steps[] = {
        {{TableId::Receipts, 1}, {1, false}},     {{TableId::Receipts, 1}, {1, true}},
        {{TableId::Receipts, 1}, {1, false}},     {{TableId::Receipts, 2}, {2, false}},
        {{TableId::AccountSheet, 5}, {5, false}},  // each table its own sort
        {{TableId::Receipts, 2}, {2, true}},
    };
    ViewerApp app;
    for (const Step& step : steps) {
        update(app, step.click);
        // `at` throws when the table has no sort, so a click that was not recorded fails here
        // instead of quietly adding an entry.
        EXPECT_EQ(app.table_sorts.at(step.click.table), step.expected) << static_cast<int>(step.click.table);
    }
    EXPECT_EQ(app.table_sorts.at(TableId::AccountSheet), (ColumnSort{5, false}));
    // A click that belongs to no table must leave no entry behind.
    update(app, msg::TableSortClicked{TableId::None, 0});
    EXPECT_FALSE(app.table_sorts.contains(TableId::None));
}

// Only the fields that the receipts tests sort and search by are set.
VoucherRecord voucher(std::string number, std::string date, std::string payer) {
    VoucherRecord v;
    v.receipt_number = std::move(number);
    v.date_text = std::move(date);
    v.payer_name = std::move(payer);
    return v;
}

// The receipts trace answered with these documents, as its worker would.
void show_documents(ViewerApp& app, const std::vector<VoucherRecord>& documents) {
    app.receipts.results.clear();
    for (const VoucherRecord& v : documents) app.receipts.results.push_back({.voucher = v});
    // The total is kept apart from the rows held and the cut notice is worded from it, so it has
    // to be set along with them.
    app.receipts.total = app.receipts.results.size();
}

// A search typed, and its trace answered by the filter of the state's documents.
void trace_answered(ViewerApp& app, const std::string& typed) {
    // The typed text goes through `update` first, and only then is the request number read, so the
    // answer carries the number of the newest request.
    update(app, msg::ReceiptSearchChanged{typed});
    ReceiptTrace trace;
    for (VoucherRecord& v : filter_receipts(app.dataset.vouchers, filter_query(typed), std::nullopt)) {
        trace.receipts.push_back({.voucher = std::move(v)});
    }
    // Counted before the trace is moved into its answer on the next line.
    trace.total = trace.receipts.size();
    update(app, msg::ReceiptsTraced{app.pending.receipts.issued, Answer<ReceiptTrace>::of(std::move(trace))});
}

std::vector<std::string> column_of(const Table& table, std::string_view title) {
    std::vector<std::string> cells;
    // A cell that is not found becomes `?`, so a missing column shows up in the comparison instead
    // of shortening the list.
    for (std::size_t r = 0; r < table.rows.size(); ++r) cells.push_back(table_cell(table, r, title).value_or("?"));
    return cells;
}

// The sort is the state's: a new search shows its own rows, in the order the operator chose.
TEST(TableSortUpdate, TheSortSurvivesANewSearchOfTheSameTable) {
    ViewerApp app;
    app.mode = ViewMode::Receipts;
    app.dataset.vouchers = {voucher("12", "05.03.2020", "POPA ION"), voucher("7", "31.12.2019", "ȘERBAN ANA"),
                            voucher("300", "01.01.2021", "SANDU ION"), voucher("45", "15.02.2020", "ABABEI DAN")};
    show_documents(app, app.dataset.vouchers);
    // Two clicks on column 1: the first sorts by date ascending, the second turns it round.
    update(app, msg::TableSortClicked{TableId::Receipts, 1});  // Data
    update(app, msg::TableSortClicked{TableId::Receipts, 1});  // reversed

    // `table` points into `shown`, so the element is kept in a variable, and the table is looked
    // up again each time `shown` is replaced.
    Element shown = receipts_view(app);
    const Table* table = find_table_with_column(shown, "Data");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id, TableId::Receipts);
    EXPECT_EQ(table->sort, (ColumnSort{1, true}));
    // Dates from the newest: 01.01.2021, 05.03.2020, 15.02.2020, 31.12.2019. As text, 31.12.2019
    // would have come first.
    EXPECT_EQ(column_of(*table, "Nr. Chitanță"), (std::vector<std::string>{"300", "12", "45", "7"}));

    trace_answered(app, "ion");
    shown = receipts_view(app);
    table = find_table_with_column(shown, "Data");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->sort, (ColumnSort{1, true}));
    // Two payers match `ion`, and the newer date still comes first, without another click.
    EXPECT_EQ(column_of(*table, "Plătitor / Membru"), (std::vector<std::string>{"SANDU ION", "POPA ION"}));

    update(app, msg::TableSortClicked{TableId::Receipts, 2});  // Plătitor, Romanian order
    // The empty search brings all four documents back, now in the order of the column clicked
    // last.
    trace_answered(app, "");
    shown = receipts_view(app);
    EXPECT_EQ(column_of(*find_table_with_column(shown, "Data"), "Plătitor / Membru"),
              (std::vector<std::string>{"ABABEI DAN", "POPA ION", "SANDU ION", "ȘERBAN ANA"}));
}

// A cut list sorted: the sort orders every row the state holds, then the first 150 are shown, so
// the highest receipt number is on top even when it lies past the cut in the archives' order.
TEST(TableSortUpdate, ACutListIsSortedWholeBeforeItIsCut) {
    ViewerApp app;
    app.mode = ViewMode::Receipts;
    // Date and payer are the same throughout, so the number alone decides the order.
    for (int i = 1; i <= 400; ++i) app.dataset.vouchers.push_back(voucher(std::to_string(i), "05.03.2020", "POPA ION"));
    show_documents(app, app.dataset.vouchers);
    update(app, msg::TableSortClicked{TableId::Receipts, 0});
    update(app, msg::TableSortClicked{TableId::Receipts, 0});  // highest number first

    const Element shown = receipts_view(app);
    const Table* table = find_table_with_column(shown, "Nr. Chitanță");
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> numbers = column_of(*table, "Nr. Chitanță");
    ASSERT_EQ(numbers.size(), 150u);
    EXPECT_EQ(numbers.front(), "400");
    // 150 rows down from 400 end at 400 - 150 + 1 = 251. Cutting before sorting would have put 150
    // on top.
    EXPECT_EQ(numbers.back(), "251");
    EXPECT_NE(find_text(shown, "Afișate primele 150 din 400 de rânduri"), nullptr);
}

TEST(CutNotices, ACutListSaysHowManyOfHowManyRightAboveItsTable) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas capture nothing. The rows they
        // add are default records: only their number matters here.
        void (*fill)(ViewerApp&, std::size_t);
        std::size_t count;
        Element (*draw)(const ViewerApp&);
        // Whether `de` follows depends on the last two digits: 400 and 1000 end in 00 and take it,
        // 215 and 201 end in 15 and 01 and do not. Receipts and guarantors are cut at 150 and
        // accounts at 200; a list of exactly 150 gets no notice.
        std::optional<std::string> notice;  // none: nothing was cut
    } cases[] = {
        {"receipts, 20 and more take \"de\"",
         [](ViewerApp& a, std::size_t n) {
             a.receipts.results.resize(n);
             a.receipts.total = n;
         },
         400, receipts_view, "Afișate primele 150 din 400 de rânduri"},
        {"receipts, 2 to 19 past a hundred do not",
         [](ViewerApp& a, std::size_t n) {
             a.receipts.results.resize(n);
             a.receipts.total = n;
         },
         215, receipts_view, "Afișate primele 150 din 215 rânduri"},
        {"receipts, all shown",
         [](ViewerApp& a, std::size_t n) {
             a.receipts.results.resize(n);
             a.receipts.total = n;
         },
         150, receipts_view, std::nullopt},
        {"chart of accounts", [](ViewerApp& a, std::size_t n) { a.registry.filtered_accounts.resize(n); }, 201,
         registry_view, "Afișate primele 200 din 201 rânduri"},
        {"guarantors",
         [](ViewerApp& a, std::size_t n) {
             // Without this the registry would draw its chart of accounts and the guarantors would
             // not be on screen.
             a.registry.show_guarantors = true;
             a.registry.filtered_guarantors.resize(n);
         },
         1000, registry_view, "Afișate primele 150 din 1000 de rânduri"},
    };
    for (const Case& c : cases) {
        ViewerApp app;
        c.fill(app, c.count);
        const Element shown = c.draw(app);
        const Text* notice = find_text_starting_with(shown, "Afișate primele");
        if (!c.notice) {
            EXPECT_EQ(notice, nullptr) << c.name;
            // Nothing more to check when no notice is due, and the lines below would read through
            // a null pointer.
            continue;
        }
        ASSERT_NE(notice, nullptr) << c.name;
        EXPECT_EQ(notice->content, *c.notice) << c.name;
        // Right above the table: the notice's column holds the table as its next element.
        const Column* holder = enclosing<Column>(shown, notice);
        ASSERT_NE(holder, nullptr) << c.name;
        // Stops one short of the end, since each step also looks at the next child.
        for (std::size_t i = 0; i + 1 < holder->children.size(); ++i) {
            // Compared by address, so it is this very notice that is found and not another text
            // with the same words.
            if (holder->children[i].as<Text>() == notice) {
                EXPECT_NE(holder->children[i + 1].as<Table>(), nullptr) << c.name;
            }
        }
    }
}

// `lines` held of `matching` (none: every matching line is held).
ViewerApp sheet_with_lines(std::size_t lines, std::optional<std::uint64_t> matching = std::nullopt) {
    ViewerApp app;
    app.mode = ViewMode::AccountSheets;
    // How many lines matched is kept apart from the lines held, so a search that kept only its
    // first lines can still report the full number.
    app.sheet.line_count = matching.value_or(lines);
    std::vector<LedgerLine> sheet;
    for (std::size_t i = 0; i < lines; ++i) {
        LedgerLine line;
        line.document_number = std::to_string(i + 1);
        line.amount = amount("1.00");
        sheet.push_back(line);
    }
    app.sheet.lines = SharedLedgerLines(std::move(sheet));
    return app;
}

// The table shows 250 lines at most unless the answer is whole. The notices count the lines that
// matched, not those held: with 1000 held of 148900 the text says 148900.
TEST(CutNotices, TheAccountSheetSaysWhatItsTableAndTotalsCoverAndOffersTheWholeAnswer) {
    struct Case {
        const char* name;
        std::size_t lines;
        std::uint64_t matching;  // every matching line the search counted
        bool whole;
        Language language;
        std::vector<std::string> notices;  // the texts above the table
        std::size_t rows;
        bool offers_all_lines;
    } cases[] = {
        {"within the table", 120, 120, false, Language::Romanian, {}, 120, false},
        {"cut, every line held",
         300,
         300,
         false,
         Language::Romanian,
         {"Afișate primele 250 din 300 de linii", "Totalurile de mai sus cuprind toate cele 300 de linii potrivite."},
         250,
         true},
        {"the search kept its first 1000 of many more",
         1000,
         148900,
         false,
         Language::Romanian,
         {"Afișate primele 250 din 148900 de linii",
          "Totalurile de mai sus cuprind toate cele 148900 de linii potrivite."},
         250,
         true},
        {"the whole answer",
         1250,
         1250,
         true,
         Language::Romanian,
         {"Răspuns complet: toate cele 1250 de linii găsite, totaluri peste toate liniile."},
         1250,
         false},
        {"the whole answer, 2 to 19 past a hundred",
         1012,
         1012,
         true,
         Language::Romanian,
         {"Răspuns complet: toate cele 1012 linii găsite, totaluri peste toate liniile."},
         1012,
         false},
        {"in English",
         1000,
         4321,
         false,
         Language::English,
         {"Showing the first 250 of 4321 lines", "The totals above cover all 4321 matching lines."},
         250,
         true},
    };
    for (const Case& c : cases) {
        ViewerApp app = sheet_with_lines(c.lines, c.matching);
        app.sheet.whole = c.whole;
        app.language = c.language;
        const Element shown = account_sheet_view(app);
        std::vector<std::string> notices;
        for (const std::string& t : all_texts(shown)) {
            // Notices are picked out by their opening words in both languages, and their order is
            // compared too. A notice that opens otherwise would go unchecked until its opening is
            // added here.
            if (t.starts_with("Afișate") || t.starts_with("Totalurile") || t.starts_with("Răspuns") ||
                t.starts_with("Showing") || t.starts_with("The totals"))
                notices.push_back(t);
        }
        EXPECT_EQ(notices, c.notices) << c.name;
        const Table* table = find_table_with_column(shown, "Sumă (RON)");
        ASSERT_NE(table, nullptr) << c.name;
        // The shown rows are counted through a helper because this table gives its cells through a
        // source, as the selection tests read them.
        EXPECT_EQ(shown_row_count(*table), c.rows) << c.name;
        const char* all_lines = c.language == Language::English ? "All lines" : "Toate liniile";
        const Button* offer = find_button_by_caption(shown, all_lines);
        // All lines are offered just when some are left out of the table, and no longer once the
        // whole answer is shown.
        EXPECT_EQ(offer != nullptr, c.offers_all_lines) << c.name;
        if (offer) {
            EXPECT_TRUE(testing::sends(offer, msg::SearchWholeAccountSheet{})) << c.name;
        }
    }
}

TEST(CutNotices, AWholeSearchUnderWayShowsItsProgressAndCanBeCancelled) {
    ViewerApp app = sheet_with_lines(1000);
    // A number issued with no answer taken in yet is what marks a search as under way.
    ++app.pending.sheet.issued;  // the newest sheet search, of every line, still on its way
    // Marks the search under way as one for every line, which is what the progress text and the
    // cancel button are about.
    app.pending.unanswered_queries.push_back(LedgerQuery{.whole = true});
    app.sheet.progress_done = 2;
    app.sheet.progress_total = 6;
    const Element shown = account_sheet_view(app);
    EXPECT_NE(find_text(shown, "Se caută toate liniile: 2 din 6 arhive"), nullptr);
    EXPECT_TRUE(testing::sends(find_button_by_caption(shown, "Anulează"), msg::CancelWholeAccountSheet{}));
    // While such a search runs, cancelling takes the place of asking for it again.
    EXPECT_EQ(find_button_by_caption(shown, "Toate liniile"), nullptr);
}

TEST(SelectionFooter, CountAndSumOfTheShownTableOnly) {
    ViewerApp app;
    app.mode = ViewMode::Receipts;
    // The fields are table, cells, rows and sums. With no sums the footer ends after the row
    // count.
    update(app, msg::TableSelectionChanged{{TableId::Receipts, 3, 1, {}}});
    EXPECT_NE(find_text(view(app), "3 celule selectate • 1 rând"), nullptr);

    app.mode = ViewMode::AccountSheets;
    // The debit is -0.50 + 150.25 = 149.75. The credit has a count of 0, so the footer leaves it
    // out instead of showing a zero.
    const std::vector<SelectionSum> sides{{"Debit", 2, amount("-0.50") + amount("150.25")}, {"Credit", 0, {}}};
    update(app, msg::TableSelectionChanged{{TableId::AccountSheet, 21, 21, sides}});
    EXPECT_NE(find_text(view(app), "21 de celule selectate • 21 de rânduri • Debit: 149.75 RON"), nullptr);
    // One cell and one row take the singular forms, and the credit is shown alone when it is the
    // one side with an amount.
    update(app, msg::TableSelectionChanged{{TableId::AccountSheet, 1, 1, {{"Credit", 1, amount("7")}}}});
    EXPECT_NE(find_text(view(app), "1 celulă selectată • 1 rând • Credit: 7.00 RON"), nullptr);

    // Another mode shows another table: the selection is gone with its table.
    update(app, msg::ModeSelected{ViewMode::Receipts});
    EXPECT_EQ(app.table_selection, TableSelection{});
    EXPECT_EQ(find_text_starting_with(view(app), "1 celulă"), nullptr);
}

TEST(SelectionFooter, AmountCellsAreReadExactlyAndOnlyFromMoneyTexts) {
    EXPECT_EQ(amount_in_cell("-12.34"), amount("-12.34"));
    EXPECT_EQ(amount_in_cell("100"), amount("100"));
    // The whole text has to be an amount: `12.3x` is not read as 12.3. What is not money gives an
    // empty optional, which stays distinct from an amount of zero.
    for (const char* not_money : {"-", "", "12.3x", "DEPĂȘIRE", "1.2.3", "--1.00"}) {
        EXPECT_EQ(amount_in_cell(not_money), std::nullopt) << not_money;
    }
}

}  // namespace
}  // namespace veltora::gui
