// The account sheet read on demand: a sort through a table source gives the order sort_rows gives,
// the sheet of every line is sorted on a worker and shown in that order once it is there (a newer
// click or new lines supersede it), and its export lists every line in the order shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>
#include <string>
#include <vector>

#include "export/export_table.hpp"
#include "gui/effect_runner.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/table_export.hpp"
#include "gui/table_order.hpp"
#include "gui/update.hpp"
#include "gui/views/account_sheet_view.hpp"
#include "gui/views/view.hpp"
#include "view_test_support.hpp"

namespace veltora::gui {
namespace {

using testing::amount;
using Rows = std::vector<std::vector<std::string>>;

// A source over rows held in memory, counting the cells it is asked for.
class RowsSource final : public TableSource {
public:
    explicit RowsSource(Rows rows) : rows_(std::move(rows)) {}
    std::size_t row_count() const override { return rows_.size(); }
    std::string cell(std::size_t row, std::size_t column) const override {
        ++reads;
        return column < rows_[row].size() ? rows_[row][column] : std::string();
    }
    const void* identity() const override { return &rows_; }
    mutable std::size_t reads = 0;

private:
    Rows rows_;
};

// Each case is one column of cells; a second column numbers the rows, so a stable sort's ties show.
TEST(SheetSourceOrder, SortThroughASourceGivesTheOrderOfSortRows) {
    struct Case {
        const char* name;
        ColumnKind kind;
        std::vector<std::string> cells;
        std::size_t column = 0;
    } cases[] = {
        {"amounts with ties, scales, a dash and blanks",
         ColumnKind::Amount,
         {"2.50", "-", "10.00", "2.5", "", "-0.01", "2.50", "100", "-"}},
        {"amounts past two decimals and past 64 bits, after whole cents",
         ColumnKind::Amount,
         {"2.50", "-3", "0.001", "79228162514264337593543950335", "0.0015", "2.5", "-79228162514264337593543950335"}},
        {"dates, the same day twice, a bare year, a text",
         ColumnKind::Date,
         {"01.02.2020", "2020", "-", "31.12.2019", "01.02.2020", "Curent", "15.01.2020"}},
        {"numbers with leading zeros and prefixes",
         ColumnKind::Number,
         {"NC-12", "12", "0012", "x", "1471031", "", "98", "#Loan 4090"}},
        {"texts with diacritics, case and blanks",
         ColumnKind::Text,
         {"Șerban", "Serban", "ștefan", "Ștefan", "Ana", "ana", " ", "Țurcanu", "Tudor", "Ăna", "Șerban"}},
        {"a column outside the table keeps the source order", ColumnKind::Text, {"b", "a", "c"}, 4},
    };
    for (const Case& c : cases) {
        const std::vector<TableColumn> columns{{.title = "x", .kind = c.kind},
                                               {.title = "nr", .kind = ColumnKind::Number}};
        Rows rows;
        for (std::size_t i = 0; i < c.cells.size(); ++i) rows.push_back({c.cells[i], std::to_string(i)});
        for (bool descending : {false, true}) {
            const ColumnSort sort{c.column, descending};
            Rows expected = rows;
            sort_rows(columns, expected, sort);
            RowsSource source(rows);
            const RowOrder order = sorted_source_order(columns, source, sort);
            Rows got;
            for (std::uint32_t position : order) got.push_back(rows[position]);
            EXPECT_EQ(got, expected) << c.name << (descending ? ", descending" : ", ascending");
            // Each cell of the sorted column is read once, whatever the comparisons.
            EXPECT_EQ(source.reads, c.column < columns.size() ? rows.size() : 0u) << c.name;
        }
    }
}

// Lines with ties in every column, diacritics, cards missing, several years.
std::vector<LedgerLine> sheet_lines(std::size_t count) {
    static const char* const names[] = {"ȘERBAN ANA", "SERBAN ANA", "ĂNA POP", "ANA POP", "ȚURCANU ION", "TUDOR ION"};
    static const char* const years[] = {"2019", "2020", "2021", "Curent"};
    std::vector<LedgerLine> lines;
    for (std::size_t i = 0; i < count; ++i) {
        LedgerLine l;
        l.document_number = std::to_string((i * 7919) % 500);
        l.partner_name = names[i % std::size(names)];
        if (i % 5 != 0) l.card_number = static_cast<std::uint32_t>(100 + (i * 31) % 97);
        l.debit_account = i % 3 == 0 ? "5311.01" : "5311.03";
        l.credit_account = "113.01.01";
        l.amount = amount(std::to_string((i * 13) % 41) + "." + std::to_string(10 + i % 3));
        l.cash_desk_label = i % 2 ? "Casieria Centrală" : "Casieria Teren";
        l.archive_year = years[(i / 7) % std::size(years)];
        lines.push_back(std::move(l));
    }
    return lines;
}

template <class E>
const E* effect_of(const Effects& effects) {
    for (const Effect& e : effects) {
        if (const E* found = std::get_if<E>(&e)) return found;
    }
    return nullptr;
}

// The shown rows of the account sheet, every cell read through the element.
Rows shown_sheet(const ViewerApp& app) {
    const Element window = view(app);
    const Table* table = find_table_with_column(window, "Partener / Nume Membru");
    if (!table) return {};
    Rows rows(shown_row_count(*table));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < table->columns.size(); ++c)
            rows[r].push_back(shown_cell(*table, r, c).value_or("?"));
    }
    return rows;
}

