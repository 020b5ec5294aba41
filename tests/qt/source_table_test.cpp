// A table read from a source in the host: the model reads only the cells asked for, tells the view
// only what changed (the same source and order: nothing at all), and Ctrl+C of the whole account
// sheet gives every line in the order shown.
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "gui/effect_runner.hpp"
#include "gui/qt/element_host.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/table_order.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using testing::test_application;

// Row r, column c reads "r:c"; counts the cells asked for.
class CountingSource final : public TableSource {
public:
    explicit CountingSource(std::size_t rows) : rows_(rows) {}
    std::size_t row_count() const override { return rows_; }
    std::string cell(std::size_t row, std::size_t column) const override {
        ++reads;
        return std::to_string(row) + ":" + std::to_string(column);
    }
    const void* identity() const override { return this; }
    mutable std::size_t reads = 0;

private:
    std::size_t rows_;
};

std::vector<TableColumn> two_columns() { return {{"Nr.", 80}, {"Text", 120}}; }

std::shared_ptr<const RowOrder> reversed(std::size_t rows) {
    RowOrder order(rows);
    std::iota(order.rbegin(), order.rend(), std::uint32_t{0});
    return std::make_shared<const RowOrder>(std::move(order));
}

QString shown(const ElementTableModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

struct Signals {
    explicit Signals(ElementTableModel& model)
        : reset(&model, &QAbstractItemModel::modelReset),
          layout(&model, &QAbstractItemModel::layoutChanged),
          data(&model, &QAbstractItemModel::dataChanged),
          inserted(&model, &QAbstractItemModel::rowsInserted),
          removed(&model, &QAbstractItemModel::rowsRemoved) {}
    // Reset, layout, data, inserted, removed: how many of each since the last call.
    std::vector<qsizetype> take() {
        std::vector<qsizetype> counts{reset.count(), layout.count(), data.count(), inserted.count(), removed.count()};
        for (QSignalSpy* spy : {&reset, &layout, &data, &inserted, &removed}) spy->clear();
        return counts;
    }
    QSignalSpy reset, layout, data, inserted, removed;
};

using Counts = std::vector<qsizetype>;  // reset, layout, data, inserted, removed

class SourceTableModel : public ::testing::Test {
protected:
    void SetUp() override { test_application(); }
};

TEST_F(SourceTableModel, ReadsOnlyTheCellsAskedForAndSignalsOnlyWhatChanged) {
    constexpr std::size_t kRows = 1'000'000;
    auto source = std::make_shared<const CountingSource>(kRows);
    ElementTableModel model;
    Signals changes(model);

    model.set_source(two_columns(), SourceRows{source, nullptr, kRows});
    EXPECT_EQ(model.rowCount(), static_cast<int>(kRows));
    EXPECT_EQ(source->reads, 0u);  // a million rows set, not one cell made
    EXPECT_EQ(shown(model, 123456, 1), QStringLiteral("123456:1"));
    EXPECT_EQ(source->reads, 1u);
    EXPECT_EQ(changes.take(), (Counts{1, 0, 0, 0, 0}));  // the first contents: a reset

    struct Step {
        const char* name;
        SourceRows rows;
        Counts expected;
        const char* first_cell;  // row 0, column 1 afterwards
    };
    const auto order = reversed(kRows);
    const auto same_order_again = std::make_shared<const RowOrder>(*order);
    auto other = std::make_shared<const CountingSource>(kRows);
    const Step steps[] = {
        {"the same source handed anew", {source, nullptr, kRows}, {0, 0, 0, 0, 0}, "0:1"},
        {"a new order (a header click)", {source, order, kRows}, {0, 1, 0, 0, 0}, "999999:1"},
        {"the same order, the same pointer", {source, order, kRows}, {0, 0, 0, 0, 0}, "999999:1"},
        {"an equal order in a new vector", {source, same_order_again, kRows}, {0, 0, 0, 0, 0}, "999999:1"},
        {"the first 250 only", {source, order, 250}, {0, 0, 1, 0, 1}, "999999:1"},
        {"every row again", {source, order, kRows}, {0, 0, 1, 1, 0}, "999999:1"},
        {"other lines, as many", {other, nullptr, kRows}, {0, 1, 0, 0, 0}, "0:1"},
    };
    for (const Step& step : steps) {
        const std::size_t reads_before = source->reads + other->reads;
        model.set_source(two_columns(), step.rows);
        EXPECT_EQ(source->reads + other->reads, reads_before) << step.name;  // no cell compared
        EXPECT_EQ(changes.take(), step.expected) << step.name;
        EXPECT_EQ(model.rowCount(), static_cast<int>(step.rows.shown)) << step.name;
        EXPECT_EQ(shown(model, 0, 1), QString::fromUtf8(step.first_cell)) << step.name;
    }

    // Between held rows and a source the model starts over.
    model.set_contents(two_columns(), std::vector<std::vector<std::string>>{{"1", "ținut"}});
    EXPECT_EQ(changes.take(), (Counts{1, 0, 0, 0, 0}));
    EXPECT_EQ(shown(model, 0, 1), QStringLiteral("ținut"));
    model.set_source(two_columns(), SourceRows{source, nullptr, 3});
    EXPECT_EQ(changes.take(), (Counts{1, 0, 0, 0, 0}));
    EXPECT_EQ(model.cell_text(2, 0), "2:0");
    EXPECT_EQ(model.cell_text(3, 0), "");  // past the rows shown
}

// Every cell of a long sheet selected: its amounts are summed once for the selection, again when the
// cells change (another order), and not for a redraw that hands the same cells (every message).
TEST_F(SourceTableModel, SelectionSumIsNotReadAgainForARedrawOfTheSameCells) {
    constexpr std::size_t kRows = 50'000;
    auto source = std::make_shared<const CountingSource>(kRows);
    std::vector<TableSelection> sent;
    auto dispatch = std::make_shared<const Dispatch>([&](const ViewerMessage& message) {
        if (const auto* selection = std::get_if<msg::TableSelectionChanged>(&message))
            sent.push_back(selection->selection);
    });
    ElementTableView view(dispatch);
    Table table;
    table.columns = {{"Nr.", 80}, {"Sumă", 120, true, false, 0, ColumnKind::Amount}};
    table.id = TableId::AccountSheet;
    table.source = SourceRows{source, nullptr, kRows};
    view.set_table(table);
    view.selectAll();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().cells, 2 * kRows);
    EXPECT_GE(source->reads, kRows);  // the amount column read once for the sum

    const std::size_t reads_after_selecting = source->reads;
    const std::size_t reports = sent.size();
    for (int redraw = 0; redraw < 3; ++redraw) view.set_table(table);
    EXPECT_EQ(source->reads, reads_after_selecting);
    EXPECT_EQ(sent.size(), reports);

    table.source = SourceRows{source, reversed(kRows), kRows};  // the same lines in another order
    view.set_table(table);
    EXPECT_GE(source->reads, reads_after_selecting + kRows);
}