std::optional<ColumnSort> shown_arrow(const ViewerApp& app) {
    const Element window = view(app);
    const Table* table = find_table_with_column(window, "Partener / Nume Membru");
    return table ? table->sort : std::nullopt;
}

class WholeSheetTest : public ::testing::Test {
protected:
    // The answer of a search of every line, as the worker would send it.
    Effects show_whole(std::vector<LedgerLine> lines) {
        const Effects asked = update(app_, msg::SearchWholeAccountSheet{});
        const SearchAccountSheet* search = effect_of<SearchAccountSheet>(asked);
        EXPECT_NE(search, nullptr);
        AccountSheet sheet;
        sheet.lines = std::move(lines);
        return update(app_, msg::AccountSheetLoaded{search ? search->generation : 0,
                                                    Answer<LegacyResult<AccountSheet>>::of(std::move(sheet)), true});
    }

    // The rows of the sheet as the old row path sorted them: every row of strings, sort_rows.
    Rows sorted_by_rows(ColumnSort sort) const {
        Rows rows = table_rows(app_, TableId::AccountSheet);
        sort_rows(table_columns(TableId::AccountSheet), rows, sort);
        return rows;
    }

    ViewerApp app_ = [] {
        ViewerApp app;
        app.mode = ViewMode::AccountSheets;
        return app;
    }();
};

TEST_F(WholeSheetTest, HeaderClicksSortEveryLineOnAWorkerInTheOrderOfTheRowPath) {
    const std::size_t count = kSheetSortedInView + 237;
    EXPECT_TRUE(show_whole(sheet_lines(count)).empty());  // no sort asked: nothing to compute
    ASSERT_TRUE(app_.sheet.whole);
    const Rows archives_order = table_rows(app_, TableId::AccountSheet);
    ASSERT_EQ(archives_order.size(), count);
    EXPECT_EQ(shown_sheet(app_), archives_order);

    const std::vector<TableColumn> columns = table_columns(TableId::AccountSheet);
    for (std::size_t column = 0; column < columns.size(); ++column) {
        for (bool descending : {false, true}) {
            const ColumnSort sort{column, descending};
            const std::optional<ColumnSort> before = shown_arrow(app_);
            const Rows shown_before = shown_sheet(app_);
            const Effects asked = update(app_, msg::TableSortClicked{TableId::AccountSheet, column});
            const SortAccountSheet* sorting = effect_of<SortAccountSheet>(asked);
            ASSERT_NE(sorting, nullptr) << columns[column].title;
            EXPECT_EQ(sorting->sort, sort);
            // Until the order is here the sheet stays as it was, arrow included, and says why.
            EXPECT_EQ(shown_arrow(app_), before);
            EXPECT_EQ(shown_sheet(app_), shown_before);
            EXPECT_NE(find_text(view(app_), "Se ordonează liniile…"), nullptr);

            const std::optional<ViewerMessage> answer = perform(*sorting);
            ASSERT_TRUE(answer.has_value());
            EXPECT_TRUE(update(app_, *answer).empty());
            const Rows expected = sorted_by_rows(sort);
            EXPECT_EQ(shown_sheet(app_), expected) << columns[column].title << (descending ? " desc" : " asc");
            EXPECT_EQ(shown_arrow(app_), sort);
            EXPECT_EQ(find_text(view(app_), "Se ordonează liniile…"), nullptr);
        }
    }
}

TEST_F(WholeSheetTest, ExportAndTheShownTableListEveryLineInTheOrderShown) {
    show_whole(sheet_lines(kSheetSortedInView + 50));
    update_now(app_, msg::TableSortClicked{TableId::AccountSheet, 1});  // partner, Romanian order
    update_now(app_, msg::TableSortClicked{TableId::AccountSheet, 5});  // amount
    update_now(app_, msg::TableSortClicked{TableId::AccountSheet, 5});  // amount, largest first
    const Rows shown = shown_sheet(app_);
    ASSERT_EQ(shown, sorted_by_rows({5, true}));

    const ExportTable exported = export_table_of(app_, TableId::AccountSheet);
    ASSERT_EQ(exported.rows.size(), shown.size());
    for (std::size_t r = 0; r < shown.size(); ++r) {
        std::vector<std::string> texts;
        for (const ExportCell& cell : exported.rows[r]) texts.push_back(cell_text(cell));
        // Typed cells write a card number or a year as a number; their text is the one shown.
        ASSERT_EQ(texts, shown[r]) << "row " << r;
    }
    const TableExportRequest request =
        table_export_request(app_, TableId::AccountSheet, "/tmp/x.csv", OutputFormat::Csv, ';');
    const auto& filters = request.provenance.filters;
    const auto sorting = std::ranges::find_if(filters, [](const auto& f) { return f.first == "sortare"; });
    ASSERT_NE(sorting, filters.end());
    EXPECT_EQ(sorting->second, "Sumă (RON), descrescător");
}

TEST_F(WholeSheetTest, ANewerClickOrNewLinesSupersedeASortStillOnItsWay) {
    show_whole(sheet_lines(kSheetSortedInView + 10));
    const Effects first = update(app_, msg::TableSortClicked{TableId::AccountSheet, 5});
    const Effects second = update(app_, msg::TableSortClicked{TableId::AccountSheet, 5});  // reversed
    const SortAccountSheet* older = effect_of<SortAccountSheet>(first);
    const SortAccountSheet* newer = effect_of<SortAccountSheet>(second);
    ASSERT_TRUE(older && newer);
    // The older answer comes last but is dropped: the newest click decides.
    const std::optional<ViewerMessage> newer_answer = perform(*newer);
    const std::optional<ViewerMessage> older_answer = perform(*older);
    ASSERT_TRUE(newer_answer && older_answer);
    update(app_, *newer_answer);
    update(app_, *older_answer);
    EXPECT_EQ(shown_arrow(app_), (ColumnSort{5, true}));
    EXPECT_EQ(shown_sheet(app_), sorted_by_rows({5, true}));

    // A sort of the old lines on its way when new lines come: dropped, and the new lines sorted.
    const Effects partner_click = update(app_, msg::TableSortClicked{TableId::AccountSheet, 1});
    const SortAccountSheet* stale = effect_of<SortAccountSheet>(partner_click);
    ASSERT_NE(stale, nullptr);
    const std::optional<ViewerMessage> stale_answer = perform(*stale);
    const Effects after = show_whole(sheet_lines(kSheetSortedInView + 30));
    const SortAccountSheet* fresh = effect_of<SortAccountSheet>(after);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->cells->row_count(), kSheetSortedInView + 30);
    EXPECT_EQ(fresh->sort, (ColumnSort{1, false}));
    update(app_, *stale_answer);
    EXPECT_EQ(shown_arrow(app_), std::nullopt);  // the new lines in the archives' order until theirs comes
    EXPECT_EQ(shown_sheet(app_), table_rows(app_, TableId::AccountSheet));
    update(app_, *perform(*fresh));
    EXPECT_EQ(shown_sheet(app_), sorted_by_rows({1, false}));

    // A sort told to stop answers nothing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(perform(*fresh, {}, stop.get_token()).has_value());
}

// A redraw describes the sheet of every line by its source, not by a string per cell; a sheet the
// view can sort itself (up to kSheetSortedInView lines) needs no worker.
TEST_F(WholeSheetTest, TheViewHoldsNoCellTextsAndShortSheetsSortInTheView) {
    show_whole(sheet_lines(kSheetSortedInView + 1));
    const Element window = view(app_);
    const Table* table = find_table_with_column(window, "Partener / Nume Membru");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->rows.empty());
    ASSERT_TRUE(table->source.has_value());
    EXPECT_EQ(table->source->shown, kSheetSortedInView + 1);
    EXPECT_EQ(table->source->cells->identity(), app_.sheet.lines.shared().get());

    show_whole(sheet_lines(kSheetSortedInView));
    EXPECT_TRUE(update(app_, msg::TableSortClicked{TableId::AccountSheet, 2}).empty());
    EXPECT_EQ(shown_arrow(app_), (ColumnSort{2, false}));
    EXPECT_EQ(shown_sheet(app_), sorted_by_rows({2, false}));
}

}  // namespace
}  // namespace veltora::gui