TEST_F(SourceTableModel, PassesTheModelTesterThroughOrdersAndCuts) {
    ElementTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto source = std::make_shared<const CountingSource>(40);
    model.set_source(two_columns(), SourceRows{source, nullptr, 40});
    model.set_source(two_columns(), SourceRows{source, reversed(40), 40});
    model.set_source(two_columns(), SourceRows{source, reversed(40), 10});
    EXPECT_EQ(shown(model, 9, 0), QStringLiteral("30:0"));
    model.set_source(two_columns(), SourceRows{std::make_shared<const CountingSource>(40), nullptr, 25});
    EXPECT_EQ(shown(model, 24, 1), QStringLiteral("24:1"));
    model.set_source(two_columns(), SourceRows{source, nullptr, 0});
    EXPECT_EQ(model.rowCount(), 0);
}

// The sheet of every line, sorted on the worker, rendered by the host: Ctrl+C after selecting all
// copies the header and every line in the order shown.
TEST_F(SourceTableModel, CtrlCOfTheWholeSheetCopiesEveryLineInTheOrderShown) {
    ViewerApp app;
    app.mode = ViewMode::AccountSheets;
    const Effects asked = update(app, msg::SearchWholeAccountSheet{});
    ASSERT_EQ(asked.size(), 1u);
    AccountSheet sheet;
    static const char* const names[] = {"ȘERBAN ANA", "SERBAN ANA", "ĂNA POP", "ANA POP"};
    for (std::size_t i = 0; i < kSheetSortedInView + 100; ++i) {
        LedgerLine l;
        l.document_number = std::to_string(i + 1);
        l.partner_name = names[i % 4];
        l.amount = Amount::parse(std::to_string((i * 37) % 101) + ".50");
        l.archive_year = i % 2 ? "2020" : "2021";
        sheet.lines.push_back(std::move(l));
    }
    update_now(app, msg::AccountSheetLoaded{std::get<SearchAccountSheet>(asked.front()).generation,
                                            Answer<LegacyResult<AccountSheet>>::of(std::move(sheet)), true});
    update_now(app, msg::TableSortClicked{TableId::AccountSheet, 5});
    update_now(app, msg::TableSortClicked{TableId::AccountSheet, 1});  // partner, then by source order among equals

    std::vector<std::vector<std::string>> rows = table_rows(app, TableId::AccountSheet);
    const std::vector<TableColumn> columns = table_columns(TableId::AccountSheet);
    sort_rows(columns, rows, {1, false});
    QStringList expected;
    QStringList header;
    for (const TableColumn& c : columns) header << to_qstring(c.title);
    expected << header.join(QLatin1Char('\t'));
    for (const auto& row : rows) {
        QStringList cells;
        for (const std::string& cell : row) cells << to_qstring(cell);
        expected << cells.join(QLatin1Char('\t'));
    }

    ElementHost host([](const ViewerMessage&) {});
    host.render(view(app));
    host.show();
    ElementTableView* table = nullptr;
    for (ElementTableView* candidate : host.findChildren<ElementTableView*>()) {
        if (candidate->table_id() == TableId::AccountSheet) table = candidate;
    }
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->model()->rowCount(), static_cast<int>(rows.size()));
    table->setFocus();
    table->selectAll();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), expected.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace veltora::gui::qt
